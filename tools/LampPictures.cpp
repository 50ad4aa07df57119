/*
 * Builds the lamp table, which pairs each code from F01 to F17 with a lambda that draws that
 * symbol on an Ink in coordinates of about 0 to 100. Three helpers supply the shared shapes: a
 * circle crossed by its diagonals, a thick bar with end ticks, and a shade on a stem. Most entries
 * call Stroke first and then add circles, boxes or filled paths to these shapes.
 */
#include "SymbolFamilies.h"

#include "AppliancePictures.h"

#include <QPainterPath>
#include <cmath>

// Lamps: mostly a circle with a cross, with what tells the kinds apart.

namespace {

void CrossedCircle(Ink &k, qreal cx, qreal cy, qreal r)
{
    k.Circle(cx, cy, r);
    // Multiplying r by the square root of one half puts each diagonal's ends on the circle. For r
    // = 32, d is about 22.6, and an offset of (22.6, 22.6) lies 32 from the centre.
    const qreal d = r * std::sqrt(0.5);
    k.Line(cx - d, cy - d, cx + d, cy + d);
    k.Line(cx - d, cy + d, cx + d, cy - d);
}

void BarLamp(Ink &k, qreal y, qreal x1, qreal x2)
{
    // The bar is drawn at width 1.6. Then the plain Stroke() draws the two end ticks, each 24
    // units tall.
    k.Stroke(1.6);
    k.Line(x1, y, x2, y);
    k.Stroke();
    k.Line(x1, y - 12, x1, y + 12);
    k.Line(x2, y - 12, x2, y + 12);
}

// A table lamp (shade on a short stem) or a floor lamp (tall stem), both
// plugged into a socket beside them.
void StandingLamp(Ink &k, bool floor)
{
    k.Stroke();
    // The shade's lower edge sits at stemTop and is 48 wide, narrowing to 24 over 22 units.
    // Raising it to 28 gives the floor lamp a 56-long stem down to 84, against 40 for the table
    // lamp. The table lamp also gets a wider second base line.
    const qreal stemTop = floor ? 28 : 44;
    k.Polygon({QPointF(26, stemTop), QPointF(74, stemTop), QPointF(62, stemTop - 22),
               QPointF(38, stemTop - 22)});
    k.Line(50, stemTop, 50, 84);
    k.Line(34, 84, 66, 84);
    if (!floor)
        k.Line(28, 84, 72, 84);
}

} // namespace

DrawingTable LampDrawings()
{
    return {
        {"F01",
         [](Ink &k) {
             k.Stroke();
             CrossedCircle(k, 50, 46, 32);
         }},
        {"F02",
         [](Ink &k) {
             k.Stroke();
             k.Line(36, 4, 64, 4);
             k.Line(50, 4, 50, 22);
             CrossedCircle(k, 50, 52, 30);
         }},
        {"F03",
         [](Ink &k) {
             k.Stroke();
             k.Circle(50, 46, 30);
             k.Circle(50, 46, 20, true);
         }},
        {"F04",
         [](Ink &k) {
             k.Stroke();
             CrossedCircle(k, 40, 40, 26);
             // The beam it throws.
             k.Line(60, 60, 82, 82);
             k.Polygon({QPointF(90, 90), QPointF(74, 84), QPointF(84, 74)}, true);
         }},
        {"F05",
         [](Ink &k) {
             k.Stroke();
             QPainterPath lower;
             lower.moveTo(18, 46);
             // In Qt's angles, a +180 sweep from 180 degrees runs counterclockwise through the
             // bottom, so the filled shape is the lower half. The circle drawn afterwards lays its
             // outline over that fill.
             lower.arcTo(QRectF(18, 14, 64, 64), 180, 180);
             lower.closeSubpath();
             k.Shape(lower, true);
             k.Circle(50, 46, 32);
         }},
        {"F06", [](Ink &k) { BarLamp(k, 46, 8, 92); }},
        {"F07",
         [](Ink &k) {
             BarLamp(k, 20, 14, 86);
             k.Stroke();
             k.Box(24, 34, 52, 50);
             k.Stroke(0.7);
             k.Line(34, 50, 46, 38);
             k.Line(34, 64, 58, 40);
             k.Stroke();
         }},
        {"F08",
         [](Ink &k) {
             k.Stroke();
             k.Circle(50, 46, 38);
             CrossedCircle(k, 50, 46, 26);
         }},
        {"F09",
         [](Ink &k) {
             k.Stroke();
             QPainterPath left;
             left.moveTo(50, 14);
             // Starting from 90 degrees, the +180 sweep passes the left side, so the left half is
             // filled.
             left.arcTo(QRectF(18, 14, 64, 64), 90, 180);
             left.closeSubpath();
             k.Shape(left, true);
             k.Circle(50, 46, 32);
             k.Line(6, 14, 6, 78); // the wall behind the bed head
         }},
        {"F10",
         [](Ink &k) {
             k.Stroke();
             CrossedCircle(k, 50, 46, 32);
             k.Circle(50, 46, 9, true);
         }},
        {"F11",
         [](Ink &k) {
             k.Stroke();
             k.Line(4, 46, 96, 46);
             for (int i = 0; i < 4; ++i)
                 k.Circle(17 + 22 * i, 46, 8, true);
         }},
        {"F12",
         [](Ink &k) {
             k.Stroke();
             k.Line(50, 2, 50, 14);
             k.Circle(50, 50, 36);
             AppliancePictures::FanBlades(k, 50, 50, 32);
             k.p.setBrush(Qt::white);
             k.p.drawEllipse(QPointF(50, 50), 8, 8);
         }},
        {"F13",
         [](Ink &k) {
             k.Stroke();
             // Box takes a corner, then a width and a height. Here 14 + 72 = 86 and 12 + 68 = 80,
             // which are the ends of the two diagonals below.
             k.Box(14, 12, 72, 68);
             k.Line(14, 12, 86, 80);
             k.Line(14, 80, 86, 12);
         }},

        {"F14", [](Ink &k) { StandingLamp(k, false); }},
        {"F15", [](Ink &k) { StandingLamp(k, true); }},
        {"F16",
         [](Ink &k) {
             k.Stroke();
             CrossedCircle(k, 44, 52, 24);
             // A crescent moon: lit at night only.
             QPainterPath moon;
             moon.addEllipse(QPointF(80, 20), 14, 14);
             QPainterPath bite;
             bite.addEllipse(QPointF(88, 14), 12, 12);
             k.Shape(moon.subtracted(bite), true);
         }},
        {"F17",
         [](Ink &k) {
             k.Stroke();
             CrossedCircle(k, 50, 46, 32);
             // The emergency mark: a filled half, the battery-fed part.
             QPainterPath half;
             half.moveTo(50, 14);
             // The negative sweep runs clockwise from the top through the right side, so the right
             // half is filled, the mirror of F09.
             half.arcTo(QRectF(18, 14, 64, 64), 90, -180);
             half.closeSubpath();
             k.Shape(half, true);
             k.Circle(50, 46, 32);
         }},
    };
}
