/*
 * Moves a dialog by its outer frame within the full geometry of its own screen, or of the primary
 * screen when it has none; with no screen at all it stays where it is.
 */
#include "DialogPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace DialogPlacement {

namespace {

const QScreen *ScreenOf(const QWidget &dialog)
{
    return dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
}

} // namespace

void CentreOnDesktop(QWidget &dialog)
{
    const QScreen *where = ScreenOf(dialog);
    if (!where)
        return;
    const QRect area = where->geometry();
    const QSize frame = dialog.frameGeometry().size();
    // A 400-pixel frame on a 1920-wide screen starting at x 0 is placed at x 760.
    dialog.move(area.left() + (area.width() - frame.width()) / 2,
                area.top() + (area.height() - frame.height()) / 2);
}

void NearRightEdge(QWidget &dialog)
{
    const QScreen *where = ScreenOf(dialog);
    if (!where)
        return;
    const QRect area = where->geometry();
    dialog.move(area.left() + area.width() - dialog.frameGeometry().width() - 20, area.top() + 116);
}

} // namespace DialogPlacement
