// Crash recovery: the open project's unsaved drawings and fields kept in
// the recovery folder, offered at the next start with the scheme's name
// and time, restored as unsaved, kept when declined, removed by a save or
// a clean close; and for real: a program killed with SIGKILL in the middle
// of editing, whose work comes back at the next start.

#include "QStringPrinter.h"
#include "WorkspaceTestSupport.h"

#include "GraphControl.h"
#include "HostileFiles.h"
#include "RecoveryStore.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTest>
#include <cstdio>

namespace {

const char *const ChildVariable = "VARNETH_RECOVERY_TEST_CHILD";

// Environment variable that carries the parent's application folder to the child test; when it is
// empty the child test skips itself, so an ordinary run of the suite never reaches the child's
// endless loop.
class RecoveryTest : public WorkspaceTest {
protected:
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        WriteFourSymbolLibrary(App, Qt::white);
        // Using StartHere instead of plain Start gives each window, including one started again
        // after Crash, the same recovery folder, so a restarted window sees what the previous one
        // kept.
        StartHere();
        Project = MakeProject(QStringLiteral("recovery"));
    }
    void StartHere()
    {
        Start();
        Window->SetRecoveryFolder(Folder());
    }
    QString Folder() const { return App + QStringLiteral("recovery"); }
    // Asks a fresh store over the same folder for Project's record file, so the tests check the
    // name the store itself uses rather than a path built here.
    QString Kept() const { return TRecoveryStore(Folder()).FileOf(Project); }
    void Drop(int tag, QPoint at)
    {
        // Page 1 is the wiring page; the tag and the pending flag are set before the drop handler
        // is called directly at the point, with no real drag involved.
        Window->PageControl()->setCurrentIndex(1);
        Window->SetPaletteTag(tag);
        Window->SetDropPending(true);
        Window->gcWiringDragDrop(Window->gcWiring(), at);
    }
    // Edits the open project: a lamp with its switch, and a typed name.
    void Edit()
    {
        Drop(0, QPoint(60, 60));
        Window->ProjectPage().EdtCustomerName()->setText(QStringLiteral("赵六"));
    }
    // A drawing as loading it gives it back (loading renumbers identifiers).
    static QByteArray AsLoaded(const QByteArray &drawing)
    {
        TGraphControl graph;
        graph.LoadFromBytes(drawing);
        return graph.SaveToBytes();
    }
    // A window gone without closing, as a crash leaves it.
    void Crash() { Window.reset(); }

    QString Project;
};

