// A scheme open in one program is kept from a second; a save notices files
// another program changed; a save on a full disk replaces none of the three
// files; a settings file that is no plain file is refused with the reason.

#include "QStringPrinter.h"
#include "WorkspaceTestSupport.h"

#include "DesignProject.h"
#include "GraphControl.h"
#include "HostileFiles.h"
#include "RectangularNode.h"
#include "ScopedFileSizeLimit.h"

#include <QPlainTextEdit>
#include <QSysInfo>
#include <QTest>

namespace {

// Each test starts from a closed project on disk; Project is its settings file, and the tests
// compare that file and its .wir and .gua files byte by byte.
class SchemeSafetyTest : public WorkspaceTest {
protected:
    // The symbol library is written before Start() constructs the window, and MakeProject creates,
    // closes and clears the dialog log, so every test begins with nothing open and no messages.
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        WriteFourSymbolLibrary(App, Qt::white);
        Start();
        Project = MakeProject(QStringLiteral("安全"));
    }
    // Changing a page-0 field marks the project modified, so a save has something to write.
    void Edit() { Window->ProjectPage().EdtCustomerName()->setText(QStringLiteral("改过")); }
    // Index 0 is the settings file, 1 the .wir file and 2 the .gua file; the changes table in the
    // save test indexes into this order.
    QStringList Files() const
    {
        return {Project, ProjectFile(QStringLiteral("安全"), ".wir"),
                ProjectFile(QStringLiteral("安全"), ".gua")};
    }
    // ReadBytes gives an empty array for a file that cannot be opened, so a deleted file also
    // shows up as a difference between two snapshots.
    std::vector<QByteArray> OnDisk() const
    {
        std::vector<QByteArray> bytes;
        for (const QString &file : Files())
            bytes.push_back(ReadBytes(file));
        return bytes;
    }

    QString Project;
};

// The same window may reopen its own scheme without a word, a second TFrmMain with its own dialogs
// is refused with exactly one message, and after CloseProject the second window succeeds.
TEST_F(SchemeSafetyTest, ASecondProgramIsRefusedUntilTheFirstClosesAndAStaleLockIsTakenOver)
{
    Open(Project);
    ASSERT_TRUE(Window->ProjectOpen());
    TScriptedDialogs otherDialogs;
    auto other = std::make_unique<TFrmMain>(App, &otherDialogs);
    EXPECT_FALSE(other->OpenProjectFile(Project));
    EXPECT_FALSE(other->ProjectOpen());
    ASSERT_EQ(otherDialogs.Messages.size(), 1u);
    EXPECT_TRUE(otherDialogs.Messages[0].Text.contains(u"已在另一个 Varneth 中打开"))
        << otherDialogs.Messages[0].Text.toStdString();

    // Cleared first, so the empty check below sees only what the reopen shows.
    Dialogs.Clear();
    Open(Project); // the same window opens its own scheme again
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Texts().join(u" | ").toStdString();
    CloseProject();
    otherDialogs.Clear();
    EXPECT_TRUE(other->OpenProjectFile(Project)) << otherDialogs.Texts().join(u" | ").toStdString();
    // The second window is destroyed before the hand-written lock below, which WriteBytes
    // truncates over whatever lock file is there.
    other.reset();

    // A program that crashed left its lock: no process of that number runs.
    WriteBytes(TDesignProject::LockFileOf(Project),
               "2147480000\nvarneth\n" + QSysInfo::machineHostName().toUtf8() + '\n');
    Dialogs.Clear();
    Open(Project);
    // The lock names this machine's host, so only the process number that no process runs can let
    // the open take it over.
    EXPECT_TRUE(Window->ProjectOpen()) << Dialogs.Texts().join(u" | ").toStdString();
}

