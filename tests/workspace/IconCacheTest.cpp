/*
 * Tests TIconCache, which keeps rendered pictures on disk in a folder, keyed by source file and
 * size, and drops an entry when its file changes or the stored entry is damaged.
 * TCommandIconEngine is checked with it: DrawAhead takes a cached picture when one is there and
 * otherwise draws the SVG and stores the result. Each test gets a fresh temporary folder holding
 * square.svg and a cache pointed at a subfolder there.
 */
#include "IconCache.h"
#include "CommandIconEngine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray Square = "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                          "<rect width='16' height='16' fill='#204a87'/></svg>";

QImage Filled(const QSize &size, QRgb colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

class IconCacheTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    QString Svg;
    TIconCache Cache;

    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Svg = Dir.filePath(QStringLiteral("square.svg"));
        WriteSvg(Square);
        Cache = TIconCache(Dir.filePath(QStringLiteral("cache")));
    }

    void WriteSvg(const QByteArray &bytes)
    {
        QFile file(Svg);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
};

} // namespace

TEST_F(IconCacheTest, KeepsAPictureForItsFileAndSizeUntilTheFileChanges)
{
    const QSize size(24, 24);
    // Nothing is read before the first write; afterwards the picture comes back only for the same
    // file and size, and a default-made cache has no folder to read from.
    EXPECT_TRUE(Cache.Read(Svg, size).isNull());
    const QImage picture = Filled(size, qRgba(10, 20, 30, 255));
    Cache.Write(Svg, size, picture);
    EXPECT_EQ(Cache.Read(Svg, size), picture);
    EXPECT_TRUE(Cache.Read(Svg, QSize(48, 48)).isNull());
    EXPECT_TRUE(TIconCache().Read(Svg, size).isNull()) << "a cache without a folder keeps nothing";

    // Appending a comment changes the file's bytes but not what it draws, so the entry is dropped
    // by the file change alone.
    WriteSvg(Square + "\n<!-- changed -->");
    EXPECT_TRUE(Cache.Read(Svg, size).isNull());
}

TEST_F(IconCacheTest, ADamagedEntryIsDrawnAfresh)
{
    const QSize size(24, 24);
    Cache.Write(Svg, size, Filled(size, qRgba(10, 20, 30, 255)));
    const QStringList entries = QDir(Dir.filePath(QStringLiteral("cache"))).entryList(QDir::Files);
    ASSERT_EQ(entries.size(), 1);
    QFile entry(Dir.filePath(QStringLiteral("cache/") + entries.first()));
    ASSERT_TRUE(entry.open(QIODevice::ReadWrite));
    // Cutting the single entry to half its size damages it, and Read must then treat it as missing
    // rather than return a broken image.
    ASSERT_TRUE(entry.resize(entry.size() / 2));
    entry.close();
    EXPECT_TRUE(Cache.Read(Svg, size).isNull());

    // The engine draws the picture again and keeps it whole.
    TCommandIconEngine engine(TCommandIconEngine::SvgFile, Svg);
    engine.DrawAhead(size, Cache);
    const QImage drawn = engine.pixmap(size, QIcon::Normal, QIcon::Off).toImage();
    EXPECT_EQ(drawn.pixelColor(12, 12), QColor(0x20, 0x4a, 0x87));
    EXPECT_EQ(Cache.Read(Svg, size).pixelColor(12, 12), QColor(0x20, 0x4a, 0x87));
}

TEST_F(IconCacheTest, AnEngineShowsWhatTheCacheKeepsWithoutDrawing)
{
    const QSize size(24, 24);
    // Not what the file draws: only a read of the cache gives it.
    Cache.Write(Svg, size, Filled(size, qRgba(200, 0, 0, 255)));
    TCommandIconEngine engine(TCommandIconEngine::SvgFile, Svg);
    // A cached red square differs from the file's own fill, so seeing red proves the engine took
    // the cache's picture.
    engine.DrawAhead(size, Cache);
    EXPECT_EQ(engine.pixmap(size, QIcon::Normal, QIcon::Off).toImage().pixelColor(5, 5),
              QColor(200, 0, 0));
}
