/*
 * Writes a recording as a sequence of device-context calls that each metafile format implements.
 * Write calls Begin, plays every record, ends any open clip, releases objects and calls Finish for
 * the bytes. FDc mirrors what the device context holds, so pens, brushes, fonts, fill mode and
 * text colour are created or set only when they change. A clip is a SaveDC followed by clip calls
 * and ends with RestoreDC; FSaved keeps the state from the save, and handle ownership follows it.
 */
#include "MetafileWriter.h"

using namespace MetafileRecord;

namespace {

QPolygon RoundPolygon(const QPolygonF &polygon)
{
    QPolygon result;
    result.reserve(polygon.size());
    for (const QPointF &point : polygon)
        result << RoundPoint(point);
    return result;
}

// Polygons with fewer than minimum points are dropped, so a record whose polygons are all dropped
// writes nothing.
std::vector<QPolygon> RoundPolygons(const std::vector<QPolygonF> &polygons, int minimum)
{
    std::vector<QPolygon> result;
    for (const QPolygonF &polygon : polygons)
        if (polygon.size() >= minimum)
            result.push_back(RoundPolygon(polygon));
    return result;
}

} // namespace

QByteArray TMetafileWriter::Write(const TRecording &recording)
{
    Begin(recording);
    for (const TOp &op : recording.Ops)
        Play(op);
    EndClip();
    // Handles can only be deleted once stock objects have been selected in their place; a format
    // that cannot do this leaves the remaining handles in place.
    if (SelectStockObjects()) {
        for (THandle handle : {FDc.PenHandle, FDc.BrushHandle, FDc.FontHandle})
            if (handle != 0)
                DeleteObject(handle);
    }
    return Finish();
}

QByteArray TMetafileWriter::DibPixels(const QImage &picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    // DIB rows are padded to a multiple of four bytes; a 5-pixel row of 15 bytes takes 16.
    const int stride = (rgb.width() * 3 + 3) & ~3;
    QByteArray pixels(qsizetype(stride) * rgb.height(), '\0');
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar *source = rgb.constScanLine(y);
        // DIB rows run bottom-up, and each pixel is stored blue, green, red.
        char *target = pixels.data() + qsizetype(stride) * (rgb.height() - 1 - y);
        for (int x = 0; x < rgb.width(); ++x) {
            target[3 * x] = char(source[3 * x + 2]);
            target[3 * x + 1] = char(source[3 * x + 1]);
            target[3 * x + 2] = char(source[3 * x]);
        }
    }
    return pixels;
}

void TMetafileWriter::Replace(THandle &selected, THandle created)
{
    // The new object is selected before the old one is deleted, so the old one is never deleted
    // while selected.
    SelectObject(created);
    const THandle old = selected;
    selected = created;
    // An object the saved state still holds comes back with RestoreDC and
    // is deleted once it is replaced after that.
    const bool saved = FSaved && (FSaved->PenHandle == old || FSaved->BrushHandle == old ||
                                  FSaved->FontHandle == old);
    if (old != 0 && !saved)
        DeleteObject(old);
}

void TMetafileWriter::UsePen(const TPenRecord &pen)
{
    // Identical settings produce no records; the first call always creates an object only if the
    // default state in FDc differs.
    if (FDc.Pen == pen)
        return;
    FDc.Pen = pen;
    Replace(FDc.PenHandle, CreatePen(pen));
}

void TMetafileWriter::UseBrush(const TBrushRecord &brush)
{
    if (FDc.Brush == brush)
        return;
    FDc.Brush = brush;
    Replace(FDc.BrushHandle, CreateBrush(brush));
}

void TMetafileWriter::UseFont(const TFontRecord &font)
{
    if (FDc.Font == font)
        return;
    FDc.Font = font;
    Replace(FDc.FontHandle, CreateFont(font));
}

void TMetafileWriter::EndClip()
{
    if (!FSaved)
        return;
    RestoreDC();
    // RestoreDC brings back the pen, brush, font, fill mode and text colour from the save, so the
    // model is reset to the snapshot as well.
    const TDc inside = FDc;
    FDc = *FSaved;
    FSaved.reset();
    // Objects made while the clip was in force are no longer selected.
    if (inside.PenHandle != FDc.PenHandle && inside.PenHandle != 0)
        DeleteObject(inside.PenHandle);
    if (inside.BrushHandle != FDc.BrushHandle && inside.BrushHandle != 0)
        DeleteObject(inside.BrushHandle);
    if (inside.FontHandle != FDc.FontHandle && inside.FontHandle != 0)
        DeleteObject(inside.FontHandle);
}

void TMetafileWriter::SetClip(const TOp &op)
{
    // Clip records replace each other, so the previous clip always ends first; a None record only
    // ends it.
    EndClip();
    if (op.Clip == TClipKind::None)
        return;
    SaveDC();
    // The snapshot records which handles the restore will reselect, so Replace knows not to delete
    // them.
    FSaved = FDc;
    if (op.Clip == TClipKind::Rect)
        ClipRect({Round(op.Rect.left()), Round(op.Rect.top()), Round(op.Rect.right()),
                  Round(op.Rect.bottom())});
    else
        ClipRegion(op.ClipRegion);
}

void TMetafileWriter::Play(const TOp &op)
{
    const auto box = [&op] {
        const QRect r = OutlineBox(op.Rect);
        // OutlineBox gives inclusive right and bottom edges; one is added for the exclusive box
        // these records take, so a rect from 0 to 10 becomes 0 to 11.
        return TBox{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    };
    switch (op.Kind) {
    case TOpKind::Clip:
        SetClip(op);
        break;
    case TOpKind::Polyline:
        // A polyline needs at least two points, a polygon at least three, after rounding.
        if (const auto polylines = RoundPolygons(op.Polygons, 2); !polylines.empty()) {
            UsePen(op.Pen);
            Polylines(polylines);
        }
        break;
    case TOpKind::Polygon:
        if (const auto polygons = RoundPolygons(op.Polygons, 3); !polygons.empty()) {
            UsePen(op.Pen);
            UseBrush(op.Brush);
            // The fill mode is part of the device context, so it is set only when it differs from
            // the last one written.
            if (FDc.FillRule != op.FillRule) {
                FDc.FillRule = op.FillRule;
                SetFillMode(op.FillRule);
            }
            Polygons(polygons);
        }
        break;
    case TOpKind::Rectangle:
    case TOpKind::Ellipse:
        UsePen(op.Pen);
        UseBrush(op.Brush);
        op.Kind == TOpKind::Rectangle ? Rectangle(box()) : Ellipse(box());
        break;
    case TOpKind::Text:
        UseFont(op.Font);
        if (FDc.TextColor != op.TextColor) {
            FDc.TextColor = op.TextColor;
            SetTextColor(op.TextColor);
        }
        Text(RoundPoint(op.Origin), op);
        break;
    case TOpKind::Image: {
        // Edges round on their own so that pictures side by side still meet.
        const TBox target{Round(op.Rect.left()), Round(op.Rect.top()), Round(op.Rect.right()),
                          Round(op.Rect.bottom())};
        // An image whose rounded edges meet or cross covers no unit and is skipped.
        if (target.Right > target.Left && target.Bottom > target.Top && !op.Picture.isNull())
            Image(target, op.Picture);
        break;
    }
    }
}
