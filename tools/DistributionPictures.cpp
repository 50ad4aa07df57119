#include "SymbolFamilies.h"

// The parts of a distribution box, and the recommended schemes shown as a
// box with one module per circuit.

namespace {

void Busbar(Ink &k, const QString &mark)
{
    k.Stroke();
    k.Box(6, 22, 88, 18, true);
    // Terminal screws and the wires leaving them.
    for (int i = 0; i < 4; ++i) {
        const qreal x = 18 + 21 * i;
        k.p.setBrush(Qt::white);
        k.p.setPen(Qt::NoPen);
        k.p.drawEllipse(QPointF(x, 31), 4.5, 4.5);
        k.Stroke();
        k.Line(x, 40, x, 62);
    }
    k.Letters(QRectF(0, 62, 100, 32), mark, 22);
}

void TerminalBlock(Ink &k)
{
    k.Stroke();
    k.Box(22, 14, 56, 64);
    k.Line(50, 14, 50, 78);
    k.Circle(36, 34, 7);
    k.Circle(64, 34, 7);
    k.Line(4, 60, 22, 60);
    k.Line(78, 60, 96, 60);
    k.Circle(36, 60, 4, true);
    k.Circle(64, 60, 4, true);
}

void Meter(Ink &k)
{
    k.Stroke();
    k.Circle(50, 46, 40);
    k.Letters(QRectF(10, 28, 80, 36), QStringLiteral("kWh"), 20);
}

void Rail(Ink &k)
{
    k.Stroke();
    // The top-hat profile seen from the front: a strip with slots.
    k.Box(4, 30, 92, 28);
    k.Line(4, 36, 96, 36);
    k.Line(4, 52, 96, 52);
    for (int i = 0; i < 4; ++i) {
        k.p.setBrush(Qt::black);
        k.p.drawRoundedRect(QRectF(12 + 22 * i, 41, 12, 6), 3, 3);
    }
}

void DistributionBox(Ink &k)
{
    k.Stroke();
    k.Box(10, 20, 80, 52);
    k.Polygon({QPointF(90, 20), QPointF(90, 72), QPointF(10, 72)}, true);
}

void SurgeProtector(Ink &k)
{
    k.Stroke();
    k.Box(30, 14, 40, 48);
    k.Line(50, 2, 50, 14);
    // The arrester's arrow towards earth.
    k.Polygon({QPointF(56, 22), QPointF(44, 40), QPointF(54, 40), QPointF(44, 56)});
    k.Line(50, 62, 50, 74);
    k.Line(34, 74, 66, 74);
    k.Line(40, 81, 60, 81);
    k.Line(46, 88, 54, 88);
}

// A distribution box with one module per circuit.
void SchemeIcon(Ink &k, int circuits)
{
    k.Stroke();
    k.Box(8, 10, 84, 76);
    k.Line(8, 26, 92, 26);
    const int shown = k.small ? std::min(circuits, 4) : circuits;
    // The main switch, twice as wide, then one breaker per circuit.
    const qreal pitch = 72.0 / (shown + 1);
    k.p.setPen(Qt::NoPen);
    k.p.setBrush(Qt::black);
    k.p.drawRect(QRectF(14, 36, pitch * 2 - pitch * 0.35, 36));
    for (int i = 0; i < shown - 1; ++i)
        k.p.drawRect(QRectF(14 + pitch * (2 + i), 36, pitch * 0.65, 36));
    k.Stroke();
}

} // namespace

DrawingTable DistributionDrawings()
{
    return {
        {"S01", [](Ink &k) { SchemeIcon(k, 6); }},
        {"S02", [](Ink &k) { SchemeIcon(k, 8); }},
        {"S03", [](Ink &k) { SchemeIcon(k, 11); }},

        {"L01", [](Ink &k) { Busbar(k, QStringLiteral("N")); }},
        {"L02", [](Ink &k) { Busbar(k, QStringLiteral("PE")); }},
        {"L03", TerminalBlock},
        {"L04", Meter},
        {"L05", Rail},
        {"L06", DistributionBox},
        {"L07", SurgeProtector},
    };
}
