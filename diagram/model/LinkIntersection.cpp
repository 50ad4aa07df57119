/*
 * Finds where a link line through a node's centre at a given angle in radians meets the outline of
 * a rectangle, ellipse, rounded rectangle or polygon. Side 0 takes the point in direction (cos
 * angle, sin angle) from the centre, side 1 the opposite one, as AxisPoint shows for the axis
 * angles. RoundRectangle starts from the rectangle answer and corrects it only inside a cut-off
 * corner.
 */
#include "LinkIntersection.h"

#include "GraphMath.h"

#include <cmath>
#include <optional>

using GraphMath::Pi;
using GraphMath::RoundHalfEven;

namespace LinkIntersection {

namespace {

constexpr double HalfPi = Pi / 2;

bool IsVertical(double angle)
{
    return std::fabs(angle) == HalfPi;
}

bool IsHorizontal(double angle)
{
    return angle == 0 || std::fabs(angle) == Pi;
}

// The exactly vertical and horizontal directions, common to the
// rectangle-like rules.
QPoint AxisPoint(const TRect &b, int side, double angle)
{
    if (IsVertical(angle)) {
        const int x = RoundHalfEven((double(b.Left) + b.Right) / 2.0);
        const bool top = (side == 1 && angle > 0) || (side == 0 && angle < 0);
        return QPoint(x, top ? b.Top : b.Bottom);
    }
    const int y = RoundHalfEven((double(b.Top) + b.Bottom) / 2.0);
    const bool right = (side == 0 && angle == 0) || (side == 1 && std::fabs(angle) == Pi);
    return QPoint(right ? b.Right : b.Left, y);
}

} // namespace

QPoint Rectangle(const TRect &b, int side, double angle)
{
    // The comparisons are exact: only 0, ±Pi/2 and ±Pi take the axis path; every other angle uses
    // the slope k below.
    if (IsVertical(angle) || IsHorizontal(angle))
        return AxisPoint(b, side, angle);
    const double cx = (double(b.Left) + b.Right) / 2.0;
    const double cy = (double(b.Top) + b.Bottom) / 2.0;
    const double k = std::tan(angle);
    const double m = cy - k * cx;
    // d is the diagonal's angle: |angle| within d of 0 or Pi hits a vertical side, else top or
    // bottom. Box 0..100 square, angle 0.3, side 0: k ≈ 0.309, m ≈ 34.53, y ≈ 65.46, so (100, 65).
    const double d = b.Width() <= 0 ? 0 : std::atan2(b.Height() / 2.0, b.Width() / 2.0);
    const double a = std::fabs(angle);
    if ((a <= d && side == 1) || (Pi - a <= d && side == 0))
        return QPoint(b.Left, RoundHalfEven(m + k * b.Left));
    if ((a <= d && side == 0) || (Pi - a <= d && side == 1))
        return QPoint(b.Right, RoundHalfEven(m + k * b.Right));
    if ((side == 1 && angle > 0) || (side == 0 && angle < 0))
        return QPoint(RoundHalfEven((b.Top - m) / k), b.Top);
    return QPoint(RoundHalfEven((b.Bottom - m) / k), b.Bottom);
}

QPoint Ellipse(const TRect &b, int side, double angle)
{
    if (IsVertical(angle) || IsHorizontal(angle))
        return AxisPoint(b, side, angle);
    const double cx = (double(b.Left) + b.Right) / 2.0;
    const double cy = (double(b.Top) + b.Bottom) / 2.0;
    const double a = b.Width() / 2.0;
    const double c = b.Height() / 2.0;
    const double k = std::tan(angle);
    const double o = c * c + a * a * k * k;
    // t = a·c / sqrt(o), the x offset where y = k·x meets the ellipse. Box 0..100 by 0..50 at
    // Pi/4, side 0: t ≈ 22.36, giving (72, 47).
    const double t = std::sqrt(a * a * c * c * o) / o;
    const bool ahead =
        (std::fabs(angle) < HalfPi && side == 0) || (std::fabs(angle) > HalfPi && side == 1);
    const double u = ahead ? t : -t;
    return QPoint(RoundHalfEven(cx + u), RoundHalfEven(cy + k * u));
}

QPoint RoundRectangle(const TRect &b, const TGraphRegion &region, int side, double angle)
{
    const QPoint p = Rectangle(b, side, angle);
    const TRect box(p.x() - 1, p.y() - 1, p.x() + 1, p.y() + 1);
    // A 3-by-3 box around the rectangle answer that still touches the region means a straight edge
    // was hit; vertical links keep it too.
    if (region.Overlaps(box.ToQRect()) || IsVertical(angle))
        return p;

    // The point lies in a cut-off corner: meet the corner's ellipse instead.
    const int w = b.Width(), h = b.Height();
    int cw, ch;
    // Corners are a quarter of the longer side, the shorter capped at it: 100 by 40 gives 25 by
    // 25.
    if (h < w) {
        cw = w / 4;
        ch = std::min(h, w / 4);
    } else {
        ch = h / 4;
        cw = std::min(w, h / 4);
    }
    const bool s0 = side == 0, s1 = side == 1;
    // The corner is picked by quadrant; an angle of 0 or ±Pi matches none and keeps the 3-by-3
    // box.
    TRect corner = box;
    if ((0 < angle && angle < HalfPi && s1) || (-Pi < angle && angle < -HalfPi && s0))
        corner = TRect(b.Left, b.Top, b.Left + cw, b.Top + ch);
    else if ((0 < angle && angle < HalfPi && s0) || (-Pi < angle && angle < -HalfPi && s1))
        corner = TRect(b.Right - cw, b.Bottom - ch, b.Right, b.Bottom);
    else if ((-HalfPi < angle && angle < 0 && s1) || (HalfPi < angle && angle < Pi && s0))
        corner = TRect(b.Left, b.Bottom - ch, b.Left + cw, b.Bottom);
    else if ((-HalfPi < angle && angle < 0 && s0) || (HalfPi < angle && angle < Pi && s1))
        corner = TRect(b.Right - cw, b.Top, b.Right, b.Top + ch);

    const double cx = (double(b.Left) + b.Right) / 2.0;
    const double cy = (double(b.Top) + b.Bottom) / 2.0;
    const double k = std::tan(angle);
    const double m = cy - k * cx;
    const double u = (double(corner.Left) + corner.Right) / 2.0;
    const double v = (double(corner.Top) + corner.Bottom) / 2.0;
    const double A = (cw / 2.0) * (cw / 2.0);
    const double C = (ch / 2.0) * (ch / 2.0);
    // Putting y = k·x + m into the corner ellipse gives D·x² + 2·beta·x + gamma/D = 0, so the
    // roots are (-beta ± sqrt(E)) / D.
    const double D = k * k * A + C;
    const double beta = A * k * (m - v) - C * u;
    const double gamma = ((m - v) * (m - v) * A + u * u * C - A * C) * D;
    const double E = beta * beta - gamma;
    // A line missing or only touching the corner ellipse keeps the rectangle answer.
    if (E <= 0 || D == 0)
        return p;
    // nearer takes the left root, for a link heading left: side 1 with |angle| < Pi/2 or side 0
    // with |angle| > Pi/2.
    const bool nearer = (s1 && std::fabs(angle) < HalfPi) || (s0 && std::fabs(angle) > HalfPi);
    const double x = nearer ? (-beta - std::sqrt(E)) / D : (-beta + std::sqrt(E)) / D;
    return QPoint(RoundHalfEven(x), RoundHalfEven(k * x + m));
}

namespace {

// Where the link line meets the edge (from, to), if it does within the
// edge's bounding box.
std::optional<QPoint> Crossing(const QPoint &from, const QPoint &to, const QPoint &c, double angle)
{
    const bool edgeVertical = from.x() == to.x();
    const double e = edgeVertical ? HalfPi : std::atan2(to.y() - from.y(), to.x() - from.x());
    // Equal angles, or both vertical, are parallel and never meet.
    if (e == angle || (IsVertical(angle) && std::fabs(e) == HalfPi))
        return std::nullopt;
    const double k = std::tan(angle);
    const double b1 = c.y() - k * c.x();
    const double ke = std::tan(e);
    const double b2 = from.y() - ke * from.x();
    QPoint x;
    if (edgeVertical) {
        x = QPoint(from.x(), RoundHalfEven(b1 + k * from.x()));
    } else if (IsVertical(angle)) {
        x = QPoint(c.x(), RoundHalfEven(b2 + ke * c.x()));
    } else {
        if (ke == k) // parallel, pointing the other way
            return std::nullopt;
        x = QPoint(RoundHalfEven((b1 - b2) / (ke - k)),
                   RoundHalfEven((ke * b1 - k * b2) / (ke - k)));
    }
    // Only a crossing within the edge's bounding box, ends included, counts.
    const bool inside = std::min(from.x(), to.x()) <= x.x() &&
                        x.x() <= std::max(from.x(), to.x()) &&
                        std::min(from.y(), to.y()) <= x.y() && x.y() <= std::max(from.y(), to.y());
    if (!inside)
        return std::nullopt;
    return x;
}

} // namespace

QPoint Polygon(const QVector<QPoint> &p, const QPoint &centre, int side, double angle)
{
    // p holds n + 1 vertices; fewer than two give the centre back.
    const int n = int(p.size()) - 1;
    if (n < 1)
        return centre;
    const bool rightOrUp = -HalfPi <= angle && angle < HalfPi;
    // Direction depends on side and on angle lying in [-Pi/2, Pi/2); the first edge with a
    // crossing wins, else the centre is returned.
    const bool forwards = (side == 1) != rightOrUp;
    if (forwards) {
        for (int i = 0; i <= n; ++i)
            if (auto x = Crossing(p[i], p[i == n ? 0 : i + 1], centre, angle))
                return *x;
        return centre;
    }
    // Backwards begins with the closing edge, passing over a hit exactly at vertex 0, then walks
    // each edge down to vertex 0.
    if (auto x = Crossing(p[0], p[n], centre, angle); x && *x != p[0])
        return *x;
    for (int i = n; i >= 1; --i)
        if (auto x = Crossing(p[i], p[i - 1], centre, angle))
            return *x;
    return centre;
}

} // namespace LinkIntersection
