// Labels drawn from glyphs shaped once, or from the pixels kept of them, look
// as the text drawn afresh, at every zoom, position and colour, and after the
// text or font changes; and exactly the same whether their pixels were kept,
// dropped for others or never kept at all.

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

void ExpectAsFresh(TTextRunCache &cache, TLabelPixels &kept, const TFont &font, const TLabel &label,
                   TShift shift, const std::string &what, qreal density = 1)
{
    const QImage cached = Draw(
        font, label, shift,
        [&](QPainter &p, const QRect &r) {
            cache.Draw(p, font, label.Lines, r, label.Format, &kept);
        },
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
    TLabelPixels kept;
    for (int round = 0; round < 2; ++round)
        for (const TLabel &label : labels)
            for (const TShift shift : shifts)
                ExpectAsFresh(cache, kept, font, label, shift,
                              std::string(label.What) + " round " + std::to_string(round) + " at " +
                                  std::to_string(shift.x()) + "," + std::to_string(shift.y()));
    // A new colour draws again, and so does a new font; a slanted face's
    // glyphs reach past their advances and are kept whole.
    const TLabel code = labels[0];
    ExpectAsFresh(cache, kept, font, code, {}, "blue");
    font.SetColor(clRed);
    ExpectAsFresh(cache, kept, font, code, {}, "red");
    font.SetSize(20);
    ExpectAsFresh(cache, kept, font, code, {}, "larger");
    font.SetStyle(fsItalic);
    ExpectAsFresh(cache, kept, font, code, {}, "italic");
    // On a screen of twice the density the label is as sharp as its glyphs.
    ExpectAsFresh(cache, kept, font, code, {}, "double density", 2);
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

// A label drawn through a cache, with pixels kept of an earlier paint at
// another position, colour or zoom, draws the very pixels a cache that keeps
// nothing draws afresh: kept pixels are found only for what they were drawn
// for. Edge pixels differ from glyphs drawn directly, so nothing but an exact
// match shows that a kept picture was not taken for another paint.
TEST(TextRunCacheTest, KeptPixelsAreExactlyThoseDrawnAnew)
{
    TFont font;
    font.SetName(QStringLiteral("新宋体"));
    font.SetSize(10);
    font.SetStyle(fsBold);
    TTextFormat centred;
    centred.Alignment = taCenter;
    const TLabel labels[] = {
        {"code", {QStringLiteral("B01")}, centred, 1},
        {"odd zoom", {QStringLiteral("客厅插座")}, TTextFormat(), 1.37},
        {"two lines", {QStringLiteral("客厅"), QStringLiteral("WL2 C20")}, TTextFormat(), 1},
    };
    const TShift shifts[] = {{0, 0}, {7, 3}, {0.5, 0.25}, {0.25, 0}};
    const TColor colours[] = {clBlue, clRed};
    TTextRunCache cache;
    TLabelPixels kept;
    for (const TLabel &label : labels)
        for (const TShift shift : shifts)
            for (const TColor colour : colours) {
                font.SetColor(colour);
                const auto draw = [&](TTextRunCache &through, TLabelPixels *store) {
                    return Draw(font, label, shift, [&](QPainter &p, const QRect &r) {
                        through.Draw(p, font, label.Lines, r, label.Format, store);
                    });
                };
                TTextRunCache anew;
                const QImage expected = draw(anew, nullptr);
                const std::string what =
                    std::string(label.What) + " at " + std::to_string(shift.x()) + "," +
                    std::to_string(shift.y()) + " in " + std::to_string(colour);
                EXPECT_TRUE(draw(cache, &kept) == expected) << what << ", first paint";
                EXPECT_TRUE(draw(cache, &kept) == expected) << what << ", kept pixels";
            }
    EXPECT_GT(kept.Bytes(), 0);
}

// Pixels dropped for other labels, or never kept for want of room, are drawn
// again as they were.
TEST(TextRunCacheTest, LabelsDrawTheSameAfterTheirPixelsWereDropped)
{
    TFont font;
    font.SetName(QStringLiteral("新宋体"));
    font.SetSize(10);
    font.SetColor(clBlue);
    const TLabel first{"first", {QStringLiteral("B01")}, TTextFormat(), 1};
    const TLabel second{"second", {QStringLiteral("B02")}, TTextFormat(), 1};
    const auto draw = [&](TTextRunCache &cache, const TLabel &label, TLabelPixels &kept) {
        return Draw(font, label, {}, [&](QPainter &p, const QRect &r) {
            cache.Draw(p, font, label.Lines, r, label.Format, &kept);
        });
    };

    // Room for one label's pixels only: each label drawn drops the other's.
    TLabelPixels measure;
    TTextRunCache probe;
    draw(probe, first, measure);
    ASSERT_GT(measure.Bytes(), 0);
    TLabelPixels kept(measure.Bytes());
    TTextRunCache firstCache, secondCache;
    const QImage before = draw(firstCache, first, kept);
    EXPECT_EQ(kept.Bytes(), measure.Bytes());
    const QImage other = draw(secondCache, second, kept);
    EXPECT_EQ(kept.Bytes(), measure.Bytes());
    EXPECT_TRUE(draw(firstCache, first, kept) == before) << "drawn again after being dropped";
    EXPECT_TRUE(draw(secondCache, second, kept) == other) << "drawn again after being dropped";

    TLabelPixels none(0);
    TTextRunCache uncached;
    EXPECT_TRUE(draw(uncached, first, none) == before) << "never kept";
    EXPECT_TRUE(draw(uncached, first, none) == before) << "never kept, drawn again";
    EXPECT_EQ(none.Bytes(), 0);
}

// The store keeps within its budget, giving up the least recently drawn.
TEST(LabelPixelsTest, KeepsTheMostRecentlyDrawnWithinItsBudget)
{
    QImage pixels(10, 10, QImage::Format_ARGB32_Premultiplied); // 400 bytes
    pixels.fill(Qt::black);
    const TLabelPixelsKey key{QTransform(), Qt::black, {}, pixels.size()};
    TLabelPixels kept(1000); // room for two
    kept.Insert(1, key, pixels);
    kept.Insert(2, key, pixels);
    EXPECT_FALSE(kept.Find(1, key).isNull()); // now drawn after 2
    kept.Insert(3, key, pixels);
    EXPECT_FALSE(kept.Find(1, key).isNull());
    EXPECT_TRUE(kept.Find(2, key).isNull());
    EXPECT_FALSE(kept.Find(3, key).isNull());
    EXPECT_EQ(kept.Bytes(), 800);

    // Drawn for another paint: not found, and not dropped either.
    TLabelPixelsKey moved = key;
    moved.Transform = QTransform::fromTranslate(0.5, 0);
    EXPECT_TRUE(kept.Find(1, moved).isNull());
    EXPECT_FALSE(kept.Find(1, key).isNull());

    // Larger than the whole budget: not kept, and nothing else given up.
    const QImage large(20, 20, QImage::Format_ARGB32_Premultiplied);
    kept.Insert(4, {QTransform(), Qt::black, {}, large.size()}, large);
    EXPECT_TRUE(kept.Find(4, {QTransform(), Qt::black, {}, large.size()}).isNull());
    EXPECT_FALSE(kept.Find(1, key).isNull());
    EXPECT_FALSE(kept.Find(3, key).isNull());

    kept.Remove(1);
    EXPECT_TRUE(kept.Find(1, key).isNull());
    EXPECT_EQ(kept.Bytes(), 400);
}

} // namespace

namespace {

// Labels of one font look alike whatever their size: a label too large to
// keep is blended the way kept pixels are, not with the glyph edges' gamma of
// text drawn straight onto the page (which made some labels of a drawing
// darker than others of the same size).
TEST(TextRunCacheTest, LabelsLookAlikeWhetherTheirPixelsAreKeptOrTooLargeToKeep)
{
    TFont font;
    font.SetName(QStringLiteral("新宋体"));
    font.SetSize(10);
    constexpr double Zoom = 2;
    const auto draw = [&](const QStringList &lines) {
        QImage image(1500, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(Zoom, Zoom);
        GraphCanvas::SelectFont(painter, font);
        TTextRunCache cache;
        TLabelPixels kept;
        cache.Draw(painter, font, lines, QRect(5, 5, 700, 60), TTextFormat(), &kept);
        painter.end();
        // The first line only, "WL1" in every label, above the second line.
        return image.copy(0, 0, 150, int((5 + 13) * Zoom) - 1);
    };
    const QImage small = draw({QStringLiteral("WL1"), QStringLiteral("C16")});
    const struct {
        const char *what;
        QStringList lines;
    } larger[] = {
        {"larger, kept", {QStringLiteral("WL1"), QStringLiteral("照明回路一")}},
        {"too large to keep", {QStringLiteral("WL1"), QString(50, QChar(u'一'))}},
    };
    for (const auto &label : larger)
        EXPECT_TRUE(draw(label.lines) == small) << label.what;
}

} // namespace
