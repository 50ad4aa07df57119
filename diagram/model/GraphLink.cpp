/*
 * Joins two nodes and draws the join as a straight line, with optional arrow heads and a label
 * laid along it. Each end is held twice: as a node pointer and as a stored identifier. Every
 * change to the ends goes through SetEnds, which brackets it with the owner's LinkEndsChanging and
 * LinkEndsChanged calls. While the state is osNone, the end points are recomputed from the node
 * centres, then cut back to each node's outline by LinkIntersection, and the label region is
 * rebuilt from them. After loading or replacing objects, the identifiers are turned back into node
 * pointers by ResolveReferences.
 */
#include "GraphLink.h"

#include "GraphCanvas.h"
#include "GraphControl.h"
#include "GraphMath.h"
#include "GraphNode.h"
#include "TextLayout.h"

#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>

using GraphMath::Div;
using GraphMath::Mid;
using GraphMath::Pi;
using GraphMath::RoundHalfEven;

// Registers the link's class record, with TGraphObject as its parent, a factory through
// ConstructGraphObject and DrawDraft as its draft drawing.
const TGraphObjectClass TGraphLink::Class = {
    "TGraphLink", &TGraphObject::Class, &ConstructGraphObject<TGraphLink>, &TGraphLink::DrawDraft};

TGraphLink::TGraphLink(TGraphControl *owner) : TGraphObject(owner, true)
{
    FKind = lkUndirected;
    FArrowSize = 4;
    Pen().SetColor(clRed);
}

// The only code that writes the four end fields. The owner sees the link both before and after the
// change, so it can see both the old and the new ends. No Changed notification is sent here;
// callers send it themselves.
void TGraphLink::SetEnds(TGraphNode *fromNode, TGraphNode *toNode, uint32_t fromID, uint32_t toID)
{
    Owner()->LinkEndsChanging(this);
    FFromNode = fromNode;
    FToNode = toNode;
    FFromNodeID = fromID;
    FToNodeID = toID;
    Owner()->LinkEndsChanged(this);
}

void TGraphLink::SetFromNode(TGraphNode *node)
{
    // Null and either current end are both ignored, so this setter never puts both ends on one
    // node. The stored identifier is taken from the new node.
    if (!node || node == FFromNode || node == FToNode)
        return;
    SetEnds(node, FToNode, node->ID(), FToNodeID);
    Changed(true);
}

void TGraphLink::SetToNode(TGraphNode *node)
{
    if (!node || node == FFromNode || node == FToNode)
        return;
    SetEnds(FFromNode, node, FFromNodeID, node->ID());
    Changed(true);
}

// Only the identifier changes. The node pointer keeps its old value until ResolveReferences looks
// the identifier up.
void TGraphLink::SetFromNodeID(uint32_t id)
{
    if (id != FFromNodeID)
        SetEnds(FFromNode, FToNode, id, FToNodeID);
}

void TGraphLink::SetToNodeID(uint32_t id)
{
    if (id != FToNodeID)
        SetEnds(FFromNode, FToNode, FFromNodeID, id);
}

// Pointers and identifiers are swapped together, so each pair stays matched.
void TGraphLink::Reverse()
{
    SetEnds(FToNode, FFromNode, FToNodeID, FFromNodeID);
    Changed(true);
}

void TGraphLink::SetKind(TLinkKind value)
{
    if (FKind == value)
        return;
    FKind = value;
    Changed(true);
}

// Not clamped: a diagram file's value is kept as it stands, so re-saving
// a file never changes it.
void TGraphLink::SetArrowSize(TArrowSize value)
{
    if (FArrowSize == value)
        return;
    FArrowSize = value;
    Changed(true);
}

// End points are recomputed before the base class is notified, so anything reacting to the change
// sees the new geometry.
void TGraphLink::Changed(bool contentChanged)
{
    if (contentChanged && State() == osNone)
        UpdateEndpoints();
    TGraphObject::Changed(contentChanged);
}

void TGraphLink::Initialize()
{
    UpdateEndpoints();
}

