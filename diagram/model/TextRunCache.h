#pragma once

#include "TextLayout.h"

#include <QCache>
#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QTransform>
#include <vector>

class TFont;

// What a label's pixels were drawn for: the painter's transform less the
// whole pixels of where they stand, its pen colour and render hints, and the
// size of the pixels.
struct TLabelPixelsKey {
    QTransform Transform;
    QColor Color;
    QPainter::RenderHints Hints;
    QSize Size;
    bool operator==(const TLabelPixelsKey &) const = default;
};

// The pixels of the small labels of one drawing, kept for the next frame.
// Bounded in memory, shared by all labels of the drawing: the least recently
// drawn go first, among them those of labels deleted since. A label whose
// pixels went draws them anew, so what is kept changes only the time a
// frame takes, never the pixels it shows.
class TLabelPixels {
public:
    explicit TLabelPixels(qint64 maxBytes = 16 << 20);

    // The pixels kept of a label for this key, or a null image.
    QImage Find(quint64 label, const TLabelPixelsKey &key);
    void Insert(quint64 label, const TLabelPixelsKey &key, const QImage &pixels);
    void Remove(quint64 label) { FCache.remove(label); }
    qint64 Bytes() const { return FCache.totalCost(); }
    qint64 MaxBytes() const { return FCache.maxCost(); }

private:
    struct TEntry {
        TLabelPixelsKey Key;
        QImage Pixels;
    };
    QCache<quint64, TEntry> FCache;
};

// The glyphs of an object's text lines, shaped once and drawn again as
// long as the lines, their box, the format and the font stay the same:
// shaping a line costs many times what drawing its glyphs does, and a
// frame draws every label in view. Only raster devices take the glyphs;
// metafiles and other vector devices get the text itself, as they keep it.
//
// A label is drawn as pixels for the painter's scale, pen and position
// within a pixel, and a small one is kept in the drawing's TLabelPixels when
// given: a frame blends them in one pass, where drawing the glyphs blends
// each glyph's coverage on its own, about five times the work. The pixels
// are those the glyphs would have given, less the gamma the raster engine
// gives glyph edges on an opaque device; every label but giant ones is
// drawn so, kept or not, so that labels of one size look alike.
class TTextRunCache {
public:
    TTextRunCache();

    // Draws the lines as TTextLayout::DrawLines does, with the painter's
    // font (the object's, selected before) and pen.
    void Draw(QPainter &painter, const TFont &font, const QStringList &lines, const QRect &rect,
              const TTextFormat &format, TLabelPixels *kept = nullptr);

private:
    struct TLine {
        QPointF Origin; // where the glyph positions are counted from
        QList<QGlyphRun> Runs;
    };

    void Prepare(QPainter &painter, const TFont &font);
    void DrawGlyphs(QPainter &painter) const;
    bool DrawPixels(QPainter &painter, TLabelPixels *kept);
    QRectF GlyphBounds() const;

    bool FValid = false;
    QStringList FLines;
    QRect FRect;
    TTextFormat FFormat;
    QFont FFont;
    int FDpi = 0;
    std::vector<TLine> FShaped;
    QRectF FGlyphBounds; // of the shaped glyphs, inside FRect
    quint64 FLabel;      // names the shaped glyphs' pixels; new at every shaping
};
