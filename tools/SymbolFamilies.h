#pragma once

#include "SymbolInk.h"

#include <QHash>
#include <QString>

// The drawings of the symbol library, one table per family, by code. Each
// family draws in the logical 100 x 100 box of a symbol with the Ink kit.
using DrawingTable = QHash<QString, Drawing>;

DrawingTable SwitchDrawings();       // A: switches
DrawingTable SocketDrawings();       // B: sockets
DrawingTable LowVoltageDrawings();   // C: low-voltage outlets and security devices
DrawingTable ApplianceDrawings();    // D: household appliances
DrawingTable LampDrawings();         // F: lamps
DrawingTable DistributionDrawings(); // L: distribution-box parts; S: schemes

// K: breakers, drawn from their caption rather than by code.
enum BreakerKind {
    OnePole,
    TwoPole,
    OnePoleN,
    Residual1PN,
    Residual2P,
    ResidualSwitch, // a residual-current switch: no overcurrent trip
    MainSwitch,
    Protector
};

BreakerKind BreakerKindOf(const QString &caption);
QString RatingOf(const QString &caption);
bool SwitchesNeutral(BreakerKind kind);
// The symbol in node units (100 x 40), the wire along y = 20.
void BreakerSymbol(Ink &k, BreakerKind kind, bool neutralLetter = true);
// The small picture of a breaker, in node units through the squeeze of its
// 100 x 40 node.
void BreakerAtDrawingSize(QPainter &painter, BreakerKind kind, const QString &rating);
