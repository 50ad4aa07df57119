/*
 * Nodes outlined by a vertex list: triangle, rhombus and pentagon, each built by its Corners from
 * a box. TPolygonalNode keeps FVertices in step with the bounds, and its region, link point,
 * centre and body all read those vertices. Each shape derives its text area from its vertices and
 * falls back to the base area when the vertex count is not its own. TPolygonalNode's class record
 * has no constructor or draft function.
 */
#include "PolygonalNode.h"

#include "GraphCanvas.h"
#include "GraphMath.h"
#include "LinkIntersection.h"

using GraphMath::Mid;

const TGraphObjectClass TPolygonalNode::Class = {"TPolygonalNode", &TGraphNode::Class, nullptr,
                                                 nullptr};
const TGraphObjectClass TTriangularNode::Class = {"TTriangularNode", &TPolygonalNode::Class,
                                                  &ConstructGraphObject<TTriangularNode>,
                                                  &TTriangularNode::DrawDraft};
const TGraphObjectClass TRhomboidalNode::Class = {"TRhomboidalNode", &TPolygonalNode::Class,
                                                  &ConstructGraphObject<TRhomboidalNode>,
                                                  &TRhomboidalNode::DrawDraft};
const TGraphObjectClass TPentagonalNode::Class = {"TPentagonalNode", &TPolygonalNode::Class,
                                                  &ConstructGraphObject<TPentagonalNode>,
                                                  &TPentagonalNode::DrawDraft};

void TPolygonalNode::BoundsChanged(int dx, int dy, int dw, int dh)
{
    // Nothing is recomputed while State() is other than osNone.
    if (State() != osNone)
        return;
    // A resize, or no vertices yet, rebuilds them from DefineVertices; a pure move only shifts
    // them, keeping their shape.
    if (FVertices.isEmpty() || dw != 0 || dh != 0)
        FVertices = DefineVertices(GetBoundsRect());
    else
        for (QPoint &vertex : FVertices)
            vertex += QPoint(dx, dy);
    TGraphNode::BoundsChanged(dx, dy, dw, dh);
}

QPoint TPolygonalNode::GetCenter() const
{
    if (FVertices.isEmpty())
        return TGraphNode::GetCenter();
    // 64-bit sums avoid overflow; the mean truncates: (50,0), (100,100), (0,100) give (50, 66).
    qint64 x = 0, y = 0;
    for (const QPoint &vertex : FVertices) {
        x += vertex.x();
        y += vertex.y();
    }
    const qint64 n = FVertices.size();
    return QPoint(int(x / n), int(y / n));
}

TGraphRegion TPolygonalNode::CreateRegion() const
{
    return TGraphRegion::FromPolygon(FVertices, TGraphRegion::Winding);
}

QPoint TPolygonalNode::LinkIntersection(int side, double angle) const
{
    return LinkIntersection::Polygon(FVertices, GetCenter(), side, angle);
}

void TPolygonalNode::DrawBody(QPainter &canvas)
{
    DrawBackground(canvas);
    GraphCanvas::Polygon(canvas, FVertices);
}

void TPolygonalNode::DrawDraftOutline(QPainter &canvas, const QVector<QPoint> &corners)
{
    if (corners.isEmpty())
        return;
    // The outline starts at the first corner, walks the rest backwards and closes: corners c0, c1,
    // c2 draw c0, c2, c1, c0.
    QVector<QPoint> outline{corners.first()};
    for (int i = int(corners.size()) - 1; i >= 0; --i)
        outline << corners[i];
    GraphCanvas::Polyline(canvas, outline);
}

TRect TPolygonalNode::ClipTextArea(const TRect &diagramRect) const
{
    // The diagram rectangle is moved into node coordinates, relative to Left and Top, before being
    // cut to the base text area.
    return diagramRect.Offset(-Left(), -Top()).Intersected(TGraphNode::GetTextArea());
}

QVector<QPoint> TTriangularNode::Corners(const TRect &r)
{
    const int mx = Mid(r.Left, r.Right);
    return {QPoint(mx, r.Top), QPoint(r.Right, r.Bottom), QPoint(r.Left, r.Bottom)};
}

void TTriangularNode::DrawDraft(QPainter &canvas, const TRect &rect)
{
    DrawDraftOutline(canvas, Corners(rect));
}

TRect TTriangularNode::GetTextArea() const
{
    const QVector<QPoint> &p = Vertices();
    if (p.size() != 3)
        return TGraphNode::GetTextArea();
    // From the middle of the left edge (p0 to p2) across to the middle of the right edge's x, down
    // to the bottom.
    return ClipTextArea(
        TRect(Mid(p[0].x(), p[2].x()), Mid(p[0].y(), p[2].y()), Mid(p[0].x(), p[1].x()), p[1].y()));
}

QVector<QPoint> TRhomboidalNode::Corners(const TRect &r)
{
    const int mx = Mid(r.Left, r.Right);
    const int my = Mid(r.Top, r.Bottom);
    return {QPoint(mx, r.Top), QPoint(r.Right, my), QPoint(mx, r.Bottom), QPoint(r.Left, my)};
}

void TRhomboidalNode::DrawDraft(QPainter &canvas, const TRect &rect)
{
    DrawDraftOutline(canvas, Corners(rect));
}

TRect TRhomboidalNode::GetTextArea() const
{
    const QVector<QPoint> &p = Vertices();
    if (p.size() != 4)
        return TGraphNode::GetTextArea();
    // Between the middles of the upper-left edge (p0, p3) and the lower-right edge (p1, p2).
    return ClipTextArea(TRect(Mid(p[0].x(), p[3].x()), Mid(p[0].y(), p[3].y()),
                              Mid(p[1].x(), p[2].x()), Mid(p[1].y(), p[2].y())));
}

QVector<QPoint> TPentagonalNode::Corners(const TRect &r)
{
    const int mx = Mid(r.Left, r.Right);
    const int my = Mid(r.Top, r.Bottom);
    // The bottom corners sit a quarter width in, computed in 64 bits so wide boxes cannot
    // overflow.
    const int q = int((int64_t(r.Right) - r.Left) / 4);
    return {QPoint(mx, r.Top), QPoint(r.Right, my), QPoint(r.Right - q, r.Bottom),
            QPoint(r.Left + q, r.Bottom), QPoint(r.Left, my)};
}

void TPentagonalNode::DrawDraft(QPainter &canvas, const TRect &rect)
{
    DrawDraftOutline(canvas, Corners(rect));
}

TRect TPentagonalNode::GetTextArea() const
{
    const QVector<QPoint> &p = Vertices();
    if (p.size() != 5)
        return TGraphNode::GetTextArea();
    return ClipTextArea(TRect(p[3].x(), Mid(p[0].y(), p[4].y()), p[2].x(), p[2].y()));
}
