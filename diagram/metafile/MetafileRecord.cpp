/*
 * Holds the shared rounding helpers and TRecording::Play, which draws a recording back through a
 * QPainter into any target rectangle. Play scales the recording's units to the target, clips to
 * the recording's frame, and then replays each record, turning pen, brush and font records back
 * into Qt objects. Clip records replace one another, which Play models with a nested save and
 * restore of the painter.
 */
#include "MetafileRecord.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace MetafileRecord {

int Round(double value)
{
    // Halves go to the even neighbour, as everywhere in the diagram geometry.
    return int(std::lrint(std::clamp(value, -1e9, 1e9)));
}

QPoint RoundPoint(const QPointF &point)
{
    return QPoint(Round(point.x()), Round(point.y()));
}

// Each edge is rounded on its own, so the box's width can differ by one from the rounded width;
// the returned QRect's right and bottom are the rounded edges themselves.
QRect OutlineBox(const QRectF &rect)
{
    const QRectF r = rect.normalized();
    return QRect(QPoint(Round(r.left()), Round(r.top())),
                 QPoint(Round(r.right()), Round(r.bottom())));
}

namespace {

QPen ToPen(const TPenRecord &values)
{
    if (values.Style == TPenStyle::None)
        return QPen(Qt::NoPen);
    // Indexed by the pen style's value, so this table must list the styles in TPenStyle's order;
    // None is handled above.
    static const Qt::PenStyle Styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                          Qt::DashDotDotLine};
    QPen pen(QColor::fromRgb(values.Color), double(values.Width), Styles[int(values.Style)]);
    // A written width of 0 is a hairline, drawn one device pixel wide at any scale.
    if (values.Width == 0)
        pen.setCosmetic(true);
    return pen;
}

QBrush ToBrush(const TBrushRecord &values)
{
    // Indexed by TBrushStyle's value, so the order here must match that enum, with None first.
    static const Qt::BrushStyle Styles[] = {Qt::NoBrush,      Qt::SolidPattern,    Qt::HorPattern,
                                            Qt::VerPattern,   Qt::FDiagPattern,    Qt::BDiagPattern,
                                            Qt::CrossPattern, Qt::DiagCrossPattern};
    return QBrush(QColor::fromRgb(values.Color), Styles[int(values.Style)]);
}

} // namespace

void TRecording::Play(QPainter &painter, const QRectF &target) const
{
    if (Width <= 0 || Height <= 0 || target.isEmpty())
        return;
    // Example: a recording 1000 units wide played into a 250-pixel target gives sx = 0.25.
    const double sx = target.width() / UnitWidth(), sy = target.height() / UnitHeight();
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(sx, sy);
    // Nothing in the recording draws outside its frame, whatever the clip records say.
    painter.setClipRect(QRectF(0, 0, UnitWidth(), UnitHeight()), Qt::IntersectClip);
    // The clip operations replace each other, so each one starts again from
    // the state saved here.
    painter.save();
    for (const TOp &op : Ops) {
        switch (op.Kind) {
        case TOpKind::Clip:
            // Restoring to the saved state drops the previous clip before the new one is set; a
            // clip kind of None just leaves it dropped.
            painter.restore();
            painter.save();
            if (op.Clip == TClipKind::Rect)
                painter.setClipRect(op.Rect, Qt::IntersectClip);
            else if (op.Clip == TClipKind::Region)
                painter.setClipRegion(op.ClipRegion, Qt::IntersectClip);
            break;
        case TOpKind::Polyline:
            painter.setPen(ToPen(op.Pen));
            for (const QPolygonF &polygon : op.Polygons)
                painter.drawPolyline(polygon);
            break;
        case TOpKind::Polygon: {
            QPainterPath path;
            path.setFillRule(op.FillRule);
            for (const QPolygonF &polygon : op.Polygons) {
                path.addPolygon(polygon);
                // Every subpath is closed, since polygon records always fill and outline closed
                // shapes.
                path.closeSubpath();
            }
            painter.setPen(ToPen(op.Pen));
            painter.setBrush(ToBrush(op.Brush));
            painter.drawPath(path);
            break;
        }
        case TOpKind::Rectangle:
        case TOpKind::Ellipse:
            painter.setPen(ToPen(op.Pen));
            painter.setBrush(ToBrush(op.Brush));
            if (op.Kind == TOpKind::Rectangle)
                painter.drawRect(op.Rect);
            else
                painter.drawEllipse(op.Rect);
            break;
        case TOpKind::Text: {
            QFont font(op.Font.Face);
            font.setPixelSize(std::max(1, op.Font.Height));
            font.setWeight(QFont::Weight(op.Font.Weight));
            font.setItalic(op.Font.Italic);
            font.setUnderline(op.Font.Underline);
            font.setStrikeOut(op.Font.StrikeOut);
            painter.save();
            painter.setFont(font);
            painter.setPen(QColor::fromRgb(op.TextColor));
            painter.translate(op.Origin);
            // Escapement is tenths of a degree counter-clockwise, so 2700 rotates the painter 270
            // degrees counter-clockwise, the same as 90 degrees clockwise.
            painter.rotate(-op.Font.Escapement / 10.0);
            painter.drawText(QPointF(0, 0), op.Text);
            painter.restore();
            break;
        }
        case TOpKind::Image:
            painter.drawImage(op.Rect, op.Picture);
            break;
        }
    }
    // The first restore ends the last clip, the second undoes the scale, translation and frame
    // clip.
    painter.restore();
    painter.restore();
}

} // namespace MetafileRecord
