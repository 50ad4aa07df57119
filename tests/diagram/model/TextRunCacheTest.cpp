// Labels drawn from glyphs shaped once, or from the pixels kept of them, look
// as the text drawn afresh, at every zoom, position and colour, and after the
// text or font changes.

#include "TextRunCache.h"
#include "GraphCanvas.h"
#include "GraphFont.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

struct TLabel {
    const char *What;
    QStringList Lines;
    TTextFormat Format;
    double Zoom;
};

// Where a label is drawn: a scroll position of the view, in device pixels.
using TShift = QPointF;

QImage Draw(const TFont &font, const TLabel &label, TShift shift,
            const std::function<void(QPainter &, const QRect &)> &draw, qreal density = 1)
{
    QImage image(QSize(400, 200) * density, QImage::Format_RGB32);
    image.setDevicePixelRatio(density);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(shift);
    painter.scale(label.Zoom, label.Zoom);
    GraphCanvas::SelectFont(painter, font);
    draw(painter, QRect(5, 5, 60, 30));
    return image;
}

// The largest difference of a colour channel between the two pictures. Kept
// pixels are blended in one pass, which leaves out the gamma the raster
// engine gives glyph edges on an opaque device: their edge pixels may differ
// a little, while a glyph misplaced by a pixel, a wrong colour or a missing
// glyph differs by far more.
int LargestDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 255;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

constexpr int EdgeTolerance = 64;

void ExpectAsFresh(TTextRunCache &cache, const TFont &font, const TLabel &label, TShift shift,
                   const std::string &what, qreal density = 1)
{
    const QImage cached = Draw(
        font, label, shift,
        [&](QPainter &p, const QRect &r) { cache.Draw(p, font, label.Lines, r, label.Format); },
        density);
    const QImage fresh = Draw(
        font, label, shift,
        [&](QPainter &p, const QRect &r) {
            TTextLayout::DrawLines(p, font, label.Lines, r, label.Format);
        },
        density);
    EXPECT_LE(LargestDifference(cached, fresh), EdgeTolerance) << what;
}

TEST(TextRunCacheTest, DrawsWhatTheTextDrawsAfresh)
{
    TFont font;
    font.SetName(QStringLiteral("新宋体"));
    font.SetSize(10);
    font.SetStyle(fsBold);
    font.SetColor(clBlue);
    TTextFormat centred;
    centred.Alignment = taCenter;
    TTextFormat right;
    right.Alignment = taRightJustify;
    TTextFormat cut;
    cut.EditControl = true;
    cut.EndEllipsis = true;
    const TLabel labels[] = {
        {"code", {QStringLiteral("B01")}, centred, 1},
        {"zoomed code", {QStringLiteral("K13")}, centred, 4},
        {"two lines", {QStringLiteral("客厅"), QStringLiteral("WL2 C20")}, right, 1},
        {"odd zoom", {QStringLiteral("客厅插座")}, TTextFormat(), 1.37},
        {"cut short", {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")}, cut, 2},
    };
    // Each label is drawn from glyphs shaped for the label before it, then
    // again from what was kept of it: scrolled by whole pixels, scrolled
    // within a pixel, and back where it was.
    const TShift shifts[] = {{0, 0}, {7, 3}, {0.5, 0.25}, {0, 0}};
    TTextRunCache cache;
    for (int round = 0; round < 2; ++round)
        for (const TLabel &label : labels)
            for (const TShift shift : shifts)
                ExpectAsFresh(cache, font, label, shift,
                              std::string(label.What) + " round " + std::to_string(round) + " at " +
                                  std::to_string(shift.x()) + "," + std::to_string(shift.y()));
    // A new colour draws again, and so does a new font; a slanted face's
    // glyphs reach past their advances and are kept whole.
    const TLabel code = labels[0];
    ExpectAsFresh(cache, font, code, {}, "blue");
    font.SetColor(clRed);
    ExpectAsFresh(cache, font, code, {}, "red");
    font.SetSize(20);
    ExpectAsFresh(cache, font, code, {}, "larger");
    font.SetStyle(fsItalic);
    ExpectAsFresh(cache, font, code, {}, "italic");
    // On a screen of twice the density the label is as sharp as its glyphs.
    ExpectAsFresh(cache, font, code, {}, "double density", 2);
}

TEST(TextRunCacheTest, ToleranceStillCatchesAMisplacedOrRecolouredLabel)
{
    TFont font;
    font.SetName(QStringLiteral("新宋体"));
    font.SetSize(10);
    font.SetColor(clBlue);
    const TLabel code{"code", {QStringLiteral("B01")}, TTextFormat(), 1};
    const auto draw = [&](TShift shift) {
        return Draw(font, code, shift, [&](QPainter &p, const QRect &r) {
            TTextLayout::DrawLines(p, font, code.Lines, r, code.Format);
        });
    };
    const QImage blue = draw({});
    EXPECT_GT(LargestDifference(blue, draw({1, 0})), EdgeTolerance);
    font.SetColor(clRed);
    EXPECT_GT(LargestDifference(blue, draw({})), EdgeTolerance);
}

} // namespace
