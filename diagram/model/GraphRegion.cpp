/*
 * Describes a node's outline as one of five shapes (empty, rectangle, rounded rectangle, ellipse,
 * polygon), held as a box plus corner radii or points, and answers hit, overlap and painter-path
 * queries on it. The From* builders return the empty region for a degenerate box, so every query
 * can start from FKind. The box is half-open: ContainsCentre accepts FLeft <= x < FRight, and
 * Bounds turns it into an inclusive QRect.
 */
#include "GraphRegion.h"

#include <algorithm>
#include <cmath>

TGraphRegion TGraphRegion::FromRect(const QRect &rect)
{
    return FromRect(rect.left(), rect.top(), rect.left() + rect.width(),
                    rect.top() + rect.height());
}

TGraphRegion TGraphRegion::FromRect(int left, int top, int right, int bottom)
{
    TGraphRegion region;
    // Right and bottom are exclusive, so a zero or negative width or height gives the empty
    // region.
    if (right <= left || bottom <= top)
        return region;
    region.FKind = Rectangle;
    region.FLeft = left;
    region.FTop = top;
    region.FRight = right;
    region.FBottom = bottom;
    return region;
}

TGraphRegion TGraphRegion::FromRoundRect(int left, int top, int right, int bottom, int cornerWidth,
                                         int cornerHeight)
{
    TGraphRegion region;
    // The far edges are stored one less than given, so two pixels of width and height are needed;
    // (0, 0, 11, 7) stores 0..10 by 0..6.
    if (right - 1 <= left || bottom - 1 <= top)
        return region;
    region.FKind = RoundRectangle;
    region.FLeft = left;
    region.FTop = top;
    region.FRight = right - 1;
    region.FBottom = bottom - 1;
    // Radii are half the corner size, capped at half the stored side: on that box a corner width
    // of 30 gives 5, a corner height of 4 gives 2.
    region.FCornerRX = std::clamp(std::abs(cornerWidth) / 2.0, 0.0, (region.FRight - left) / 2);
    region.FCornerRY = std::clamp(std::abs(cornerHeight) / 2.0, 0.0, (region.FBottom - top) / 2);
    return region;
}

TGraphRegion TGraphRegion::FromEllipse(int left, int top, int right, int bottom)
{
    TGraphRegion region;
    if (right - 1 <= left || bottom - 1 <= top)
        return region;
    region.FKind = Ellipse;
    region.FLeft = left;
    region.FTop = top;
    region.FRight = right - 1;
    region.FBottom = bottom - 1;
    return region;
}