// Example: centres (0,0) and (10,10) give atan2(10,10) = Pi/4. The angle is taken from the
// centres, and then each end is moved to where the line crosses its node's outline.
void TGraphLink::UpdateEndpoints()
{
    if (!FFromNode || !FToNode || State() != osNone)
        return;
    FStartPoint = FFromNode->GetCenter();
    FEndPoint = FToNode->GetCenter();
    // Equal x is handled on its own. If the centres coincide, y is not smaller either, so the
    // angle becomes -Pi/2.
    if (FStartPoint.x() == FEndPoint.x())
        FAngle = FStartPoint.y() < FEndPoint.y() ? Pi / 2 : -Pi / 2;
    else
        FAngle = std::atan2(double(FEndPoint.y()) - FStartPoint.y(),
                            double(FEndPoint.x()) - FStartPoint.x());
    FStartPoint = FFromNode->LinkIntersection(0, FAngle);
    FEndPoint = FToNode->LinkIntersection(1, FAngle);
    UpdateTextLayout(true, 0, 0);
}

// A full update rebuilds the label region. Otherwise the region and its anchor are only shifted.
// An empty region stays empty, and then the position is not moved either.
void TGraphLink::UpdateTextLayout(bool full, int dx, int dy)
{
    if (State() != osNone)
        return;
    if (full) {
        FTextRegion = CreateTextRegion();
    } else if (!FTextRegion.IsEmpty()) {
        FTextRegion = FTextRegion.Translated(dx, dy);
        FTextPosition += QPoint(dx, dy);
    }
}

// a is 4 times the larger of the pen width and the marker size. Example: pen 1 and marker 3 give a
// = 12. A link 100 long then leaves 100 - 36 = 64 pixels for the label, while a link 36 long or
// shorter gets no label.
TGraphRegion TGraphLink::CreateTextRegion()
{
    FTextLine.clear();
    if (Text().isEmpty() || !FFromNode || !FToNode)
        return TGraphRegion();
    const int a = 4 * std::max(Pen().Width(), Owner()->MarkerSize());
    const double dx = double(FEndPoint.x()) - FStartPoint.x();
    const double dy = double(FEndPoint.y()) - FStartPoint.y();
    // Clamped before the cast, so a huge distance cannot overflow int.
    const int len = int(std::min(std::sqrt(dx * dx + dy * dy), double(INT_MAX)));
    if (len <= 3 * a)
        return TGraphRegion();

    // Each of the label's lines shortened with an ellipsis to what the link
    // leaves room for; the lines stack upwards from the link.
    TTextFormat format;
    format.EndEllipsis = true;
    format.EditControl = true;
    format.RightToLeft = Owner()->UseRightToLeftReading();
    const TTextLayout layout(Font(), Text(), len - 3 * a, format);
    FTextLine = layout.Lines().join(u'\n');
    TRect r(0, 0, layout.Width(), layout.Height());

    FTextPosition =
        QPoint(Mid(FStartPoint.x(), FEndPoint.x()), Mid(FStartPoint.y(), FEndPoint.y()));
    // The box is centred horizontally on the link's midpoint, and its bottom sits on that
    // midpoint.
    r = r.Offset(FTextPosition.x() - Div(r.Right, 2), FTextPosition.y() - r.Bottom);

    // The angle is folded into [-Pi/2, Pi/2], so the label never reads upside down. Example: 3Pi/4
    // becomes -Pi/4. The four corners are then turned about the midpoint.
    const double phi = std::fabs(FAngle) <= Pi / 2 ? FAngle : FAngle - Pi;
    const double c = std::cos(phi), s = std::sin(phi);
    const int px = FTextPosition.x(), py = FTextPosition.y();
    QVector<QPoint> corners;
    for (const QPoint &p : {QPoint(r.Left, r.Top), QPoint(r.Right, r.Top),
                            QPoint(r.Right, r.Bottom), QPoint(r.Left, r.Bottom)})
        corners << QPoint(RoundHalfEven(c * (p.x() - px) - s * (p.y() - py)) + px,
                          RoundHalfEven(s * (p.x() - px) + c * (p.y() - py)) + py);
    return TGraphRegion::FromPolygon(corners, TGraphRegion::Alternate);
}

TRect TGraphLink::GetBoundsRect() const
{
    // The bounds are just the box spanned by the two end points.
    return TRect::Normalized(FStartPoint, FEndPoint);
}

// Does nothing: a link's bounds always follow from its nodes.
void TGraphLink::SetBoundsRect(const TRect &) {}

TRect TGraphLink::GetMarkerRect(TGraphMarker marker) const
{
    // A square with half side MarkerSize around the end point. An end without a node yields an
    // empty rectangle.
    const int size = Owner()->MarkerSize();
    QPoint p;
    if (marker == mkLinkFrom && FFromNode)
        p = FStartPoint;
    else if (marker == mkLinkTo && FToNode)
        p = FEndPoint;
    else
        return TRect();
    return TRect(p.x() - size, p.y() - size, p.x() + size, p.y() + size);
}