TEST_F(RecoveryTest, WorkKeptBeforeACrashComesBackUnsavedAtTheNextStart)
{
    Open(Project);
    Edit();
    // Keeping is forced here rather than left to the timer, so the test does not depend on the
    // interval.
    ASSERT_TRUE(Window->KeepForRecovery());
    // Captured before the crash and later compared through AsLoaded, since the restored window has
    // loaded it and renumbered its identifiers.
    const QByteArray drawing = Window->gcWiring()->SaveToBytes();
    Crash();
    ASSERT_TRUE(QFileInfo(Kept()).isFile())
        << "never in the project folder: " << Kept().toStdString();
    // The record must lie outside the folder that holds the project.
    EXPECT_FALSE(Kept().startsWith(QFileInfo(Project).absolutePath()));

    StartHere();
    // The answer is queued before the offer, so the scripted dialog answers the single question
    // with Yes; that question must name recovery and carry today's date as yyyy-MM-dd.
    Dialogs.Answers.push_back(IUserDialogs::Yes);
    ASSERT_TRUE(Window->OfferRecovery());
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    const QString question = Dialogs.Messages[0].Text;
    EXPECT_TRUE(question.contains(QStringLiteral("recovery"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    EXPECT_TRUE(Window->ProjectOpen());
    EXPECT_EQ(Window->gcWiring()->SaveToBytes(), AsLoaded(drawing));
    EXPECT_EQ(Window->ProjectPage().EdtCustomerName()->text(), QStringLiteral("赵六"));
    // Restored work counts as unsaved: modified, Save enabled, and the record still on disk.
    EXPECT_TRUE(Window->Modified());
    EXPECT_TRUE(SaveEnabled());
    EXPECT_TRUE(QFileInfo(Kept()).isFile()) << "kept until saved";

    ASSERT_TRUE(Window->actFileSaveExecute());
    EXPECT_FALSE(QFileInfo(Kept()).exists()) << "a save removes it";
    EXPECT_TRUE(LoadsAsDiagram(ProjectFile(QStringLiteral("recovery"), ".wir")));
}

TEST_F(RecoveryTest, AProjectNeverSavedComesBackToo)
{
    ASSERT_TRUE(CreateThroughDialog(
        [&](TFrmCustomer &dialog) { FillDialog(dialog, QStringLiteral("fresh"), Plan()); }));
    // The drawing file of a project created through the dialog is not written until the first
    // save.
    const QString drawingFile = ProjectFile(QStringLiteral("fresh"), ".wir");
    ASSERT_FALSE(QFileInfo::exists(drawingFile)) << "its drawings are not on disk yet";
    Edit();
    ASSERT_TRUE(Window->KeepForRecovery());
    const QByteArray drawing = Window->gcWiring()->SaveToBytes();
    Crash();

    StartHere();
    Dialogs.Answers.push_back(IUserDialogs::Yes);
    ASSERT_TRUE(Window->OfferRecovery()) << Dialogs.Texts().join(u" | ").toStdString();
    EXPECT_EQ(Window->ProjectPath(), ProjectFile(QStringLiteral("fresh")));
    EXPECT_EQ(Window->gcWiring()->SaveToBytes(), AsLoaded(drawing));
    EXPECT_EQ(Window->ProjectPage().EdtCustomerName()->text(), QStringLiteral("赵六"));
    EXPECT_TRUE(Window->Modified());
    // Exactly one message, the recovery question, is expected; no further message about the
    // missing drawing files may appear.
    EXPECT_EQ(Dialogs.Messages.size(), 1u) << Dialogs.Texts().join(u" | ").toStdString();
    ASSERT_TRUE(Window->actFileSaveExecute());
    EXPECT_TRUE(LoadsAsDiagram(drawingFile));
}

TEST_F(RecoveryTest, DeclinedRecoveriesStayUntilTheNextSaveAndACleanCloseRemovesThem)
{
    Open(Project);
    Edit();
    ASSERT_TRUE(Window->KeepForRecovery());
    Crash();

    StartHere();
    // Answering No returns false, opens nothing and leaves the record in place for a later start.
    Dialogs.Answers.push_back(IUserDialogs::No);
    EXPECT_FALSE(Window->OfferRecovery());
    EXPECT_FALSE(Window->ProjectOpen());
    EXPECT_TRUE(QFileInfo(Kept()).isFile()) << "declining keeps it";

    // A clean close of that project, without saving, removes it.
    Open(Project);
    Edit();
    ASSERT_TRUE(Window->KeepForRecovery());
    // Closing the project without saving still removes its record, so the following offer finds
    // nothing and shows no message.
    CloseProject(IUserDialogs::No); // not saved
    EXPECT_FALSE(QFileInfo(Kept()).exists());
    // Cleared so that the empty-messages check covers only the second offer.
    Dialogs.Clear();
    EXPECT_FALSE(Window->OfferRecovery());
    EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(RecoveryTest, OnlyUnsavedWorkIsKeptAndAProjectGoneIsTold)
{
    // With a 20 ms interval the timer runs several times during the 100 ms wait, yet writes
    // nothing while the project has no unsaved change.
    Window->SetRecoveryInterval(20);
    Open(Project);
    QTest::qWait(100);
    EXPECT_FALSE(QFileInfo(Kept()).exists()) << "nothing unsaved";
    Edit();
    // Up to 5 seconds for the timer to write the record after the edit.
    EXPECT_TRUE(QTest::qWaitFor([this] { return QFileInfo(Kept()).isFile(); }, 5000))
        << "kept by the timer";
    Crash();

    // The project file is removed before the restart, so a restore finds its project gone.
    QFile::remove(Project);
    StartHere();
    // Yes accepts the restore; the second message names the missing project path, and No declines
    // saving it elsewhere, which leaves nothing open and the record kept.
    Dialogs.Answers = {IUserDialogs::Yes, IUserDialogs::No}; // not saved elsewhere
    EXPECT_FALSE(Window->OfferRecovery());
    ASSERT_EQ(Dialogs.Messages.size(), 2u);
    EXPECT_TRUE(Dialogs.Messages[1].Text.contains(Project))
        << Dialogs.Messages[1].Text.toStdString();
    EXPECT_FALSE(Window->ProjectOpen());
    EXPECT_TRUE(QFileInfo(Kept()).isFile());
}

TEST_F(RecoveryTest, ALinkOrFifoUnderARecordsNameIsNeverWrittenThroughNorRead)
{
    // Plants a link to victim under the record's own name, plus a FIFO and a link with the record
    // suffix; keeping must replace the link, not write through it, and listing must skip both
    // planted files without blocking on the FIFO.
    ASSERT_TRUE(QDir().mkpath(Folder()));
    const QString victim = App + QStringLiteral("victim.txt");
    WriteBytes(victim, "keep");
    ASSERT_TRUE(QFile::link(victim, Kept()));
    ASSERT_TRUE(HostileFiles::Plant(HostileFiles::TKind::Fifo,
                                    Folder() + QStringLiteral("/fifo.recovery")));
    ASSERT_TRUE(HostileFiles::Plant(HostileFiles::TKind::LinkToZero,
                                    Folder() + QStringLiteral("/zero.recovery")));
    Open(Project);
    Edit();
    ASSERT_TRUE(Window->KeepForRecovery());
    EXPECT_EQ(ReadBytes(victim), "keep");
    EXPECT_FALSE(QFileInfo(Kept()).isSymLink()) << "the link was replaced by the record";
    const std::vector<TRecoveredProject> records = TRecoveryStore(Folder()).List();
    ASSERT_EQ(records.size(), 1u) << "the FIFO and the link are no records, and nothing hung";
    EXPECT_EQ(records[0].ProjectPath, QFileInfo(Project).absoluteFilePath());
}

TEST_F(RecoveryTest, ARecordNamingAnyFileIsRestoredOnlyIntoASchemeTheDesignerNames)
{
    // A record as a planted file would have it: any file as its project.
    const QString victim = App + QStringLiteral("victim.ini");
    WriteBytes(victim, "[customer]\r\nProjectName=other\r\n");
    // A record written directly through the store, naming a file that is not a scheme as its
    // project and carrying markup in its scheme name; both drawings are the bytes of an empty
    // drawing.
    TRecoveredProject planted;
    planted.ProjectPath = victim;
    planted.SchemeName = QStringLiteral("<b>恶意</b>");
    planted.Time = QDateTime::currentDateTime();
    TGraphControl drawing;
    planted.Wiring = planted.Guard = drawing.SaveToBytes();
    TRecoveryStore(Folder()).Save(planted);
    const QString record = TRecoveryStore(Folder()).FileOf(victim);

    // Yes to the restore, then No to the second message, which says the path is not a scheme;
    // nothing opens.
    Dialogs.Answers = {IUserDialogs::Yes, IUserDialogs::No};
    EXPECT_FALSE(Window->OfferRecovery());
    ASSERT_EQ(Dialogs.Messages.size(), 2u);
    EXPECT_TRUE(Dialogs.Messages[0].Text.contains(victim)) << "the question shows the path";
    EXPECT_TRUE(Dialogs.Messages[1].Text.contains(u"不是 Varneth 方案"))
        << Dialogs.Messages[1].Text.toStdString();
    EXPECT_FALSE(Window->ProjectOpen());

    Dialogs.Clear();
    // Two Yes answers plus a chosen file restore the work into a new scheme under projects, whose
    // project name field takes the chosen name.
    Dialogs.Answers = {IUserDialogs::Yes, IUserDialogs::Yes};
    Dialogs.Files.push_back(App + QStringLiteral("projects/救回"));
    ASSERT_TRUE(Window->OfferRecovery()) << Dialogs.Texts().join(u" | ").toStdString();
    EXPECT_EQ(Window->ProjectPath(), ProjectFile(QStringLiteral("救回")));
    EXPECT_EQ(Window->ProjectPage().EdtProjectName()->text(), QStringLiteral("救回"));
    // A background path is set so the save can succeed.
    Window->ProjectPage().EdtBackgroundPath()->setText(Plan()); // the record named none
    ASSERT_TRUE(Window->actFileSaveExecute()) << Dialogs.Texts().join(u" | ").toStdString();
    // The named file is left unchanged and no drawing appears next to it; the drawing goes to the
    // new scheme and the record is removed.
    EXPECT_EQ(ReadBytes(victim), "[customer]\r\nProjectName=other\r\n");
    EXPECT_FALSE(QFileInfo::exists(App + QStringLiteral("victim.wir")));
    EXPECT_TRUE(LoadsAsDiagram(ProjectFile(QStringLiteral("救回"), ".wir")));
    EXPECT_FALSE(QFileInfo::exists(record)) << "restored and saved: gone";
}

TEST_F(RecoveryTest, ARestoredRecordGoesOnceSavedWhateverItsName)
{
    Open(Project);
    Edit();
    ASSERT_TRUE(Window->KeepForRecovery());
    Crash();
    const QString renamed = Folder() + QStringLiteral("/copied.recovery");
    // After the rename, the record's name no longer matches FileOf; the save must still remove it,
    // and a later offer must find nothing.
    ASSERT_TRUE(QFile::rename(Kept(), renamed));

    StartHere();
    Dialogs.Answers.push_back(IUserDialogs::Yes);
    ASSERT_TRUE(Window->OfferRecovery());
    ASSERT_TRUE(Window->actFileSaveExecute());
    EXPECT_FALSE(QFileInfo::exists(renamed));
    CloseProject();
    Dialogs.Clear();
    EXPECT_FALSE(Window->OfferRecovery());
    EXPECT_TRUE(Dialogs.Messages.empty()) << "not offered again";
}

TEST_F(RecoveryTest, AProgramKilledWhileEditingGetsItsWorkBack)
{
    // The editing program is this test binary again, running the test below.
    Window.reset();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child receives App and works in the same folder, so its record is found by the parent's
    // next StartHere.
    environment.insert(QLatin1String(ChildVariable), App);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The child is this same binary, filtered down to the child test.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=RecoveryChild.EditsUntilKilled")});
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray said;
    // Reads standard output until EDITED appears or the child stops running, waiting up to 60 s
    // for each chunk.
    while (!said.contains("EDITED") && child.state() == QProcess::Running)
        if (child.waitForReadyRead(60000))
            said += child.readAllStandardOutput();
    ASSERT_TRUE(said.contains("EDITED")) << said.toStdString();
    child.kill(); // SIGKILL: no clean-up of any kind
    ASSERT_TRUE(child.waitForFinished(10000));
    // A killed process finishes with CrashExit, not a normal exit.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    StartHere();
    Dialogs.Answers.push_back(IUserDialogs::Yes);
    ASSERT_TRUE(Window->OfferRecovery()) << Dialogs.Texts().join(u" | ").toStdString();
    // Compared with the drawing the child wrote to edited.wir before it was killed, loaded the
    // same way the restore loads it.
    EXPECT_EQ(Window->gcWiring()->SaveToBytes(),
              AsLoaded(ReadBytes(App + QStringLiteral("edited.wir"))));
    EXPECT_EQ(Window->ProjectPage().EdtCustomerName()->text(), QStringLiteral("赵六"));
    EXPECT_TRUE(Window->Modified());
}

// Run only as the child of the test above: opens the project, edits it,
// waits for the two-minute keeping (shortened) to have kept the edits,
// says so and goes on running until it is killed.
TEST(RecoveryChild, EditsUntilKilled)
{
    const QString app = qEnvironmentVariable(ChildVariable);
    if (app.isEmpty())
        GTEST_SKIP() << "run by AProgramKilledWhileEditingGetsItsWorkBack";
    TScriptedDialogs dialogs;
    TFrmMain window(app, &dialogs);
    window.SetRecoveryFolder(app + QStringLiteral("recovery"));
    // A 50 ms interval lets the timer keep the edits within the 30 s wait.
    window.SetRecoveryInterval(50);
    const QString project = app + QStringLiteral("projects/recovery/recovery.ini");
    ASSERT_TRUE(window.OpenProjectFile(project));
    window.PageControl()->setCurrentIndex(1);
    window.SetPaletteTag(0);
    window.SetDropPending(true);
    window.gcWiringDragDrop(window.gcWiring(), QPoint(60, 60));
    window.ProjectPage().EdtCustomerName()->setText(QStringLiteral("赵六"));
    // Written so the parent has the exact drawing to compare with after the restore.
    WriteBytes(app + QStringLiteral("edited.wir"), window.gcWiring()->SaveToBytes());
    const QString kept = window.RecoveryFileOf(project);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(kept).isFile(); }, 30000));
    QTest::qWait(200); // kept at least once more, after the file appeared
    // Flushed at once because standard output to a pipe is buffered, and the parent is waiting for
    // this text.
    std::printf("EDITED\n");
    std::fflush(stdout);
    // qWait keeps processing events, so the recovery timer goes on keeping the record until
    // SIGKILL arrives.
    for (;;)
        QTest::qWait(100);
}

} // namespace
