/*
 * Runs the tool's report command on a project with a socket on Wiring and a breaker on Guard. The
 * output is chosen by its extension: a whole PDF, or with --page a single page as PNG, EMF, WMF or
 * SVG. The tests check the form of each output, and that the floor plan appears once or, when it
 * is no picture, is left out with a warning. They also check the statuses: 1 for a missing page or
 * drawing, with no file written, and 2 for an unknown extension.
 */
#include "ToolTestSupport.h"

#include <QImage>

namespace {

class ReportCommandTest : public ToolFixture {
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        Place(Wiring, Socket);
        Place(Guard, Breaker);
        Save();
    }
    TToolRun Report(const QString &out, const QStringList &more = {})
    {
        return RunTool(
            QStringList{QStringLiteral("report"), Project, out, QStringLiteral("--appdir"), App} +
            more);
    }
};

TEST_F(ReportCommandTest, WritesTheReportOrOnePageByTheExtension)
{
    const QString pdf = Dir.path() + QStringLiteral("/report.pdf");
    TToolRun run = Report(pdf);
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    const QByteArray bytes = ReadBytes(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The floor plan is the one image object in the PDF with /Width 400.
    EXPECT_EQ(bytes.count("/Width 400"), 1) << "the floor plan of the settings file, once";

    const QString png = Dir.path() + QStringLiteral("/page2.png");
    ASSERT_EQ(Report(png, {QStringLiteral("--page"), QStringLiteral("2")}).Status, 0);
    // Page 2, as a PNG, must be 800 by 1152 pixels.
    EXPECT_EQ(QImage(png).size(), QSize(800, 1152));

    const struct {
        const char *name;
        QByteArray magic;
        int at;
    } vectors[] = {
        {"page.emf", " EMF", 40}, {"page.wmf", "\xD7\xCD\xC6\x9A", 0}, {"page.svg", "<svg", -1}};
    for (const auto &v : vectors) {
        const QString out = Dir.path() + u'/' + QLatin1String(v.name);
        ASSERT_EQ(Report(out, {QStringLiteral("--page"), QStringLiteral("3")}).Status, 0) << v.name;
        const QByteArray file = ReadBytes(out);
        EXPECT_TRUE(v.at < 0 ? file.contains(v.magic) : file.mid(v.at, v.magic.size()) == v.magic)
            << v.name;
    }
    // Page 3's SVG carries the title 配电箱线路图 as text.
    EXPECT_TRUE(ReadBytes(Dir.path() + QStringLiteral("/page.svg")).contains("配电箱线路图"));
}

// As the window does: the report is made without a floor plan that is not a
// picture, and the designer is warned.
TEST_F(ReportCommandTest, AFloorPlanThatIsNoPictureIsLeftOutWithAWarning)
{
    const QString plan = App + QStringLiteral("background/plan.bmp");
    // Bytes that are not an image and an empty file both count as no picture.
    for (const QByteArray &content : {QByteArray("not a picture"), QByteArray()}) {
        WriteBytes(plan, content);
        const QString pdf = Dir.path() + QStringLiteral("/report.pdf");
        const TToolRun run = Report(pdf);
        ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains("warning")) << run.Err.toStdString();
        EXPECT_TRUE(QString::fromUtf8(run.Err).contains(QStringLiteral("plan.bmp")))
            << run.Err.toStdString();
        EXPECT_EQ(ReadBytes(pdf).count("/Width 400"), 0) << "no floor plan";
    }
}

TEST_F(ReportCommandTest, FailsOnMissingFilesPagesAndUnknownExtensions)
{
    const QString png = Dir.path() + QStringLiteral("/page.png");
    // A page number the report does not have fails with status 1 and writes no file.
    TToolRun run = Report(png, {QStringLiteral("--page"), QStringLiteral("4")});
    EXPECT_EQ(run.Status, 1);
    EXPECT_FALSE(QFile::exists(png));
    // An extension the command does not know is a usage error, with status 2.
    EXPECT_EQ(Report(Dir.path() + QStringLiteral("/page.doc")).Status, 2);
    QFile::remove(Beside(".gua"));
    run = Report(png);
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(QString::fromUtf8(run.Err).contains(Beside(".gua"))) << run.Err.toStdString();
    EXPECT_FALSE(QFile::exists(png));
}

} // namespace
