/*
 * Tests TCommandIconEngine, which builds QIcon pixmaps either from an SVG file or from a function
 * that draws an image. An SVG's shape is drawn in the palette colour for each mode, while a drawn
 * image keeps its own colours, is scaled to fit the square and centred, and is drawn once per
 * mode. Ink sums alpha to measure how much a pixmap covers, and InkColor finds its dominant
 * colour. TPaletteScope changes the application palette for one theme and restores it afterwards.
 */
#include "CommandIconEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The summed opacity of a picture's pixels.
qint64 Ink(const QPixmap &pixmap)
{
    // Converting to non-premultiplied ARGB32 makes qAlpha read each pixel's real opacity whatever
    // format the pixmap had.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    qint64 sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qAlpha(image.pixel(x, y));
    return sum;
}

class CommandIconEngineTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    QString File;

    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        File = Dir.filePath(QStringLiteral("square-symbolic.svg"));
        QFile file(File);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A 12 x 12 square inset by 2 in a 16 x 16 view, so its ink scales with each requested
        // size.
        file.write("<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                   "<rect x='2' y='2' width='12' height='12' fill='#2e3436'/></svg>");
    }
};

// The colour of a picture's most opaque pixel.
QColor InkColor(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    // Starting from a fully transparent pixel means an empty picture yields black.
    QRgb best = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > qAlpha(best))
                best = image.pixel(x, y);
    return QColor(qRed(best), qGreen(best), qBlue(best));
}

// Sets the application's palette for the life of the object.
class TPaletteScope {
public:
    TPaletteScope(const QColor &window, const QColor &text, const QColor &disabledText)
        : FOld(QGuiApplication::palette())
    {
        QPalette palette = FOld;
        palette.setColor(QPalette::Window, window);
        palette.setColor(QPalette::WindowText, text);
        palette.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
        // A white HighlightedText lets the Selected-mode check below tell the highlight colour
        // apart from both themes' text colours.
        palette.setColor(QPalette::HighlightedText, Qt::white);
        QGuiApplication::setPalette(palette);
    }
    ~TPaletteScope() { QGuiApplication::setPalette(FOld); }

private:
    QPalette FOld;
};

TEST_F(CommandIconEngineTest, ASymbolicPictureIsDrawnInThePalettesTextColourAtEverySize)
{
    const QIcon icon(new TCommandIconEngine(File));
    const struct {
        const char *theme;
        QColor window, text, disabled;
    } themes[] = {{"light", QColor(246, 245, 244), QColor(46, 52, 54), QColor(150, 150, 150)},
                  {"dark", QColor(36, 36, 36), QColor(238, 238, 236), QColor(110, 110, 110)}};
    for (const auto &theme : themes) {
        const TPaletteScope palette(theme.window, theme.text, theme.disabled);
        for (int side : {16, 24, 32, 48}) {
            const QSize size(side, side);
            const QPixmap normal = icon.pixmap(size, QIcon::Normal);
            ASSERT_EQ(normal.size(), size) << theme.theme << side;
            EXPECT_GT(Ink(normal), 0) << theme.theme << side;
            EXPECT_EQ(InkColor(normal), theme.text) << theme.theme << side;
            EXPECT_EQ(InkColor(icon.pixmap(size, QIcon::Disabled)), theme.disabled)
                << theme.theme << side;
            EXPECT_EQ(InkColor(icon.pixmap(size, QIcon::Selected)), QColor(Qt::white))
                << "a highlighted menu item's text colour, " << theme.theme;
            // Disabled mode changes only the colour, so its total opacity must equal the normal
            // pixmap's.
            EXPECT_EQ(Ink(icon.pixmap(size, QIcon::Disabled)), Ink(normal)) << "the same shape";
        }
    }
    EXPECT_EQ(icon.actualSize(QSize(24, 24)), QSize(24, 24));
    // A 32 x 24 request gives 24 x 24: the icon stays square at the smaller side.
    EXPECT_EQ(icon.actualSize(QSize(32, 24)), QSize(24, 24));
}

TEST_F(CommandIconEngineTest, ACopyDrawsTheSameAndAMissingFileDrawsNothing)
{
    QIcon icon(new TCommandIconEngine(File));
    const QIcon copy = icon; // shares; a detached copy clones the engine
    icon.detach();
    EXPECT_EQ(Ink(copy.pixmap(24)), Ink(icon.pixmap(24)));
    const QIcon missing(new TCommandIconEngine(Dir.filePath(QStringLiteral("none.svg"))));
    EXPECT_EQ(Ink(missing.pixmap(24)), 0);
    EXPECT_EQ(Ink(missing.pixmap(QSize(24, 24), QIcon::Disabled)), 0);
}

// The toolbar's hand keeps its own colours (an outlined cursor shows on any
// window), fitted to the size asked for, and faint when off.
TEST_F(CommandIconEngineTest, APictureOfOurOwnKeepsItsColoursAndIsFitted)
{
    int draws = 0;
    const auto draw = [&] {
        ++draws;
        QImage wide(32, 16, QImage::Format_ARGB32_Premultiplied);
        wide.fill(Qt::red);
        return wide;
    };
    QIcon icon(new TCommandIconEngine(std::function<QImage()>(draw)));
    const QImage shown = icon.pixmap(24).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), QSize(24, 24));
    // The 32 x 16 image scales to 24 x 12 and sits on rows 6 to 17, so row 1 is empty and (12, 12)
    // is solid red.
    EXPECT_EQ(qAlpha(shown.pixel(12, 1)), 0) << "a wide picture is centred, not stretched";
    EXPECT_EQ(shown.pixel(12, 12), QColor(Qt::red).rgba());
    // 24 x 12 fully opaque pixels at alpha 255 sum to 73440.
    EXPECT_EQ(Ink(icon.pixmap(24)), 24 * 12 * 255);
    EXPECT_LT(Ink(icon.pixmap(QSize(24, 24), QIcon::Disabled)), Ink(icon.pixmap(24)) / 2);
    // One draw for Normal and one for Disabled; the repeated Normal request was served from the
    // kept image.
    EXPECT_EQ(draws, 2) << "each mode drawn once, then kept";
    icon.pixmap(24);
    EXPECT_EQ(draws, 2);
    const QIcon copy = icon;
    // Detaching clones the engine, so the clone must draw the same ink as the shared copy.
    icon.detach();
    EXPECT_EQ(Ink(icon.pixmap(20)), Ink(copy.pixmap(20)));
}

} // namespace
