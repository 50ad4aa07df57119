/*
 * Runs the tool's export command on a saved wiring drawing holding one socket, writing a PNG or a
 * PDF according to the output's extension. The tests check that --zoom scales the PNG, and that a
 * zoom out of range or not a number is a usage error with status 2. They also check that text
 * placed in the drawing can be extracted from the PDF as it was typed.
 */
#include "ToolTestSupport.h"

#include "RectangularNode.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

class ExportCommandTest : public ToolFixture {
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        Place(Wiring, Socket);
        Save();
    }
    TToolRun Export(const QString &out, const QStringList &more = {})
    {
        // Extra options follow the drawing and the output path.
        return RunTool(QStringList{QStringLiteral("export"), Beside(".wir"), out} + more);
    }
};

// A PNG can be written at any zoom; the picture keeps its frame.
TEST_F(ExportCommandTest, PngFollowsTheZoom)
{
    const QString png = Dir.path() + QStringLiteral("/drawing.png");
    TToolRun run = Export(png);
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    const QSize plain = QImage(png).size();
    ASSERT_FALSE(plain.isEmpty());
    run = Export(png, {QStringLiteral("--zoom"), QStringLiteral("300")});
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    // At --zoom 300, each side is three times the side of the default export.
    EXPECT_EQ(QImage(png).size(), plain * 3);
}

TEST_F(ExportCommandTest, ZoomOutsideItsRangeIsAUsageError)
{
    const QString png = Dir.path() + QStringLiteral("/drawing.png");
    // 0 and 1001 lie outside the accepted range, and abc is not a number.
    for (const char *zoom : {"0", "1001", "abc"})
        EXPECT_EQ(Export(png, {QStringLiteral("--zoom"), QLatin1String(zoom)}).Status, 2) << zoom;
}

// A drawing's PDF reads back as typed: its Chinese is not turned into the
// compatibility characters a CJK face's glyph names give.
TEST_F(ExportCommandTest, PdfTextReadsBackAsTyped)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    Wiring.InsertNode(TRect(20, 20, 200, 80), &TTextNode::Class)
        ->SetText(QStringLiteral("卫生间 照明回路一 WL1"));
    Save();
    const QString pdf = Dir.path() + QStringLiteral("/drawing.pdf");
    const TToolRun run = Export(pdf);
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    QProcess text;
    // The "-" argument makes pdftotext write the text to its standard output.
    text.start(pdftotext, {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    // Whitespace is removed so that words split by line breaks or spacing in the extracted text
    // still match.
    const QString read = QString::fromUtf8(text.readAllStandardOutput())
                             .remove(QRegularExpression(QStringLiteral("\\s")));
    for (const char16_t *typed : {u"卫生间", u"照明回路一", u"WL1"})
        EXPECT_TRUE(read.contains(QString::fromUtf16(typed))) << read.toStdString();
}

} // namespace
