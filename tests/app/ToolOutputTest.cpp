// Every file the tool writes is written whole or not at all: on a full disk
// or into a missing folder it fails with the reason, and an older file of
// that name stays as it was.

#include "ToolTestSupport.h"

#include <QFile>

namespace {

class ToolOutputTest : public ToolFixture {
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        // Every test starts with one placed part and both drawings saved, so export and resave
        // have a saved .wir to read.
        Place(Wiring, Socket);
        Save();
    }
    // The command line writing to out.
    QStringList Command(const char *kind, const QString &out) const
    {
        const QString command = QLatin1String(kind);
        // export and resave read the saved drawing and write to out. report takes the settings
        // file and the output, then the app folder. Any other command, such as bom, chooses its
        // format from the extension: x.xlsx gives --xlsx and x.csv gives --csv.
        if (command == u"export" || command == u"resave")
            return {command, Beside(".wir"), out};
        if (command == u"report")
            return {command, Project, out, QStringLiteral("--appdir"), App};
        return {command,
                Project,
                QStringLiteral("--appdir"),
                App,
                out.endsWith(u".xlsx") ? QStringLiteral("--xlsx") : QStringLiteral("--csv"),
                out};
    }
};

TEST_F(ToolOutputTest, FailsWithTheReasonAndKeepsTheOldFile)
{
    const struct {
        const char *command;
        const char *file;
    } outputs[] = {{"export", "x.svg"}, {"export", "x.png"}, {"export", "x.emf"},
                   {"export", "x.wmf"}, {"resave", "x.wir"}, {"report", "x.pdf"},
                   {"report", "x.svg"}, {"report", "x.png"}, {"bom", "x.csv"},
                   {"bom", "x.xlsx"}};
    // These 100 bytes are planted before each run, so a truncated or partial write shows up as
    // changed contents.
    const QByteArray old(100, 'o');
    for (const auto &output : outputs) {
        const QString out = Dir.path() + u'/' + QLatin1String(output.file);
        const std::string what = std::string(output.command) + ' ' + output.file;
        WriteBytes(out, old);
        // A 32-byte file size limit makes the tool's write fail as it would on a full disk. The
        // run must exit with 1, leave the old bytes in place and give the reason.
        TToolRun run = RunTool(Command(output.command, out), 32);
        EXPECT_EQ(run.Status, 1) << what << ": " << run.Err.toStdString();
        EXPECT_EQ(ReadBytes(out), old) << what;
        EXPECT_TRUE(QString::fromUtf8(run.Err).contains(u"超出了文件大小的上限")) << what;

        const QString missing = Dir.path() + QStringLiteral("/none/") + QLatin1String(output.file);
        // The missing folder is tested without a size limit, so its reason comes from the path
        // alone.
        run = RunTool(Command(output.command, missing));
        EXPECT_EQ(run.Status, 1) << what << " into a missing folder";
        EXPECT_TRUE(QString::fromUtf8(run.Err).contains(u"不存在")) << run.Err.toStdString();

        // A last run with no limit must succeed and replace the old bytes, which shows the command
        // line itself was valid.
        run = RunTool(Command(output.command, out));
        EXPECT_EQ(run.Status, 0) << what << ": " << run.Err.toStdString();
        EXPECT_NE(ReadBytes(out), old) << what;
    }
}

} // namespace
