// Pictures inside the diagram stream: the four picture classes, each
// carried in its own file form through a node's "G.Background.Data", and
// the picture holder's loading by file extension.

#include "StreamTestSupport.h"

#include "BitmapCodec.h"
#include "GraphPicture.h"
#include "JpegCodec.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace StreamTest;

namespace {

// Pixels that differ from each other, so that a copy that moves or drops
// pixels shows.
QImage DistinctPixels(int width, int height)
{
    // Every channel stays within 0 to 255 for the sizes used here, at most 5 by 3: pixel (4, 2) is
    // (160, 120, 158).
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 40, y * 60, 200 - x * 10 - y));
    return image;
}

QByteArray SmallBmp()
{
    // Three by two pixels, the width and height the TBitmap row of Forms expects back.
    return BitmapCodec::Encode24(DistinctPixels(3, 2));
}

QByteArray SmallJpeg()
{
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(qRgb(30, 120, 200));
    return JpegCodec::Encode(image, 90);
}

QByteArray SmallIco()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(qRgba(200, 10, 10, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Written through Qt's image writer for the "ico" format; if that writer fails the bytes come
    // back empty, and SetUp stops the test with its own message.
    QImageWriter writer(&buffer, "ico");
    if (!writer.write(image))
        return QByteArray();
    return bytes;
}

// An enhanced metafile of two records: a header for a 100 x 50 pixel
// picture and the end record.
QByteArray MinimalEmf()
{
    Bytes header;
    header.Int32(1).Int32(88);                           // EMR_HEADER, record size
    header.Int32(0).Int32(0).Int32(99).Int32(49);        // bounds in device units
    header.Int32(0).Int32(0).Int32(2646).Int32(1323);    // frame in 0.01 mm (96 dpi)
    header.Raw({0x20, 0x45, 0x4D, 0x46});                // " EMF"
    header.Int32(0x10000).Int32(88 + 20).Int32(2);       // version, file size, records
    header.Raw({0x01, 0x00, 0x00, 0x00});                // handles, reserved
    header.Int32(0).Int32(0).Int32(0);                   // description, palette entries
    header.Int32(1024).Int32(768).Int32(271).Int32(203); // device pixels, millimetres
    Bytes eof;
    eof.Int32(14).Int32(20).Int32(0).Int32(16).Int32(20); // EMR_EOF
    // The header's 88 bytes and the end record's 20 make the file size of 108 written in the
    // header, over the two records it counts.
    return header.Data() + eof.Data();
}

// One row per picture class. Width and Height are what the picture reports after it has been read
// back.
struct PictureForm {
    const char *ClassName;
    TPicture::Format Format;
    std::function<QByteArray()> Make;
    // The framing after the class name: a length of its own or none.
    std::function<QByteArray(const QByteArray &)> Frame;
    int Width, Height;
};

// Lets a failing parameterised test print the class name instead of the row's raw bytes.
void PrintTo(const PictureForm &f, std::ostream *os)
{
    *os << f.ClassName;
}

// A 32-bit length ahead of the bytes: a 10-byte picture becomes 14 bytes.
QByteArray WithLength(const QByteArray &bytes)
{
    return Bytes().Int32(bytes.size()).Raw(bytes);
}

// The icon's bytes follow its class name with no length of their own.
const PictureForm Forms[] = {
    {"TBitmap", TPicture::Bitmap, SmallBmp, WithLength, 3, 2},
    {"TJPEGImage", TPicture::Jpeg, SmallJpeg, WithLength, 16, 8},
    {"TIcon", TPicture::Icon, SmallIco, [](const QByteArray &b) { return b; }, 16, 16},
    // The metafile's length counts its own four bytes.
    {"TMetafile", TPicture::Metafile, MinimalEmf,
     [](const QByteArray &b) { return Bytes().Int32(b.size() + 4).Raw(b).Data(); }, 100, 50},
};

// A TIconNode record given ID 10 and the rectangle 0, 0, 40, 40, as the node built in
// NodeWritesThePictureInItsOwnForm is. Its background data comes first, and any further properties
// follow it.
QByteArray PictureRecord(const QByteArray &payload, const QByteArray &after = {})
{
    return Bytes().NodeRecord("TIconNode", 10, 0, 0, 40, 40, {},
                              Bytes().Prop("G.Background.Data").Binary(payload).Raw(after));
}

class StreamPictureTest : public ::testing::TestWithParam<PictureForm> {
protected:
    void SetUp() override
    {
        // bytes is the bare picture. payload is what the stream carries: the class name as a short
        // string, then the bytes in the form's framing.
        bytes = GetParam().Make();
        ASSERT_FALSE(bytes.isEmpty()) << "could not make the picture";
        payload = Bytes().Short(GetParam().ClassName).Raw(GetParam().Frame(bytes));
    }
    QByteArray bytes;
    QByteArray payload;
};

// The class name comes from the format passed to LoadFromData. The whole record is compared as
// hex, so a mismatch shows at which byte the framing differs.
TEST_P(StreamPictureTest, NodeWritesThePictureInItsOwnForm)
{
    TGraphControl graph;
    TGraphNode *node = graph.InsertNode(TRect(0, 0, 40, 40), &TIconNode::Class);
    node->SetID(10);
    node->Background().LoadFromData(GetParam().Format, bytes);
    EXPECT_EQ(node->Background().GraphicClassName().toStdString(), GetParam().ClassName);
    EXPECT_EQ(Hex(RecordOf(graph, node)), Hex(PictureRecord(payload)));
}

// A block of one record. The picture keeps only the bare bytes, without class name or framing, and
// writing the node again gives back the record it was read from.
TEST_P(StreamPictureTest, ReadingGivesTheSameBytesBack)
{
    TGraphControl graph;
    ReadBlock(graph, Bytes().Int32(1).Raw(PictureRecord(payload)));
    ASSERT_EQ(graph.Objects().Count(), 1);
    auto *node = static_cast<TGraphNode *>(graph.Objects()[0]);
    const TPicture &picture = node->Background();
    EXPECT_EQ(picture.GraphicClassName().toStdString(), GetParam().ClassName);
    EXPECT_EQ(picture.GetFormat(), GetParam().Format);
    EXPECT_EQ(Hex(picture.Data()), Hex(bytes));
    EXPECT_FALSE(picture.Empty());
    EXPECT_EQ(picture.Width(), GetParam().Width);
    EXPECT_EQ(picture.Height(), GetParam().Height);
    EXPECT_EQ(Hex(RecordOf(graph, node)), Hex(PictureRecord(payload)));
}

// The same bytes are saved under each extension, upper and lower case included, and the extension
// alone decides the class.
TEST_P(StreamPictureTest, LoadFromFileChoosesTheClassByExtension)
{
    static const std::map<TPicture::Format, QStringList> Extensions = {
        {TPicture::Bitmap, {"bmp", "BMP"}},
        {TPicture::Jpeg, {"jpg", "jpeg"}},
        {TPicture::Icon, {"ico"}},
        {TPicture::Metafile, {"emf"}},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString &extension : Extensions.at(GetParam().Format)) {
        const QString path = dir.filePath("picture." + extension);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        TPicture picture;
        picture.LoadFromFile(path);
        EXPECT_EQ(picture.GraphicClassName().toStdString(), GetParam().ClassName)
            << "." << extension.toStdString();
        EXPECT_EQ(Hex(picture.Data()), Hex(bytes));
    }
}

// The class name becomes the test's name, e.g.
// Forms/StreamPictureTest.ReadingGivesTheSameBytesBack/TBitmap.
INSTANTIATE_TEST_SUITE_P(Forms, StreamPictureTest, ::testing::ValuesIn(Forms),
                         [](const auto &info) { return std::string(info.param.ClassName); });

// --- Empty and unknown pictures ---

struct EmptyPictureCase {
    const char *Name;
    QByteArray Payload;
    bool HasGraphic;
    // HasGraphic is whether a picture class is left on the node after reading, even one with no
    // data.
    QByteArray WrittenBack; // the payload a save writes, empty for none
};

void PrintTo(const EmptyPictureCase &c, std::ostream *os)
{
    *os << c.Name;
}

class StreamEmptyPictureTest : public ::testing::TestWithParam<EmptyPictureCase> {};

// The degree after the picture shows that reading went on behind it.
TEST_P(StreamEmptyPictureTest, ReadsWithoutErrorAndLeavesNothingToDraw)
{
    const EmptyPictureCase &c = GetParam();
    TGraphControl graph;
    const QByteArray degree = Bytes().Prop("G.Degree").Int8(90);
    ASSERT_NO_THROW(ReadBlock(graph, Bytes().Int32(1).Raw(PictureRecord(c.Payload, degree))));
    ASSERT_EQ(graph.Objects().Count(), 1);
    auto *node = static_cast<TGraphNode *>(graph.Objects()[0]);
    EXPECT_EQ(node->Degree(), 90);
    EXPECT_EQ(node->Background().HasGraphic(), c.HasGraphic);
    EXPECT_TRUE(node->Background().Empty());
    // A known class is written back even when empty. An unknown or nameless one leaves no
    // background property at all, only the degree.
    const QByteArray expected =
        c.HasGraphic ? PictureRecord(c.WrittenBack, degree)
                     : Bytes().NodeRecord("TIconNode", 10, 0, 0, 40, 40, {}, degree).Data();
    EXPECT_EQ(Hex(RecordOf(graph, node)), Hex(expected));
}

// The unknown class carries three bytes that must be skipped for the degree to be read. The empty
// class name is a single zero byte. Both metafile cases are written back with the length 4.
INSTANTIATE_TEST_SUITE_P(
    Pictures, StreamEmptyPictureTest,
    ::testing::Values(
        EmptyPictureCase{"UnknownClass", Bytes().Short("TPngImage").Int32(3).Raw("PNG"), false, {}},
        EmptyPictureCase{"EmptyClassName", Bytes().Raw({0x00}), false, {}},
        EmptyPictureCase{"EmptyBitmap", Bytes().Short("TBitmap").Int32(0), true,
                         Bytes().Short("TBitmap").Int32(0)},
        EmptyPictureCase{"EmptyMetafile", Bytes().Short("TMetafile").Int32(4), true,
                         Bytes().Short("TMetafile").Int32(4)},
        // A length of four or less is an empty metafile, whatever follows.
        EmptyPictureCase{"MetafileLengthBelowFour", Bytes().Short("TMetafile").Int32(0xFFFFFFFF),
                         true, Bytes().Short("TMetafile").Int32(4)}),
    [](const auto &info) { return std::string(info.param.Name); });

// An unknown picture class replaces a picture read earlier in the block.
TEST(StreamPictureReplaceTest, LaterUnknownPictureEmptiesTheNode)
{
    // Two background properties in one record, read in order, so the second decides what the node
    // keeps.
    TGraphControl graph;
    const QByteArray bmp = SmallBmp();
    Bytes record;
    record.Record("TIconNode").BlockHead().Prop("ID").Int8(10);
    record.Prop("G.Background.Data").Binary(Bytes().Short("TBitmap").Int32(bmp.size()).Raw(bmp));
    // The class name alone, with no bytes after it.
    record.Prop("G.Background.Data").Binary(Bytes().Short("TGIFImage"));
    record.BlockEnd();
    ReadBlock(graph, Bytes().Int32(1).Raw(record));
    ASSERT_EQ(graph.Objects().Count(), 1);
    EXPECT_FALSE(static_cast<TGraphNode *>(graph.Objects()[0])->Background().HasGraphic());
}

// --- The picture holder ---

TEST(PictureHolderTest, SetImageKeepsABitmapOfThePixels)
{
    // Pixels given to SetImage are kept as bitmap file bytes, which begin with "BM". Both the
    // decoded bytes and the holder's own image are converted to RGB32 first, so only the pixels
    // are compared and not the image format.
    const QImage pixels = DistinctPixels(5, 3);
    TPicture picture;
    picture.SetImage(pixels);
    EXPECT_EQ(picture.GraphicClassName(), "TBitmap");
    ASSERT_TRUE(picture.Data().startsWith("BM"));
    const QImage decoded =
        BitmapCodec::Decode(picture.Data()).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(decoded, pixels);
    EXPECT_EQ(picture.Image().convertToFormat(QImage::Format_RGB32), pixels);
}

TEST(PictureHolderTest, LoadFromFileRefusesWhatItCannotRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file is closed when the QFile goes out of scope at the end of the lambda, before the
    // path is used.
    const auto write = [&](const char *name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return dir.filePath(name);
    };
    // Three refusals: bitmap bytes under the png extension, text under the bmp extension, and a
    // path that was never written. Each throws and leaves the holder without a graphic.
    for (const QString &path : {write("picture.png", SmallBmp()),
                                write("broken.bmp", "not a bitmap"), dir.filePath("missing.bmp")}) {
        TPicture picture;
        EXPECT_THROW(picture.LoadFromFile(path), EInvalidGraphic) << path.toStdString();
        EXPECT_FALSE(picture.HasGraphic());
    }
}

} // namespace
