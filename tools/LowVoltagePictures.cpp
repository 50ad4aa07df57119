/*
 * Builds the table of low-voltage and security symbols, which pairs codes C01 to C13 with
 * functions that draw on an Ink. Many of them are a square with letters drawn by LetterBox, which
 * uses size 22 for two or more letters and 28 otherwise. The rest are drawn from boxes, circles
 * and curved paths. C11 uses Camera directly, since its signature already fits the table.
 */
#include "SymbolFamilies.h"

#include <QPainterPath>

// Low-voltage outlets and security devices: mostly a square with letters.

namespace {

void Flame(Ink &k, qreal cx, qreal top, qreal h)
{
    QPainterPath flame;
    flame.moveTo(cx, top);
    // The flame is two mirrored cubics running from the tip down to a base point h below it. For
    // C10, top 50 and h 18 put the tip at (50, 50) and the base at (50, 68), with control points
    // 12.6 to either side.
    flame.cubicTo(cx - h * 0.7, top + h * 0.6, cx - h * 0.5, top + h, cx, top + h);
    flame.cubicTo(cx + h * 0.5, top + h, cx + h * 0.7, top + h * 0.6, cx, top);
    k.Shape(flame, true);
}

void Camera(Ink &k)
{
    k.Stroke();
    k.Box(14, 30, 52, 32);
    k.Polygon({QPointF(66, 38), QPointF(88, 28), QPointF(88, 64), QPointF(66, 54)}, true);
    k.Line(30, 62, 30, 80);
    k.Line(18, 80, 42, 80);
}

// Door or window contact: the two halves of a magnetic contact beside the
// leaf, a door swing or a window sash.
void ContactSensor(Ink &k, bool door)
{
    k.Stroke();
    if (door) {
        k.Line(12, 84, 12, 16);
        QPainterPath swing;
        swing.moveTo(12, 16);
        // This rectangle centres the arc at (12, 84) with radius 68. The -90 sweep therefore runs
        // clockwise from the leaf's top at (12, 16) to (80, 84), where the floor line ends.
        swing.arcTo(QRectF(-56, 16, 136, 136), 90, -90);
        k.Stroke(0.7);
        k.Shape(swing);
        k.Stroke();
        k.Line(12, 84, 80, 84);
    } else {
        k.Box(10, 20, 64, 64);
        k.Line(42, 20, 42, 84);
    }
    // In both pictures the contact's two halves sit at the right, a filled one above a hollow one.
    k.Box(76, 30, 12, 24, true);
    k.Box(76, 58, 12, 12);
}

void LetterBox(Ink &k, const QString &letters)
{
    k.Stroke();
    k.Box(16, 16, 68, 56);
    k.Letters(QRectF(16, 16, 68, 56), letters, letters.size() > 1 ? 22 : 28);
}

} // namespace

DrawingTable LowVoltageDrawings()
{
    return {
        {"C01", [](Ink &k) { LetterBox(k, QStringLiteral("TV")); }},
        {"C02", [](Ink &k) { LetterBox(k, QStringLiteral("TO")); }},
        {"C03", [](Ink &k) { LetterBox(k, QStringLiteral("TP")); }},
        {"C04",
         [](Ink &k) {
             k.Stroke();
             k.Box(16, 16, 68, 56);
             // A loudspeaker.
             k.Box(32, 36, 10, 16, true);
             k.Polygon({QPointF(42, 36), QPointF(58, 24), QPointF(58, 64), QPointF(42, 52)}, true);
             k.Stroke(0.8);
             k.p.setBrush(Qt::NoBrush);
             // Qt measures arc angles in sixteenths of a degree, so this draws a 120-degree arc
             // from -60 to +60 that opens to the right of the speaker. Setting NoBrush first keeps
             // the arc unfilled.
             k.p.drawArc(QRectF(52, 32, 20, 24), -60 * 16, 120 * 16);
             k.Stroke();
         }},
        {"C05",
         [](Ink &k) {
             k.Stroke();
             // A bell: dome on a rim, the clapper under it.
             QPainterPath dome;
             dome.moveTo(20, 60);
             dome.cubicTo(22, 14, 78, 14, 80, 60);
             dome.closeSubpath();
             k.Shape(dome);
             k.Line(12, 60, 88, 60);
             k.Circle(50, 70, 7, true);
         }},
        {"C06",
         [](Ink &k) {
             k.Stroke();
             k.Round(14, 6, 72, 84, 6);
             k.Box(22, 14, 40, 30, true);
             k.Circle(74, 28, 5);
             k.Box(22, 54, 56, 8);
             k.Circle(34, 76, 5);
             k.Circle(50, 76, 5);
             k.Circle(66, 76, 5);
         }},
        {"C07",
         [](Ink &k) {
             k.Stroke();
             k.Box(10, 16, 80, 60);
             k.Line(10, 36, 90, 36);
             // The modem, the router and the distribution modules inside.
             for (int i = 0; i < 3; ++i)
                 k.Box(18 + 24 * i, 46, 16, 22, true);
             k.Circle(22, 26, 3, true);
         }},
        {"C08",
         [](Ink &k) {
             k.Stroke();
             k.Box(8, 16, 84, 56);
             k.Line(50, 16, 50, 72);
             k.Letters(QRectF(8, 16, 42, 56), QStringLiteral("TO"), 15);
             k.Letters(QRectF(50, 16, 42, 56), QStringLiteral("TP"), 15);
         }},
        {"C09",
         [](Ink &k) {
             k.Stroke();
             k.Box(16, 12, 68, 68);
             // Smoke rising.
             QPainterPath smoke;
             smoke.moveTo(50, 70);
             smoke.cubicTo(30, 56, 70, 44, 50, 34);
             smoke.cubicTo(38, 28, 58, 20, 50, 20);
             k.Stroke(1.2);
             k.Shape(smoke);
             k.Stroke();
         }},

        {"C10",
         [](Ink &k) {
             // Passing an empty string draws only the square. GAS then takes the upper half, and
             // the flame fills the space from 50 to 68 below it.
             LetterBox(k, QString());
             k.Letters(QRectF(16, 16, 68, 32), QStringLiteral("GAS"), 15);
             Flame(k, 50, 50, 18);
         }},
        {"C11", Camera},
        {"C12", [](Ink &k) { ContactSensor(k, true); }},
        {"C13", [](Ink &k) { ContactSensor(k, false); }},
    };
}
