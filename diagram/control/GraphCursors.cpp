/*
 * Draws the control's five cursor shapes with QPainter on transparent 32 x 32 images and turns
 * them into cursors. Picture picks the drawing for a number. Cursor returns a cursor built once
 * per number from that picture, with its hot spot, and kept in a function-local static. Any number
 * it doesn't know gets the arrow cursor.
 */
#include "GraphCursors.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace GraphCursors {

namespace {

// Cursors are drawn as black shapes with a white outline on 32 x 32 pixels,
// as images, which any thread may draw.
QImage Canvas()
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void Outline(QPainter &painter, const QPainterPath &path)
{
    // Strokes the path twice: first a wide white pen as a halo, then a thin black pen with a white
    // fill over it, leaving a black line ringed in white.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::white);
    painter.drawPath(path);
}

// A hand: a palm with fingers of the given lengths (thumb first).
QImage Hand(const int (&fingers)[5], bool closed)
{
    QImage image = Canvas();
    QPainter painter(&image);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(8, 14, 15, 13), 4, 4);
    const double xs[] = {4, 9, 13, 17, 21};
    for (int i = 0; i < 5; ++i) {
        // A closed hand caps each finger at 4, as if curled into the palm.
        const double length = closed ? std::min(fingers[i], 4) : fingers[i];
        // The thumb sits lower, with half its length above y 16, while the other fingers rise from
        // y 15.
        if (i == 0)
            hand.addRoundedRect(QRectF(xs[0], 16 - length / 2, 5, length / 2 + 6), 2.5, 2.5);
        else
            hand.addRoundedRect(QRectF(xs[i], 15 - length, 4, length + 3), 2, 2);
    }
    // simplified merges the overlapping rounded rectangles into one outline, so no seams are drawn
    // inside the hand.
    Outline(painter, hand.simplified());
    return image;
}

QImage PointingHand()
{
    QImage image = Canvas();
    QPainter painter(&image);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(9, 14, 14, 13), 4, 4);
    // The raised index finger reaches y 2, where HotSpot puts the pointing hand's hot spot.
    hand.addRoundedRect(QRectF(9, 2, 4, 15), 2, 2);
    for (int i = 1; i < 4; ++i)
        hand.addRoundedRect(QRectF(9 + 4.5 * i, 11, 4, 6), 2, 2);
    hand.addRoundedRect(QRectF(5, 16, 5, 6), 2.5, 2.5);
    Outline(painter, hand.simplified());
    return image;
}

QImage CrossHair(bool withCircle)
{
    QImage image = Canvas();
    QPainter painter(&image);
    // Drawn in two passes, white and wide then black and thin. Lines at 15.5 fall on pixel
    // centres, and the gap from 12 to 19 leaves the centre open.
    for (const auto &[color, width] : {std::pair{Qt::white, 3.0}, std::pair{Qt::black, 1.0}}) {
        painter.setPen(QPen(color, width));
        painter.drawLine(QPointF(15.5, 2), QPointF(15.5, 12));
        painter.drawLine(QPointF(15.5, 19), QPointF(15.5, 29));
        painter.drawLine(QPointF(2, 15.5), QPointF(12, 15.5));
        painter.drawLine(QPointF(19, 15.5), QPointF(29, 15.5));
        if (withCircle) {
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QPointF(15.5, 15.5), 6, 6);
        }
    }
    return image;
}

} // namespace

QImage Picture(int number)
{
    static const int open[] = {8, 10, 12, 11, 8};
    switch (number) {
    case HandFlat:
        return Hand(open, false);
    case HandGrab:
        return Hand(open, true);
    case HandPoint:
        return PointingHand();
    case CrossHair1:
        return CrossHair(false);
    case CrossHair2:
        return CrossHair(true);
    default:
        return QImage();
    }
}

namespace {

QPoint HotSpot(int number)
{
    return number == HandPoint ? QPoint(11, 2) : QPoint(15, 15);
}

QCursor Make(int number)
{
    const QImage picture = Picture(number);
    // A number with no picture yields the arrow cursor.
    if (picture.isNull())
        return QCursor(Qt::ArrowCursor);
    const QPoint hotSpot = HotSpot(number);
    return QCursor(QPixmap::fromImage(picture), hotSpot.x(), hotSpot.y());
}

// Each made once, when first asked for, and kept, as the platform keeps
// registered cursors.
template <int Number> const QCursor &Registered()
{
    // One static per template argument, so each number's cursor is built on first use and then
    // shared.
    static const QCursor cursor = Make(Number);
    return cursor;
}

} // namespace

QCursor Cursor(int number)
{
    switch (number) {
    case HandFlat:
        return Registered<HandFlat>();
    case HandGrab:
        return Registered<HandGrab>();
    case HandPoint:
        return Registered<HandPoint>();
    case CrossHair1:
        return Registered<CrossHair1>();
    case CrossHair2:
        return Registered<CrossHair2>();
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

} // namespace GraphCursors