TGraphMarker TGraphLink::HitTest(int x, int y) const
{
    if (!Showing())
        return mkNone;
    // End handles only count when the link is selected, and they are tested before the line, so a
    // click near an end picks the handle.
    if (Selected()) {
        if (GetMarkerRect(mkLinkFrom).Contains(x, y))
            return mkLinkFrom;
        if (GetMarkerRect(mkLinkTo).Contains(x, y))
            return mkLinkTo;
    }
    return ContainsPoint(x, y) ? mkLinkLine : mkNone;
}

bool TGraphLink::ContainsPoint(int x, int y) const
{
    if (!Showing() || !FFromNode || !FToNode)
        return false;
    if (FTextRegion.Contains(x, y))
        return true;
    // The distance is measured to the infinite line. The bounds, inflated by w/2, then limit the
    // hit to the segment itself.
    const int w = Pen().Width() + Owner()->MarkerSize();
    if (DistanceToLine(FStartPoint, FEndPoint, QPoint(x, y)) > w)
        return false;
    return GetBoundsRect().Inflated(Div(w, 2), Div(w, 2)).Contains(x, y);
}

// Finds the foot of the perpendicular from p onto the line. Example: s = (0,0), e = (10,10), p =
// (0,10) gives m = 1 and fx = 10/2 = 5, so fy = 5 and the distance is round(sqrt(50)) = 7.
int TGraphLink::DistanceToLine(const QPoint &s, const QPoint &e, const QPoint &p)
{
    if (s.x() == e.x())
        return std::abs(p.x() - s.x());
    if (s.y() == e.y())
        return std::abs(p.y() - s.y());
    const double m = double(e.y() - s.y()) / double(e.x() - s.x());
    const int fx = RoundHalfEven((m * s.x() + (p.y() - s.y()) + p.x() / m) / (m + 1 / m));
    const int fy = RoundHalfEven(m * (fx - s.x()) + s.y());
    const double ddx = p.x() - fx, ddy = p.y() - fy;
    return RoundHalfEven(std::sqrt(ddx * ddx + ddy * ddy));
}

// Steps distance d back along the direction phi, that is, away from where the link points.
// Example: p = (100,50), phi = 0 and d = 12 give (88,50). A negative d steps forwards instead.
QPoint TGraphLink::BackPoint(const QPoint &p, double d, double phi)
{
    // Exact equality works because UpdateEndpoints sets precisely Pi/2 or -Pi/2 for vertical
    // links, where tan would have no finite value.
    if (std::fabs(phi) == Pi / 2)
        return phi > 0 ? QPoint(p.x(), RoundHalfEven(p.y() - d))
                       : QPoint(p.x(), RoundHalfEven(p.y() + d));
    const double k = std::tan(phi);
    const double step = d / std::sqrt(k * k + 1);
    const double x = std::fabs(phi) < Pi / 2 ? p.x() - step : p.x() + step;
    const double y = k * (x - p.x()) + p.y();
    return QPoint(RoundHalfEven(x), RoundHalfEven(y));
}

// Gives the angle in negated tenths of a degree, folded the same way as in CreateTextRegion.
// Example: Pi/4 gives -450. DrawText turns this back into a rotation of 45 degrees.
int TGraphLink::LabelEscapement(double angle)
{
    if (std::fabs(angle) <= Pi / 2)
        return RoundHalfEven(-1800 * angle / Pi);
    return RoundHalfEven(-1800 * (angle - Pi) / Pi);
}

void TGraphLink::Draw(QPainter &canvas)
{
    if (!Dragging())
        TGraphObject::Draw(canvas);
}

// The line is drawn 2 wide and the arrow heads 1 wide. Directed and bidirected links get a head at
// the end. Bidirected links also get one at the start, and its negated size makes BackPoint step
// the other way, so that head points at the start.
void TGraphLink::DrawBody(QPainter &canvas)
{
    QPen pen = canvas.pen();
    pen.setWidth(2);
    canvas.setPen(pen);
    GraphCanvas::Line(canvas, FStartPoint, FEndPoint);
    pen.setWidth(1);
    canvas.setPen(pen);
    if (FKind != lkUndirected)
        DrawArrow(canvas, FEndPoint, FArrowSize);
    if (FKind == lkBidirected)
        DrawArrow(canvas, FStartPoint, -int(FArrowSize));
}

