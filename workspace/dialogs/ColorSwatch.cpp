/*
 * Shows one colour in a sunken frame and turns a left click released over it, or Space or Return,
 * into a call of OnClick; when OnClick is unset, nothing is called. SetColor keeps the colour and
 * paints it as the palette's window colour, and paintEvent adds a dotted focus frame in black or
 * white over it.
 */
#include "ColorSwatch.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TColorSwatch::TColorSwatch(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus); // the keyboard reaches it too
    setMinimumSize(40, 20);
    SetColor(clBlack);
}

void TColorSwatch::SetColor(TColor value)
{
    FColor = value;
    QPalette colours = palette();
    colours.setColor(QPalette::Window, GraphColor::ToQColor(value));
    setPalette(colours);
}

void TColorSwatch::mouseReleaseEvent(QMouseEvent *event)
{
    // A press dragged off the swatch and released outside it does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        OnClick)
        OnClick();
    QFrame::mouseReleaseEvent(event);
}

void TColorSwatch::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) && OnClick) {
        OnClick();
        return;
    }
    QFrame::keyPressEvent(event);
}

void TColorSwatch::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (!hasFocus())
        return;
    // Dark on light colours, light on dark ones: seen on any colour.
    QPainter painter(this);
    const QColor fill = GraphColor::ToQColor(FColor);
    // qGray weighs red, green and blue; pure blue gives 39, below 128, so the pen is white.
    painter.setPen(QPen(qGray(fill.rgb()) < 128 ? Qt::white : Qt::black, 1, Qt::DotLine));
    painter.drawRect(contentsRect().adjusted(2, 2, -3, -3));
}
