#include "SymbolFamilies.h"

#include <cmath>

// Switches: a dot with a slanted stroke, a tick per gang.

namespace {

enum SwitchMark : unsigned {
    NoMark = 0,
    TwoWay = 1,     // strokes at both ends
    Lit = 2,        // indicator: a crossed ring instead of the dot
    Arrow = 4,      // dimmer
    Timer = 8,      // time delay: an open ring with "t"
    Splashbox = 16, // in a splash box
    Fan = 32,       // speed control: an arrow across the stroke
};

void SwitchSymbol(Ink &k, int gangs, unsigned marks)
{
    // The small picture needs the ticks further apart to keep them countable.
    const qreal cx = k.small ? 30 : 34, cy = k.small ? 66 : 62, r = 11;
    // The stroke leaves the dot up and to the right at 45 degrees.
    const qreal ux = std::sqrt(0.5), uy = -std::sqrt(0.5);
    const qreal len = k.small ? 56 : 46;
    k.Stroke();
    if (marks & Splashbox)
        k.Box(cx - 24, cy - 22, 48, 44);
    const qreal sx = cx + ux * r, sy = cy + uy * r;
    const qreal ex = cx + ux * (r + len), ey = cy + uy * (r + len);
    k.Line(sx, sy, ex, ey);
    // Ticks stand at right angles to the stroke, towards its lower side.
    const qreal tx = -uy, ty = ux;
    const qreal tick = k.small ? 18 : 13, gap = k.small ? 15 : 9;
    for (int g = 0; g < gangs; ++g) {
        const qreal bx = ex - ux * gap * g, by = ey - uy * gap * g;
        k.Line(bx, by, bx + tx * tick, by + ty * tick);
    }
    if (marks & TwoWay) {
        // A second stroke leaves the dot the opposite way.
        const qreal fx = cx - ux * (r + len * 0.6), fy = cy - uy * (r + len * 0.6);
        k.Line(cx - ux * r, cy - uy * r, fx, fy);
        for (int g = 0; g < gangs; ++g) {
            const qreal bx = fx + ux * gap * g, by = fy + uy * gap * g;
            k.Line(bx, by, bx - tx * tick, by - ty * tick);
        }
    }
    if (marks & Lit) {
        const qreal ring = k.small ? r + 8 : r + 2;
        k.Circle(cx, cy, ring);
        const qreal d = ring * std::sqrt(0.5);
        k.Stroke(k.small ? 0.8 : 1.0);
        k.Line(cx - d, cy - d, cx + d, cy + d);
        k.Line(cx - d, cy + d, cx + d, cy - d);
        k.Stroke();
    } else if (marks & Timer) {
        k.Circle(cx, cy, r + 1);
        k.Letters(QRectF(cx + 14, cy + 2, 30, 30), QStringLiteral("t"), k.small ? 24 : 16);
    } else {
        k.Circle(cx, cy, r, true);
    }
    if (marks & (Arrow | Fan)) {
        // The arrow of adjustability, across the dot or across the stroke.
        const qreal ax = (marks & Arrow) ? cx - 22 : cx + 8,
                    ay = (marks & Arrow) ? cy + 22 : cy + 8;
        const qreal bx = ax + 50, by = ay - 50 + ((marks & Fan) ? 16 : 0);
        k.Stroke(0.8);
        k.Line(ax, ay, bx, by);
        const qreal a = std::atan2(by - ay, bx - ax);
        const qreal head = k.small ? 18 : 12;
        k.Polygon({QPointF(bx, by),
                   QPointF(bx - head * std::cos(a - 0.45), by - head * std::sin(a - 0.45)),
                   QPointF(bx - head * std::cos(a + 0.45), by - head * std::sin(a + 0.45))},
                  true);
        k.Stroke();
    }
}

// An intermediate switch: the dot with a stroke each way, crossed at the
// dot by a second pair, the way the contacts cross over.
void IntermediateSwitch(Ink &k)
{
    SwitchSymbol(k, 1, TwoWay);
    const qreal cx = k.small ? 30 : 34, cy = k.small ? 66 : 62, len = k.small ? 40 : 34;
    const qreal d = std::sqrt(0.5);
    k.Line(cx - d * len, cy - d * len, cx + d * len, cy + d * len);
}

} // namespace

DrawingTable SwitchDrawings()
{
    return {
        {"A01", [](Ink &k) { SwitchSymbol(k, 1, NoMark); }},
        {"A02", [](Ink &k) { SwitchSymbol(k, 2, NoMark); }},
        {"A03", [](Ink &k) { SwitchSymbol(k, 3, NoMark); }},
        {"A04", [](Ink &k) { SwitchSymbol(k, 4, NoMark); }},
        {"A05", [](Ink &k) { SwitchSymbol(k, 1, TwoWay); }},
        {"A06", [](Ink &k) { SwitchSymbol(k, 2, TwoWay); }},
        {"A07", [](Ink &k) { SwitchSymbol(k, 1, Arrow); }},
        {"A08", [](Ink &k) { SwitchSymbol(k, 1, Fan); }},
        {"A09", [](Ink &k) { SwitchSymbol(k, 1, Lit); }},
        {"A10", [](Ink &k) { SwitchSymbol(k, 1, Timer); }},
        {"A11", [](Ink &k) { SwitchSymbol(k, 4, Splashbox); }},
        {"A12", IntermediateSwitch},
        {"A13", [](Ink &k) { SwitchSymbol(k, 3, TwoWay); }},
        {"A14",
         [](Ink &k) {
             k.Stroke();
             k.Box(18, 14, 64, 64); // a plain 86 plate, nothing on it
             k.Stroke(0.7);
             k.Box(24, 20, 52, 52);
             k.Stroke();
         }},
    };
}
