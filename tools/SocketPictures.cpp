#include "SymbolFamilies.h"

#include <QPainterPath>

// Sockets: a semicircle standing on the wall side.

namespace {

enum SocketMark : unsigned {
    Plain = 0,
    Earth = 1,     // a bar above the arc for the protective contact
    Filled = 2,    // splash-proof
    Switched = 4,  // a switch stroke on the right
    Divider = 8,   // three-pin only: a stroke from the wall to the apex
    FloorBox = 16, // set in a floor box
};

void Socket(Ink &k, unsigned marks, const QString &letter = QString())
{
    const qreal cx = 46, base = 70, r = 36;
    k.Stroke();
    if (marks & FloorBox)
        k.Box(cx - 44, 10, 88, 72);
    QPainterPath arc;
    arc.moveTo(cx - r, base);
    arc.arcTo(QRectF(cx - r, base - r, 2 * r, 2 * r), 180, -180);
    arc.closeSubpath();
    k.Shape(arc, marks & Filled);
    if (marks & Earth) {
        k.Line(cx, base - r, cx, base - r - 12);
        k.Line(cx - 24, base - r - 12, cx + 24, base - r - 12);
    }
    if (marks & Divider)
        k.Line(cx, base, cx, base - r);
    if (marks & Switched) {
        // The switch of the socket: a stroke off the arc with one tick.
        k.Line(cx + 25, base - 26, cx + 46, base - 47);
        k.Line(cx + 46, base - 47, cx + 53, base - 40);
    }
    if (!letter.isEmpty())
        k.Letters(QRectF(cx - 20, base - 28, 40, 26), letter, 20);
}

} // namespace

DrawingTable SocketDrawings()
{
    return {
        {"B01", [](Ink &k) { Socket(k, Earth); }},
        {"B02", [](Ink &k) { Socket(k, Earth, QStringLiteral("K")); }},
        {"B03", [](Ink &k) { Socket(k, Earth | Filled); }},
        {"B04", [](Ink &k) { Socket(k, Earth | Switched); }},
        {"B05", [](Ink &k) { Socket(k, Earth | Divider); }},
        {"B06", [](Ink &k) { Socket(k, Earth | Switched, QStringLiteral("R")); }},
        {"B07", [](Ink &k) { Socket(k, Earth, QStringLiteral("C")); }},
        {"B08", [](Ink &k) { Socket(k, Plain); }},
        {"B09", [](Ink &k) { Socket(k, Earth | FloorBox); }},
        {"B10", [](Ink &k) { Socket(k, Earth | Filled | Switched); }},
        {"B11", [](Ink &k) { Socket(k, Earth, QStringLiteral("U")); }},
    };
}