void TGraphLink::DrawArrow(QPainter &canvas, const QPoint &tip, int size)
{
    // Example: size 4 and marker 3 give len 12. The two wings lie 12 back at plus and minus 30
    // degrees, and the notch lies round(8) back on the axis.
    const int len = size * std::max(Pen().Width(), Owner()->MarkerSize());
    const QVector<QPoint> corners = {
        tip,
        BackPoint(tip, len, FAngle + Pi / 6),
        BackPoint(tip, RoundHalfEven(len * 2.0 / 3.0), FAngle),
        BackPoint(tip, len, FAngle - Pi / 6),
    };
    GraphCanvas::Polygon(canvas, corners);
}

void TGraphLink::DrawText(QPainter &canvas)
{
    if (FTextLine.isEmpty())
        return;
    const int lineHeight = TTextLayout::LineHeightOf(Font());
    const int descent = lineHeight - TTextLayout::AscentOf(Font());
    canvas.save();
    canvas.translate(FTextPosition.x(), FTextPosition.y());
    canvas.rotate(-LabelEscapement(FAngle) / 10.0);
    canvas.setLayoutDirection(Owner()->UseRightToLeftReading() ? Qt::RightToLeft : Qt::LeftToRight);
    // Every line centred on the label's middle; the last one on the link.
    const QStringList lines = FTextLine.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int width = TTextLayout::TextWidth(Font(), lines[i]);
        // The last line's baseline sits one descent above the link, and each earlier line sits one
        // line height higher. Example: 3 lines with line height 16 and descent 4 give baselines at
        // -36, -20 and -4.
        const int baseline = -descent - int(lines.size() - 1 - i) * lineHeight;
        canvas.drawText(QPoint(-Div(width, 2), baseline), lines[i]);
    }
    canvas.restore();
}

void TGraphLink::DrawMarkers(QPainter &canvas)
{
    if (Dragging() || !NeedsPaint(canvas))
        return;
    GraphCanvas::FillRect(canvas, GetMarkerRect(mkLinkFrom), Owner()->MarkerColor());
    GraphCanvas::FillRect(canvas, GetMarkerRect(mkLinkTo), Owner()->MarkerColor());
}

void TGraphLink::DrawDraft(QPainter &canvas, const TRect &rect)
{
    // A draft is just the rectangle's diagonal.
    GraphCanvas::Line(canvas, QPoint(rect.Left, rect.Top), QPoint(rect.Right, rect.Bottom));
}

void TGraphLink::Assign(const TGraphObject *source)
{
    // The guard batches the owner's updates for the whole copy. The source's stored identifiers
    // are taken, but this link's node pointers are kept until the references are resolved.
    TGraphUpdateGuard batch(Owner());
    if (source && source->IsLink()) {
        const auto *link = static_cast<const TGraphLink *>(source);
        SetEnds(FFromNode, FToNode, link->FFromNodeID, link->FToNodeID);
    }
    TGraphObject::Assign(source);
}

// Each stored end identifier is replaced by the current identifier of the node the owner finds for
// it, searching from firstIndex. An identifier with no match is kept as it is.
void TGraphLink::RemapStoredReferences(int firstIndex)
{
    TGraphControl *owner = Owner();
    if (TGraphObject *from = owner->ObjectByStoredID(firstIndex, FFromNodeID, &TGraphNode::Class))
        SetFromNodeID(from->ID());
    if (TGraphObject *to = owner->ObjectByStoredID(firstIndex, FToNodeID, &TGraphNode::Class))
        SetToNodeID(to->ID());
}

bool TGraphLink::ResolveReferences()
{
    auto *from = static_cast<TGraphNode *>(Owner()->ObjectByID(FFromNodeID, &TGraphNode::Class));
    auto *to = static_cast<TGraphNode *>(Owner()->ObjectByID(FToNodeID, &TGraphNode::Class));
    // If the owner refuses the pair of nodes that was found, the result is false and the ends are
    // left unchanged.
    if (!Owner()->CanLink(this, from, to))
        return false;
    if (from != FFromNode || to != FToNode) {
        SetEnds(from, to, FFromNodeID, FToNodeID);
        // Needed because SetEnds itself does not recompute the geometry.
        UpdateEndpoints();
    }
    return true;
}

bool TGraphLink::ReplaceReference(TGraphObject *oldObject, TGraphObject *newObject)
{
    // Without a replacement object, the end's identifier becomes 0 before the references are
    // resolved again.
    if (oldObject == FFromNode)
        SetFromNodeID(newObject ? newObject->ID() : 0);
    if (oldObject == FToNode)
        SetToNodeID(newObject ? newObject->ID() : 0);
    return ResolveReferences();
}
