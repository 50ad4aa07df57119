#include "SymbolFamilies.h"

#include <QPainterPathStroker>
#include <cmath>

// Breakers, in node units (100 x 40), the wire along y = 20.

namespace {

int PoleCount(BreakerKind kind)
{
    return (kind == OnePole || kind == OnePoleN || kind == Residual1PN) ? 1 : 2;
}

bool SensesResidualCurrent(BreakerKind kind)
{
    return kind == Residual1PN || kind == Residual2P || kind == ResidualSwitch;
}

// The cross at the fixed contact marks a circuit breaker's overcurrent trip.
bool TripsOnOvercurrent(BreakerKind kind)
{
    return kind != ResidualSwitch;
}

} // namespace

bool SwitchesNeutral(BreakerKind kind)
{
    return kind == OnePoleN || kind == Residual1PN;
}

// The pole slashes cross the incoming wire between x 15 and 27, clear of the
// rating that stands above the wire's start. The N of a switched neutral
// reads upright only in a lying symbol, so a standing one leaves it out here
// and writes it itself.
void BreakerSymbol(Ink &k, BreakerKind kind, bool neutralLetter)
{
    const qreal y = 20;
    k.Stroke();
    k.Line(0, y, 32, y);
    k.Line(68, y, 100, y);
    // The blade, open, rising from the moving contact.
    k.Line(32, y, 64, y - 15);
    k.Stroke(0.9);
    if (TripsOnOvercurrent(kind)) {
        k.Line(64, y - 5, 72, y + 5);
        k.Line(64, y + 5, 72, y - 5);
    }
    if (kind == MainSwitch) // isolating function: a bar beyond the fixed contact
        k.Line(77, y - 7, 77, y + 7);
    // Poles in single-line notation: a slash per protected conductor, and an
    // N under the wire for a switched neutral.
    for (int i = 0; i < PoleCount(kind); ++i)
        k.Line(15 + 6 * i, y + 5, 21 + 6 * i, y - 5);
    if (SwitchesNeutral(kind) && neutralLetter)
        k.Letters(QRectF(21, y + 3, 10, 10), QStringLiteral("N"), 6);
    if (SensesResidualCurrent(kind)) {
        // The current transformer of the residual-current device.
        k.p.setBrush(Qt::NoBrush);
        k.p.drawEllipse(QPointF(86, y), 4, 8);
        QPen dash = k.p.pen();
        dash.setStyle(Qt::DashLine);
        k.p.setPen(dash);
        k.Line(82, y - 9, 52, y - 9);
        k.Stroke();
    }
    if (kind == Protector) {
        k.Stroke(0.8);
        k.Box(80, y - 14, 12, 10);
        k.Letters(QRectF(80, y - 14, 12, 10), QStringLiteral("U"), 6);
    }
}

BreakerKind BreakerKindOf(const QString &caption)
{
    if (caption.contains(QStringLiteral("过欠压")))
        return Protector;
    if (caption.contains(QStringLiteral("总开关")))
        return MainSwitch;
    if (caption.contains(QStringLiteral("1P+N漏电")))
        return Residual1PN;
    if (caption.contains(QStringLiteral("漏电开关")))
        return ResidualSwitch;
    if (caption.contains(QStringLiteral("漏电")))
        return Residual2P;
    if (caption.startsWith(QStringLiteral("1P+N")))
        return OnePoleN;
    if (caption.startsWith(QStringLiteral("2P")))
        return TwoPole;
    return OnePole;
}

// "C16" from "1P断路器C16", "40A" from "2P过欠压保护器40A".
QString RatingOf(const QString &caption)
{
    const int c = caption.lastIndexOf(QLatin1Char('C'));
    if (c >= 0)
        return caption.mid(c);
    int i = caption.size();
    while (i > 0 && (caption[i - 1].isDigit() || caption[i - 1] == QLatin1Char('A')))
        --i;
    return caption.mid(i);
}