TGraphRegion TGraphRegion::FromPolygon(const QVector<QPoint> &points, FillRule rule)
{
    TGraphRegion region;
    if (points.size() < 3)
        return region;
    region.FKind = Polygon;
    region.FRule = rule;
    region.FPoints = points;
    int left = points[0].x(), right = left, top = points[0].y(), bottom = top;
    for (const QPoint &p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    region.FLeft = left;
    region.FTop = top;
    region.FRight = right;
    region.FBottom = bottom;
    // Points all on one vertical or horizontal line give a zero-width or zero-height box, and such
    // a polygon is returned empty.
    if (region.Bounds().isEmpty())
        return TGraphRegion();
    return region;
}

bool TGraphRegion::IsEmpty() const
{
    return FKind == Empty;
}

QRect TGraphRegion::Bounds() const
{
    if (FKind == Empty)
        return QRect();
    const int left = int(std::floor(FLeft));
    const int top = int(std::floor(FTop));
    const int right = int(std::ceil(FRight));
    const int bottom = int(std::ceil(FBottom));
    // From the corners: a shape spanning most of the coordinate range has no
    // width in 32 bits.
    if (right <= left || bottom <= top)
        return QRect();
    // Floor and ceiling widen a fractional box to whole pixels; QRect's corner form is inclusive,
    // hence the minus one.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

bool TGraphRegion::Contains(int x, int y) const
{
    // A pixel belongs when its centre does: pixel (3, 4) is tested at (3.5, 4.5).
    return ContainsCentre(x + 0.5, y + 0.5);
}

bool TGraphRegion::ContainsCentre(double x, double y) const
{
    if (FKind == Empty || x < FLeft || x >= FRight || y < FTop || y >= FBottom)
        return false;
    switch (FKind) {
    case Rectangle:
        return true;
    case Ellipse: {
        const double rx = (FRight - FLeft) / 2, ry = (FBottom - FTop) / 2;
        const double dx = (x - (FLeft + rx)) / rx, dy = (y - (FTop + ry)) / ry;
        return dx * dx + dy * dy <= 1.0;
    }
    case RoundRectangle: {
        // Zero radii leave a plain rectangle.
        if (FCornerRX <= 0 || FCornerRY <= 0)
            return true;
        // Only the four corner boxes are cut by their quarter ellipses.
        const double cx = x < FLeft + FCornerRX    ? FLeft + FCornerRX
                          : x > FRight - FCornerRX ? FRight - FCornerRX
                                                   : x;
        const double cy = y < FTop + FCornerRY      ? FTop + FCornerRY
                          : y > FBottom - FCornerRY ? FBottom - FCornerRY
                                                    : y;
        // The point was clamped into the box shrunk by the radii; in that cross-shaped middle dx
        // and dy are zero, in a corner they measure from the corner ellipse's centre.
        const double dx = (x - cx) / FCornerRX, dy = (y - cy) / FCornerRY;
        return dx * dx + dy * dy <= 1.0;
    }
    case Polygon: {
        // A ray towards +x: crossings counts edges met right of the point for even-odd, winding
        // adds +1 or -1 by edge direction for the nonzero rule.
        int winding = 0;
        int crossings = 0;
        const int n = int(FPoints.size());
        for (int i = 0; i < n; ++i) {
            const QPointF a = FPoints[i];
            const QPointF b = FPoints[(i + 1) % n];
            // The half-open test counts a vertex shared by two edges once and skips horizontal
            // edges, so the division never divides by zero.
            if ((a.y() <= y) != (b.y() <= y)) {
                const double t = (y - a.y()) / (b.y() - a.y());
                if (a.x() + t * (b.x() - a.x()) > x) {
                    ++crossings;
                    winding += b.y() > a.y() ? 1 : -1;
                }
            }
        }
        return FRule == Winding ? winding != 0 : (crossings & 1) != 0;
    }
    case Empty:
        break;
    }
    return false;
}

bool TGraphRegion::Overlaps(const QRect &rect) const
{
    const QRect common = rect.intersected(Bounds());
    if (common.isEmpty())
        return false;
    if (FKind == Rectangle)
        return true;
    // Up to 256 pixels, say 16 by 16, are tested one by one with Contains; the product is 64-bit
    // so huge areas cannot overflow.
    if (qint64(common.width()) * common.height() <= 256) {
        for (int y = common.top(); y <= common.bottom(); ++y)
            for (int x = common.left(); x <= common.right(); ++x)
                if (Contains(x, y))
                    return true;
        return false;
    }
    return ToPath().intersects(QRectF(common));
}

QPainterPath TGraphRegion::ToPath() const
{
    QPainterPath path;
    switch (FKind) {
    case Empty:
        break;
    case Rectangle:
        path.addRect(QRectF(FLeft, FTop, FRight - FLeft, FBottom - FTop));
        break;
    case Ellipse:
        path.addEllipse(QRectF(FLeft, FTop, FRight - FLeft, FBottom - FTop));
        break;
    case RoundRectangle:
        path.addRoundedRect(QRectF(FLeft, FTop, FRight - FLeft, FBottom - FTop), FCornerRX,
                            FCornerRY);
        break;
    case Polygon: {
        QPolygonF polygon;
        for (const QPoint &p : FPoints)
            polygon << QPointF(p);
        path.addPolygon(polygon);
        path.closeSubpath();
        // The fill rule follows FRule, so the path fills what ContainsCentre counts inside.
        path.setFillRule(FRule == Winding ? Qt::WindingFill : Qt::OddEvenFill);
        break;
    }
    }
    return path;
}

TGraphRegion TGraphRegion::Translated(int dx, int dy) const
{
    // Corner radii and fill rule are kept; only the box and polygon points shift.
    TGraphRegion moved = *this;
    moved.FLeft += dx;
    moved.FRight += dx;
    moved.FTop += dy;
    moved.FBottom += dy;
    for (QPoint &p : moved.FPoints)
        p += QPoint(dx, dy);
    return moved;
}
