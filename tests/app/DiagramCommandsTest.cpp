// varneth-tool resave and dump on a saved wiring drawing: what they write,
// and that a file they cannot read or an output they cannot write is an
// error, never an empty success.

#include "ToolTestSupport.h"

#include "GraphControl.h"

#include <QFile>

namespace {

class DiagramCommandsTest : public ToolFixture {
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        Place(Wiring, Socket);
        Save();
    }
    // The bytes of the saved wiring drawing, or empty when the file cannot be opened.
    QByteArray Saved() const
    {
        QFile file(Beside(".wir"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(DiagramCommandsTest, ResaveWritesTheFileAsTheProgramSavesIt)
{
    const QString out = Dir.path() + QStringLiteral("/again.wir");
    const TToolRun run = RunTool({QStringLiteral("resave"), Beside(".wir"), out});
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    QFile again(out);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    TGraphControl loaded;
    loaded.LoadFromFile(Beside(".wir"));
    // The resaved file must equal, byte for byte, what TGraphControl writes after loading the same
    // drawing.
    EXPECT_EQ(again.readAll(), loaded.SaveToBytes());
}

TEST_F(DiagramCommandsTest, DumpPrintsOneLinePerObject)
{
    const TToolRun run = RunTool({QStringLiteral("dump"), Beside(".wir")});
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    // Dump prints one line per object of the Wiring drawing, so counting newlines counts the
    // objects. The first line opens with a brace.
    EXPECT_EQ(run.Out.count('\n'), Wiring.Objects().Count());
    EXPECT_TRUE(run.Out.startsWith('{'));
}

TEST_F(DiagramCommandsTest, UnreadableInputIsAnErrorAndWritesNothing)
{
    const QString broken = Dir.path() + QStringLiteral("/broken.wir");
    // The first 40 bytes of a saved drawing make a truncated file that cannot be read.
    WriteBytes(broken, Saved().left(40));
    const QString out = Dir.path() + QStringLiteral("/out.wir");
    for (const QString &in : {broken, Dir.path() + QStringLiteral("/missing.wir")}) {
        const TToolRun resave = RunTool({QStringLiteral("resave"), in, out});
        EXPECT_EQ(resave.Status, 1) << in.toStdString();
        EXPECT_FALSE(resave.Err.isEmpty());
        // A failed resave must not leave even a partial output file behind.
        EXPECT_FALSE(QFile::exists(out));
        const TToolRun dump = RunTool({QStringLiteral("dump"), in});
        EXPECT_EQ(dump.Status, 1) << in.toStdString();
        EXPECT_TRUE(dump.Out.isEmpty());
    }
}

TEST_F(DiagramCommandsTest, DumpToAFullDiskIsAnError)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    QProcess tool;
    // Every write to /dev/full fails for lack of space, so dump cannot write its standard output
    // and must exit with 1 and report it.
    tool.setStandardOutputFile(QStringLiteral("/dev/full"));
    tool.start(QStringLiteral(VARNETH_TOOL), {QStringLiteral("dump"), Beside(".wir")});
    // A limit of two minutes, given in milliseconds.
    ASSERT_TRUE(tool.waitForFinished(120000));
    EXPECT_EQ(tool.exitCode(), 1);
    EXPECT_TRUE(tool.readAllStandardError().contains("cannot write"));
}

} // namespace