// --- Breakers at drawing size ---------------------------------------------
//
// The small picture of a breaker is stretched to its 100 x 40 node: five
// picture units across for two down. It is drawn in node units through that
// squeeze, every stroke filled as a shape of its own width in node units,
// so that stretched back each stroke has one width again. Besides the
// symbol it carries what tells breakers apart at drawing size: the rating
// at the top left, a tick per pole across the incoming wire (an N under it
// for a switched neutral), the residual-current transformer on the
// outgoing wire with its link to the blade, or the U of over/under-voltage
// protection. The strip under the wire is left to the node's code.

namespace {

class NodeStrokes {
public:
    explicit NodeStrokes(QPainter &painter) : p(painter) {}

    void Line(qreal x1, qreal y1, qreal x2, qreal y2, qreal width,
              Qt::PenStyle style = Qt::SolidLine)
    {
        QPainterPath path(QPointF(x1, y1));
        path.lineTo(x2, y2);
        Stroke(path, width, style);
    }
    void Ellipse(QPointF centre, qreal rx, qreal ry, qreal width)
    {
        QPainterPath path;
        path.addEllipse(centre, rx, ry);
        Stroke(path, width, Qt::SolidLine);
    }
    void Box(const QRectF &box, qreal width)
    {
        p.fillRect(box, Qt::white);
        QPainterPath path;
        path.addRect(box);
        Stroke(path, width, Qt::SolidLine);
    }
    // Bold letters centred in a box, cap height in node units.
    void Letters(const QRectF &box, const QString &text, qreal capHeight)
    {
        QFont font(SansFace());
        font.setPixelSize(std::max(1, int(std::lround(capHeight * 1.4))));
        font.setBold(true);
        font.setHintingPreference(QFont::PreferNoHinting);
        const QFontMetricsF metrics(font);
        QPainterPath path;
        path.addText(box.center().x() - metrics.horizontalAdvance(text) / 2,
                     box.center().y() + metrics.capHeight() / 2, font, text);
        p.fillPath(path, Qt::black);
    }

private:
    void Stroke(const QPainterPath &path, qreal width, Qt::PenStyle style)
    {
        QPainterPathStroker stroker;
        stroker.setWidth(width);
        stroker.setCapStyle(Qt::FlatCap);
        stroker.setJoinStyle(Qt::MiterJoin);
        stroker.setDashPattern(style);
        p.fillPath(stroker.createStroke(path), Qt::black);
    }

    QPainter &p;
};

} // namespace

void BreakerAtDrawingSize(QPainter &painter, BreakerKind kind, const QString &rating)
{
    const qreal y = 20, line = 1.6, thin = 1.3;
    NodeStrokes k(painter);
    k.Line(0, y, 32, y, line);
    k.Line(68, y, 100, y, line);
    k.Line(32, y, 64, y - 15, line);
    if (TripsOnOvercurrent(kind)) {
        k.Line(64, y - 5, 72, y + 5, thin);
        k.Line(64, y + 5, 72, y - 5, thin);
    }
    if (kind == MainSwitch)
        k.Line(77, y - 7, 77, y + 7, line);
    for (int i = 0; i < PoleCount(kind); ++i)
        k.Line(7 + 6 * i, y + 5, 13 + 6 * i, y - 5, thin);
    if (SwitchesNeutral(kind))
        k.Letters(QRectF(13, y + 3, 9, 9), QStringLiteral("N"), 6.5);
    if (SensesResidualCurrent(kind)) {
        k.Ellipse(QPointF(86, y), 4, 8, thin);
        k.Line(82, y - 9, 50, y - 9, thin, Qt::DashLine);
    }
    if (kind == Protector) {
        k.Box(QRectF(80, y - 15, 12, 11), thin);
        k.Letters(QRectF(80, y - 15, 12, 11), QStringLiteral("U"), 6.5);
    }
    k.Letters(QRectF(0, 1, 32, 10), rating, 8);
}
