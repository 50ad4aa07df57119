#include "TextRunCache.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <atomic>

namespace {

quint64 NewLabel()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

} // namespace

TLabelPixels::TLabelPixels(qint64 maxBytes) : FCache(maxBytes) {}

QImage TLabelPixels::Find(quint64 label, const TLabelPixelsKey &key)
{
    const TEntry *entry = FCache.object(label);
    return entry && entry->Key == key ? entry->Pixels : QImage();
}

void TLabelPixels::Insert(quint64 label, const TLabelPixelsKey &key, const QImage &pixels)
{
    // Pixels larger than the whole budget are not kept; the label's older
    // ones go all the same, as they no longer match.
    FCache.insert(label, new TEntry{key, pixels}, std::max<qint64>(pixels.sizeInBytes(), 1));
}

TTextRunCache::TTextRunCache() : FLabel(NewLabel()) {}

void TTextRunCache::Draw(QPainter &painter, const TFont &font, const QStringList &lines,
                         const QRect &rect, const TTextFormat &format, TLabelPixels *kept)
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
        if (kept)
            kept->Remove(FLabel);
        Prepare(painter, font);
        FValid = true;
    }
    if (DrawPixels(painter, kept))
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

bool TTextRunCache::DrawPixels(QPainter &painter, TLabelPixels *kept)
{
    // Every label goes through pixels of its own, kept or not: glyphs drawn
    // straight onto an opaque page get the raster engine's gamma on their
    // edges, pixels blended in one pass do not, and two labels of one size
    // must not differ in darkness because one of them is kept. Larger
    // labels (a high zoom, long texts) would hold much memory for few of
    // them in view: drawn the same way, they are not kept. Only giant ones,
    // whose edges nobody compares, are drawn as glyphs.
    constexpr qint64 MaxKeptPixels = 256 * 256;
    constexpr qint64 MaxPixels = 2048 * 2048;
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
    const TLabelPixelsKey key{transform * QTransform::fromTranslate(-area.left(), -area.top()),
                              painter.pen().color(), painter.renderHints(), area.size()};
    if (qint64(area.width()) * area.height() > MaxKeptPixels)
        kept = nullptr;
    QImage pixels = kept ? kept->Find(FLabel, key) : QImage();
    if (pixels.isNull()) {
        // Drawn the same way whether they are kept or not, so a label looks
        // the same however full the store is.
        pixels = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        pixels.fill(Qt::transparent);
        QPainter onto(&pixels);
        onto.setRenderHints(key.Hints);
        onto.setTransform(key.Transform);
        onto.setFont(painter.font());
        onto.setPen(painter.pen());
        DrawGlyphs(onto);
        onto.end();
        if (kept)
            kept->Insert(FLabel, key, pixels);
    }
    painter.resetTransform();
    painter.drawImage(area.topLeft(), pixels);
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
    // Measured once for the new glyphs, not at every paint. Pixels kept of
    // the old ones can no longer be found.
    FGlyphBounds = GlyphBounds();
    FLabel = NewLabel();
}
