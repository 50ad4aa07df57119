#include "TextRunCache.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>

void TTextRunCache::Draw(QPainter &painter, const TFont &font, const QStringList &lines,
                         const QRect &rect, const TTextFormat &format)
{
    const QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || format.RightToLeft) {
        TTextLayout::DrawLines(painter, font, lines, rect, format);
        return;
    }
    const int dpi = painter.device()->logicalDpiY();
    if (!FValid || FDpi != dpi || FRect != rect || !(FFormat == format) || FLines != lines ||
        FFont != painter.font()) {
        FLines = lines;
        FRect = rect;
        FFormat = format;
        FFont = painter.font();
        FDpi = dpi;
        Prepare(painter, font);
        FValid = true;
    }
    if (DrawPixels(painter))
        return;
    painter.save();
    DrawGlyphs(painter);
    painter.restore();
}

void TTextRunCache::DrawGlyphs(QPainter &painter) const
{
    painter.setClipRect(FRect, Qt::IntersectClip);
    for (const TLine &line : FShaped)
        for (const QGlyphRun &run : line.Runs)
            painter.drawGlyphRun(line.Origin, run);
}

QRectF TTextRunCache::GlyphBounds() const
{
    QRectF bounds;
    for (const TLine &line : FShaped)
        for (const QGlyphRun &run : line.Runs)
            bounds |= run.boundingRect().translated(line.Origin);
    return bounds & QRectF(FRect);
}

bool TTextRunCache::DrawPixels(QPainter &painter)
{
    // Larger labels (a high zoom, long texts) would hold much memory for
    // few of them in view; they are drawn as glyphs.
    constexpr qint64 MaxPixels = 64 * 64;
    const QTransform transform = painter.transform();
    // A high-density screen's pixels are finer than the painter's units; the
    // glyphs are drawn at its own density.
    if (painter.device()->devicePixelRatio() != 1 || transform.type() > QTransform::TxScale ||
        transform.m11() <= 0 || transform.m22() <= 0 || painter.opacity() != 1 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.pen().style() == Qt::NoPen || painter.pen().brush().style() != Qt::SolidPattern)
        return false;
    if (FGlyphBounds.isEmpty())
        return true; // nothing of the text is inside its box
    // One pixel around the glyphs' boxes takes in what smoothing adds.
    const QRect area = transform.mapRect(FGlyphBounds).toAlignedRect().adjusted(-1, -1, 1, 1);
    if (qint64(area.width()) * area.height() > MaxPixels)
        return false;
    const TPixelsKey key{transform * QTransform::fromTranslate(-area.left(), -area.top()),
                         painter.pen().color(), painter.renderHints()};
    if (FPixels.isNull() || !(FPixelsKey == key) || FPixels.size() != area.size()) {
        FPixels = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        FPixels.fill(Qt::transparent);
        QPainter pixels(&FPixels);
        pixels.setRenderHints(key.Hints);
        pixels.setTransform(key.Transform);
        pixels.setFont(painter.font());
        pixels.setPen(painter.pen());
        DrawGlyphs(pixels);
        FPixelsKey = key;
    }
    painter.resetTransform();
    painter.drawImage(area.topLeft(), FPixels);
    painter.setTransform(transform);
    return true;
}

void TTextRunCache::Prepare(QPainter &painter, const TFont &font)
{
    FShaped.clear();
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    for (const TTextLayout::TPlacedLine &placed :
         TTextLayout::PlaceLines(font, FLines, FRect, FFormat)) {
        QTextLayout layout(placed.Text, FFont, painter.device());
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            layout.endLayout();
            continue;
        }
        line.setPosition(QPointF(0, 0));
        layout.endLayout();
        // The glyph positions stand on a baseline one ascent down.
        FShaped.push_back(
            {QPointF(placed.Origin.x(), placed.Origin.y() - line.ascent()), layout.glyphRuns()});
    }
    // Measured once for the new glyphs, not at every paint; pixels kept of
    // the old ones are dropped.
    FGlyphBounds = GlyphBounds();
    FPixels = QImage();
}
