/*
 * Builds the main window's status bar with three permanent labels on the right, showing the
 * scheme, the unsaved mark and the zoom, and outside the temporary message area. ShowScheme and
 * ShowZoom format the labels' text, and the *Text getters read back what is shown. The constructor
 * starts in the empty state: 未打开方案, no mark and a blank zoom.
 */
#include "WorkspaceStatusBar.h"

#include <QLabel>

TWorkspaceStatusBar::TWorkspaceStatusBar(QWidget *parent)
    : QStatusBar(parent), FScheme(new QLabel), FModified(new QLabel), FZoom(new QLabel)
{
    setObjectName(QStringLiteral("StatusBar"));
    FScheme->setObjectName(QStringLiteral("StatusScheme"));
    FModified->setObjectName(QStringLiteral("StatusModified"));
    FZoom->setObjectName(QStringLiteral("StatusZoom"));
    // The scheme's name is the designer's text, shown as typed.
    FScheme->setTextFormat(Qt::PlainText);
    // Wide enough for "缩放：1000%", so the bar does not jump while zooming.
    FZoom->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("缩放：1000%")) + 8);
    addPermanentWidget(FScheme);
    addPermanentWidget(FModified);
    addPermanentWidget(FZoom);
    ShowScheme(QString(), false);
    ShowZoom(0);
}

void TWorkspaceStatusBar::ShowScheme(const QString &name, bool modified)
{
    FScheme->setText(name.isEmpty() ? QStringLiteral("未打开方案")
                                    : QStringLiteral("方案：") + name);
    FModified->setText(modified ? QStringLiteral("已修改") : QString());
    // Hidden when there are no unsaved changes, so the label takes no room in the bar.
    FModified->setVisible(modified);
}

void TWorkspaceStatusBar::ShowZoom(int zoom)
{
    // Example: 150 shows 缩放：150%, while 0 or a negative value leaves the label blank.
    FZoom->setText(zoom > 0 ? QStringLiteral("缩放：%1%").arg(zoom) : QString());
}

QString TWorkspaceStatusBar::SchemeText() const
{
    return FScheme->text();
}

QString TWorkspaceStatusBar::ModifiedText() const
{
    return FModified->text();
}

QString TWorkspaceStatusBar::ZoomText() const
{
    return FZoom->text();
}