TEST_F(SchemeSafetyTest, ASaveAsksBeforeOverwritingFilesChangedOnDisk)
{
    // One outside change to the settings file and one to the .wir file, which is an empty graph
    // with a trailing zero byte, so its bytes differ from anything the window wrote.
    const std::pair<int, QByteArray> changes[] = {
        {0, "[customer]\r\nProjectName=安全\r\nCustomerName=别人\r\n"},
        {1, TGraphControl().SaveToBytes() + QByteArray(1, '\0')},
    };
    for (const auto &[index, bytes] : changes) {
        Open(Project);
        Edit();
        // The wait keeps the outside write from sharing a change time with the open, which a
        // coarse file clock could otherwise give.
        QTest::qWait(5); // a later change time
        WriteBytes(Files()[index], bytes);
        Dialogs.Clear();
        // The single question is answered No: the save returns false, the outside bytes stay, the
        // message names the changed file and the project is still modified.
        Dialogs.Answers.push_back(IUserDialogs::No);
        EXPECT_FALSE(Window->actFileSaveExecute());
        ASSERT_EQ(Dialogs.Messages.size(), 1u);
        EXPECT_TRUE(Dialogs.Messages[0].Text.contains(Files()[index]));
        EXPECT_EQ(ReadBytes(Files()[index]), bytes) << "kept when the designer says no";
        EXPECT_TRUE(Window->Modified());

        Dialogs.Clear();
        // Yes writes over the outside change; the further save below must ask nothing, because the
        // files now on disk are the window's own.
        Dialogs.Answers.push_back(IUserDialogs::Yes);
        EXPECT_TRUE(Window->actFileSaveExecute());
        EXPECT_NE(ReadBytes(Files()[index]), bytes);
        Dialogs.Clear();
        Edit();
        // Edit() would set the same text again, so a different text is typed to be sure there is
        // an unsaved change to save.
        Window->ProjectPage().EdtCustomerName()->setText(QStringLiteral("再改"));
        EXPECT_TRUE(Window->actFileSaveExecute()) << "no question for its own files";
        EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Texts().join(u" | ").toStdString();
        // Closing lets the next pass of the loop open the project afresh.
        CloseProject();
    }
}

TEST_F(SchemeSafetyTest, ASaveOnAFullDiskReplacesNoneOfTheThreeFiles)
{
    Open(Project);
    Edit();
    // Fifty labelled nodes make the drawing far larger than the settings file, so a limit just
    // above the settings size stops the drawing's write.
    for (int i = 0; i < 50; ++i)
        Window->gcWiring()
            ->InsertNode(TRect(i * 10, 0, i * 10 + 100, 40), &TTextNode::Class)
            ->SetText(QStringLiteral("照明回路"));
    const std::vector<QByteArray> before = OnDisk();
    {
        // Room for the settings, not for the drawing.
        const TScopedFileSizeLimit fullDisk(before[0].size() + 100);
        EXPECT_FALSE(Window->actFileSaveExecute());
    }
    // All three files are compared together, so new settings written beside drawings that failed
    // would show.
    EXPECT_EQ(OnDisk(), before) << "the settings are not new beside old drawings";
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_TRUE(Dialogs.Messages[0].Text.contains(u"超出了文件大小的上限"))
        << Dialogs.Messages[0].Text.toStdString();
    EXPECT_TRUE(Window->Modified());
    // The limit ends with its scope, and the same unsaved changes now save.
    EXPECT_TRUE(Window->actFileSaveExecute()) << "room again: saved";
}

TEST_F(SchemeSafetyTest, ASettingsFileThatIsNoPlainFileIsRefusedWithTheReason)
{
    // Each kind gets its own folder named after its number, such as 坏0, and a settings path where
    // HostileFiles plants that kind of entry.
    for (const HostileFiles::TKind kind : HostileFiles::AllKinds) {
        const QString name = QStringLiteral("坏") + QString::number(int(kind));
        const QString folder = App + QStringLiteral("projects/") + name;
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString settings = folder + u'/' + name + QStringLiteral(".ini");
        ASSERT_TRUE(HostileFiles::Plant(kind, settings));
        Dialogs.Clear();
        // Opening must fail with one message that names the path and gives one of the two reasons.
        EXPECT_FALSE(Window->OpenProjectFile(settings));
        EXPECT_FALSE(Window->ProjectOpen());
        ASSERT_EQ(Dialogs.Messages.size(), 1u) << HostileFiles::Name(kind);
        EXPECT_TRUE(Dialogs.Messages[0].Text.contains(settings));
        EXPECT_TRUE(Dialogs.Messages[0].Text.contains(u"不是普通文件") ||
                    Dialogs.Messages[0].Text.contains(u"是文件夹"))
            << Dialogs.Messages[0].Text.toStdString();
    }
}

} // namespace
