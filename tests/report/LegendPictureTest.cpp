#include "LegendPicture.h"

#include <QPainter>
#include <QPicture>
#include <gtest/gtest.h>

namespace {

// A library-sized picture, white but for a one-pixel black cross whose lines
// stand at the given row and column.
QImage Cross(int at)
{
    QImage picture(150, 150, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int i = 0; i < 150; ++i) {
        picture.setPixel(i, at, qRgb(0, 0, 0));
        picture.setPixel(at, i, qRgb(0, 0, 0));
    }
    return picture;
}

int Darkest(const QImage &image)
{
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

// A one-pixel line covers 2/15 of a 20-pixel legend's pixel: about 221 grey
// when averaged. Sampled, most positions of the line were not seen at all.
constexpr int SeenLine = 235;

} // namespace

TEST(LegendPictureTest, AThinLineSurvivesShrinkingWhereverItStands)
{
    // Every phase of the line against the 7.5-pixel steps of the shrinking.
    for (int at = 70; at < 78; ++at) {
        const QImage small = LegendPicture::Shrunk(Cross(at), QSize(20, 20));
        ASSERT_EQ(small.size(), QSize(20, 20));
        EXPECT_LT(Darkest(small), SeenLine) << "line at " << at;
    }
}

TEST(LegendPictureTest, NoPictureGivesAWhiteImageOfTheSize)
{
    const QImage small = LegendPicture::Shrunk(QImage(), QSize(20, 20));
    EXPECT_EQ(small.size(), QSize(20, 20));
    EXPECT_EQ(Darkest(small), 255);
}

TEST(LegendPictureTest, APreviewShowsTheLinesOfAPictureItDrawsSmall)
{
    // The report's preview: page units scaled down to the shown pixels.
    for (int at = 70; at < 78; ++at) {
        QImage page(300, 300, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(0.34, 0.34);
        LegendPicture::Draw(painter, QRect(100, 100, 70, 70), Cross(at));
        painter.end();
        EXPECT_LT(Darkest(page), SeenLine) << "line at " << at;
    }
}

TEST(LegendPictureTest, ARecordingDeviceKeepsThePictureWhole)
{
    // Printers and vector files scale the picture themselves, at their own
    // resolution: they are handed all of its pixels.
    QPicture recording;
    QPainter painter(&recording);
    painter.scale(0.34, 0.34);
    LegendPicture::Draw(painter, QRect(100, 100, 70, 70), Cross(73));
    painter.end();

    QImage replayed(1000, 1000, QImage::Format_RGB32);
    replayed.fill(Qt::white);
    QPainter player(&replayed);
    player.scale(1 / 0.34 * 4, 1 / 0.34 * 4); // 280 pixels for the 70-unit target
    player.drawPicture(0, 0, recording);
    player.end();
    // Whole, the line is drawn at nearly twice its width and black.
    EXPECT_LT(Darkest(replayed), 64);
}
