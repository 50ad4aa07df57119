#pragma once

#include "TextLayout.h"

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QStringList>
#include <QTransform>
#include <vector>

class TFont;

// The glyphs of an object's text lines, shaped once and drawn again as
// long as the lines, their box, the format and the font stay the same:
// shaping a line costs many times what drawing its glyphs does, and a
// frame draws every label in view. Only raster devices take the glyphs;
// metafiles and other vector devices get the text itself, as they keep it.
//
// A small label is also kept as pixels for the painter's scale, pen and
// position within a pixel: a frame blends them in one pass, where drawing
// the glyphs blends each glyph's coverage on its own, about five times the
// work. The pixels are those the glyphs would have given.
class TTextRunCache {
public:
    // Draws the lines as TTextLayout::DrawLines does, with the painter's
    // font (the object's, selected before) and pen.
    void Draw(QPainter &painter, const TFont &font, const QStringList &lines, const QRect &rect,
              const TTextFormat &format);

private:
    struct TLine {
        QPointF Origin; // where the glyph positions are counted from
        QList<QGlyphRun> Runs;
    };

    // What the kept pixels were drawn for: the painter's transform less the
    // whole pixels of where they stand, its pen colour and render hints.
    struct TPixelsKey {
        QTransform Transform;
        QColor Color;
        QPainter::RenderHints Hints;
        bool operator==(const TPixelsKey &) const = default;
    };

    void Prepare(QPainter &painter, const TFont &font);
    void DrawGlyphs(QPainter &painter) const;
    bool DrawPixels(QPainter &painter);
    QRectF GlyphBounds() const;

    bool FValid = false;
    QStringList FLines;
    QRect FRect;
    TTextFormat FFormat;
    QFont FFont;
    int FDpi = 0;
    std::vector<TLine> FShaped;
    QRectF FGlyphBounds; // of the shaped glyphs, inside FRect
    TPixelsKey FPixelsKey;
    QImage FPixels; // null when none are kept
};
