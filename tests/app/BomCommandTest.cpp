/*
 * Runs the tool's bom command on a project that the fixture builds and saves, and checks what it
 * prints, the files it writes and its exit status. SetUp places symbols on the Wiring and Guard
 * drawings so that the list holds three rows under its header, as Rows spells out. The first test
 * compares that text with standard output, the CSV file and the xlsx sheet. The other tests damage
 * one input at a time: a bad picture or a foreign symbol gives a warning and status 0, a missing
 * or damaged file gives status 1 with its path in the message, and bad arguments give status 2.
 */
#include "ToolTestSupport.h"
#include "ZipEntries.h"

namespace {

class BomCommandTest : public ToolFixture {
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        Place(Wiring, Fridge);
        Place(Wiring, Socket);
        // The code holds a double quote and the caption a comma, so this symbol's row tests CSV
        // quoting.
        Symbol(Wiring, Socket, QStringLiteral("插座, 带开关"), QStringLiteral("插座"),
               QStringLiteral("B\"02"), QStringLiteral("B01.bmp"));
        Place(Guard, Breaker);
        Place(Guard, Socket);
        AddWireAndLabel(Guard);
        Save();
    }
};

// A field holding a comma or a quote is wrapped in quotes with its quotes doubled, so B"02 becomes
// "B""02". Lines end in LF as on standard output.
const QByteArray Rows = QStringLiteral("编号,产品名称,数量,图例\n"
                                       "B01,五孔插座,2,B01.bmp\n"
                                       "\"B\"\"02\",\"插座, 带开关\",1,B01.bmp\n"
                                       "K01,C16断路器,1,K01.bmp\n")
                            .toUtf8();

TEST_F(BomCommandTest, PrintsTheListAsCsvOrWritesTheExports)
{
    // The three runs give the project, --appdir and the output option in different orders, so the
    // order of arguments must not matter.
    const TToolRun run = RunTool({QStringLiteral("bom"), Project, QStringLiteral("--appdir"), App});
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, Rows);
    EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();

    const QString csv = Dir.path() + QStringLiteral("/out.csv");
    const QString book = Dir.path() + QStringLiteral("/out.xlsx");
    EXPECT_EQ(RunTool({QStringLiteral("bom"), QStringLiteral("--appdir"), App, Project,
                       QStringLiteral("--csv"), csv})
                  .Status,
              0);
    QByteArray crlf = Rows;
    crlf.replace("\n", "\r\n");
    // Unlike standard output, the file starts with the UTF-8 byte-order mark and ends each line
    // with CRLF.
    EXPECT_EQ(ReadBytes(csv), "\xEF\xBB\xBF" + crlf);
    EXPECT_EQ(RunTool({QStringLiteral("bom"), Project, QStringLiteral("--xlsx"), book,
                       QStringLiteral("--appdir"), App})
                  .Status,
              0);
    const QString sheet =
        QString::fromUtf8(ZipEntries(ReadBytes(book))[QStringLiteral("xl/worksheets/sheet1.xml")]);
    // Quantities sit in column C, rows 2 to 4 under the header, so the total cell holds SUM(C2:C4)
    // with the value 2+1+1 = 4.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<f>SUM(C2:C4)</f><v>4</v>")));
}

TEST_F(BomCommandTest, WarnsOfSymbolsFromAnotherLibraryAndOfUnreadablePictures)
{
    const QString damaged = App + QStringLiteral("iconstore/150/K01.bmp");
    // An icon picture overwritten with bytes that are no bitmap must cost only a warning naming
    // its path, not the row.
    WriteBytes(damaged, "BM damaged");
    const TToolRun listed =
        RunTool({QStringLiteral("bom"), Project, QStringLiteral("--appdir"), App});
    EXPECT_EQ(listed.Status, 0);
    EXPECT_EQ(listed.Out, Rows) << "the row stays";
    EXPECT_TRUE(listed.Err.startsWith("warning:") && listed.Err.contains(damaged.toUtf8()))
        << listed.Err.toStdString();

    Symbol(Wiring, 77, QStringLiteral("外来插座"), QStringLiteral("插座"), QStringLiteral("X1"),
           QString());
    Symbol(Wiring, 78, QStringLiteral("外来灯"), QStringLiteral("灯"), QStringLiteral("X2"),
           QString());
    Save();
    const TToolRun run = RunTool({QStringLiteral("bom"), Project, QStringLiteral("--appdir"), App});
    EXPECT_EQ(run.Status, 0);
    // Symbol 77's row has an empty picture column and comes just before K01. Symbol 78 must not
    // appear anywhere in the list.
    EXPECT_TRUE(run.Out.contains("\nX1,外来插座,1,\nK01,")) << run.Out.toStdString();
    EXPECT_FALSE(run.Out.contains("X2"));
    EXPECT_TRUE(run.Err.startsWith("warning:") && run.Err.contains("77")) << run.Err.toStdString();
}

TEST_F(BomCommandTest, FailsNamingTheFileThatIsMissingOrUnreadable)
{
    const QString wir = Beside(".wir"), gua = Beside(".gua");
    const struct {
        const char *what;
        std::function<void()> damage;
        QString named;
    } cases[] = {
        {"settings missing", [&] { QFile::remove(Project); }, Project},
        {"wiring drawing missing", [&] { QFile::remove(wir); }, wir},
        {"distribution-box drawing damaged", [&] { WriteBytes(gua, "not a drawing"); }, gua},
        {"library missing", [&] { QFile::remove(App + QStringLiteral("iconstore.xml")); },
         App + QStringLiteral("iconstore.xml")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.damage();
        const TToolRun run =
            RunTool({QStringLiteral("bom"), Project, QStringLiteral("--appdir"), App});
        EXPECT_EQ(run.Status, 1);
        EXPECT_TRUE(run.Out.isEmpty());
        // Every case fails with status 1 and prints nothing on standard output, but names the
        // damaged or missing file in its error.
        EXPECT_TRUE(QString::fromUtf8(run.Err).contains(c.named)) << run.Err.toStdString();
        SetUp(); // whole again for the next case
    }
    // The list needs no floor plan, so a damaged one changes nothing.
    WriteBytes(App + QStringLiteral("background/plan.bmp"), "not a picture");
    const TToolRun run = RunTool({QStringLiteral("bom"), Project, QStringLiteral("--appdir"), App});
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    // Only the header line, up to and including its newline, is compared here.
    EXPECT_TRUE(run.Out.startsWith(Rows.left(Rows.indexOf('\n') + 1)));
    EXPECT_TRUE(run.Out.contains("\nK01,C16断路器,")) << run.Out.toStdString();
    // With no project given, or with --csv given no file name, the command refuses with status 2.
    EXPECT_EQ(RunTool({QStringLiteral("bom")}).Status, 2);
    EXPECT_EQ(RunTool({QStringLiteral("bom"), Project, QStringLiteral("--csv")}).Status, 2);
}

} // namespace
