/*
 * Exercises the main window through the shared workspace fixture. Each test calls Start() to build
 * a window over the App folder, then drives it through its actions, page control and project page.
 * It checks enabled states, the modified flag, which diagram is active, and what the dialogs
 * recorded. Dialogs both records and scripts: Messages collects each message or question, Answers
 * supplies replies, and Files supplies chosen paths. Several tests call Window.reset() and then
 * Start() so a phase begins in a fresh window over the same files. The last test reads TFrmHelp's
 * help text on its own, without a window.
 */
#include "WorkspaceTestSupport.h"

#include "WiringAbout.h"

#include <QSet>

namespace {

// Commands that stay usable without a project.
const QSet<QString> AlwaysEnabled = {"actFileQuit", "actAboutMe", "actAboutHelp",
                                     "actAboutWebsite"};
// Create and Open are enabled only while no project is open; the opening test expects both
// disabled once a project is open.
const QSet<QString> OnlyWithoutProject = {"actFileCreate", "actFileOpen"};
// Placed nowhere: the command is hidden, which also keeps it from running.
const QString Unplaced = QStringLiteral("actSaveAsProject");

using MainWindowTest = WorkspaceTest;

TEST_F(MainWindowTest, StartsOnPage0WithOnlyCreateAndOpen)
{
    Start();
    // Joining every recorded text with " | " makes a failure show all unexpected messages at once.
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Texts().join(u" | ").toStdString();
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("Varneth电气线路设计系统 V1.0"));
    EXPECT_EQ(Window->PageControl()->currentIndex(), 0);
    EXPECT_FALSE(Window->ProjectOpen());
    EXPECT_FALSE(Window->Modified());
    // -1 is the tag before any palette item has been pressed.
    EXPECT_EQ(Window->PaletteTag(), -1);
    EXPECT_FALSE(Window->DropPending());
    EXPECT_TRUE(Window->ProjectPath().isEmpty());
    EXPECT_EQ(Window->ProjectSettings(), nullptr);
    EXPECT_EQ(Window->IconStore(), nullptr) << "read when first needed";
    // IconStore is checked first and stays null. Library() is asked afterwards and must return a
    // library even though nothing has been read yet.
    ASSERT_NE(Window->Library(), nullptr);

    // Each action is enabled exactly when it is in AlwaysEnabled or OnlyWithoutProject; streaming
    // the name makes a failure say which action.
    for (const auto &[name, action] : Window->Actions())
        EXPECT_EQ(action->isEnabled(),
                  AlwaysEnabled.contains(name) || OnlyWithoutProject.contains(name))
            << name.toStdString();
    EXPECT_TRUE(Window->ProjectPage().btnCreateFile()->isEnabled());
    EXPECT_TRUE(Window->ProjectPage().btnOpenFile()->isEnabled());
    EXPECT_FALSE(Window->ProjectPage().btnSaveFile()->isEnabled());
    EXPECT_FALSE(Window->ProjectPage().btnCloseFile()->isEnabled());
    EXPECT_TRUE(Window->PageControl()->widget(0)->isEnabled());
    // Pages 1 to 4 are the pages after the project page; without a project only page 0 accepts
    // input.
    for (int page = 1; page <= 4; ++page)
        EXPECT_FALSE(Window->PageControl()->widget(page)->isEnabled()) << "page " << page;
    EXPECT_TRUE(Window->ProjectPage().EdtProjectName()->isEnabled());
    EXPECT_TRUE(Window->ProjectPage().SpeedButton4()->isEnabled());
    // Base and all start ticked and grid unticked; the display tests below toggle from these
    // states.
    EXPECT_TRUE(Act("actDisplayBase")->isChecked());
    EXPECT_TRUE(Act("actDisplayAll")->isChecked());
    EXPECT_FALSE(Act("actDisplayGrid")->isChecked());

    // Typing on page 0 without a project changes nothing.
    FillPage0(QStringLiteral("未创建"), Plan());
    // Without a project, edits in the page 0 fields do not mark anything modified, so saving stays
    // off.
    EXPECT_FALSE(Window->Modified());
    EXPECT_FALSE(SaveEnabled());
    // Nor does pressing "保存文件" or "关闭文件" while they are disabled.
    Window->ProjectPage().btnSaveFile()->click();
    Window->ProjectPage().btnCloseFile()->click();
    EXPECT_TRUE(Dialogs.Messages.empty());
    // No project folder was written under projects, so neither the typing nor the disabled buttons
    // reached the disk.
    EXPECT_EQ(TreeOf(App + QStringLiteral("projects")), QStringList());
}

// Tab walks the scheme's fields as they read, left to right and down, then the
// page's buttons, in the page font.
TEST_F(MainWindowTest, TabVisitsTheSchemeFieldsInReadingOrder)
{
    Start();
    const QStringList reading = {"EdtProjectName",     "EdtCustomerName",   "EdtCustomerPhone",
                                 "EdtCustomerAddress", "EdtCustomerEmail",  "EdtDesignerCompany",
                                 "EdtDesignerName",    "EdtBackgroundPath", "SpeedButton4",
                                 "EdtProjectComment",  "btnOpenFile",       "btnCreateFile",
                                 "btnSaveFile",        "btnCloseFile"};
    // Walks the focus chain once around, from EdtProjectName back to it, keeping only the named
    // fields; other widgets in the chain are skipped, so only their relative order is checked.
    QStringList visited;
    QWidget *w = Window->ProjectPage().EdtProjectName();
    do {
        if (reading.contains(w->objectName()))
            visited << w->objectName();
        w = w->nextInFocusChain();
    } while (w != Window->ProjectPage().EdtProjectName());
    EXPECT_EQ(visited, reading);
    // The cast gives the initializer list one element type, since the phone field and the comment
    // field are different widget classes.
    for (QWidget *field : {static_cast<QWidget *>(Window->ProjectPage().EdtCustomerPhone()),
                           static_cast<QWidget *>(Window->ProjectPage().EdtProjectComment())})
        EXPECT_EQ(QFontInfo(field->font()).family(), QStringLiteral("Noto Serif CJK SC"));
}

TEST_F(MainWindowTest, DiagramSettings)
{
    Start();
    // Both diagrams start with a 10-unit grid that is not shown.
    EXPECT_EQ(Window->gcWiring()->GridSize(), 10);
    EXPECT_EQ(Window->gcGuard()->GridSize(), 10);
    EXPECT_FALSE(Window->gcWiring()->ShowGrid());
    EXPECT_FALSE(Window->gcGuard()->ShowGrid());
}

// A library that cannot be used is reported once at start-up; the window
// still starts without a project, ready to create or open one.
TEST_F(MainWindowTest, BrokenLibraryIsReportedWhenFirstNeeded)
{
    // Three ways the library file can be unusable: absent, malformed XML, or a different root
    // element.
    const struct {
        const char *name;
        const char *content; // null: no file
    } cases[] = {
        {"missing", nullptr},
        {"not well-formed", "<iconstore><icon></iconstore>"},
        {"other root", "<library/>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Removing first means the "missing" case writes nothing, and the other cases start from a
        // new file.
        QFile::remove(App + QStringLiteral("iconstore.xml"));
        if (c.content)
            WriteBytes(App + QStringLiteral("iconstore.xml"), c.content);
        // Cleared per case so that Only() sees just this case's report.
        Dialogs.Clear();
        Start();
        // Start leaves the window on page 0, which does not read the library.
        EXPECT_TRUE(Dialogs.Messages.empty()) << "the first page does not need the library";
        // Page 1 needs the library, so the report appears here and not at start-up.
        Window->PageControl()->setCurrentIndex(1);
        const auto &message = Dialogs.Only();
        EXPECT_FALSE(message.Question);
        EXPECT_EQ(message.Icon, IUserDialogs::Error);
        EXPECT_TRUE(message.Text.contains(QStringLiteral("iconstore.xml")))
            << message.Text.toStdString();
        Window->PageControl()->setCurrentIndex(0);
        EXPECT_FALSE(Window->ProjectOpen());
        EXPECT_TRUE(Act("actFileCreate")->isEnabled());
        EXPECT_TRUE(Act("actFileOpen")->isEnabled());
        EXPECT_FALSE(SaveEnabled());

        // Projects can still be made.
        Dialogs.Clear();
        // The case name becomes the project name with spaces replaced, e.g. "not well-formed"
        // gives "not_well-formed".
        CreateOnPage0(QString::fromUtf8(c.name).replace(u' ', u'_'));
        // Each case needs a new window, because the library is read once per window.
        Window.reset();
    }
}

TEST_F(MainWindowTest, OpeningEnablesEverythingButCreateAndOpenAndSaveWaitsForAChange)
{
    Start();
    // One project is reused by every case. Each case closes it without saving, so the next case
    // opens the same unmodified file.
    const QString project = MakeProject(QStringLiteral("打开"));
    const struct {
        const char *name;
        std::function<void(TFrmMain &)> change;
    } changes[] = {
        {"project name typed",
         [](TFrmMain &w) { w.ProjectPage().EdtProjectName()->setText(QStringLiteral("改名")); }},
        {"floor-plan field typed",
         [](TFrmMain &w) { w.ProjectPage().EdtBackgroundPath()->setText(QString()); }},
        {"e-mail typed",
         [](TFrmMain &w) { w.ProjectPage().EdtCustomerEmail()->insert(QStringLiteral("x")); }},
        {"comment typed",
         [](TFrmMain &w) {
             w.ProjectPage().EdtProjectComment()->appendPlainText(QStringLiteral("补充"));
         }},
        {"wiring node", [](TFrmMain &w) { w.gcWiring()->InsertNode(TRect(10, 10, 50, 50)); }},
        {"distribution-box node",
         [](TFrmMain &w) { w.gcGuard()->InsertNode(TRect(10, 10, 50, 50)); }},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.name);
        Open(project);
        ASSERT_TRUE(Window->ProjectOpen());
        EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Texts().join(u" | ").toStdString();
        // After opening, every action is enabled except Create and Open, save, the unplaced
        // command, and undo and redo.
        for (const auto &[name, action] : Window->Actions())
            // Undo and redo wait for a step, as saving waits for a change.
            EXPECT_EQ(action->isEnabled(), !OnlyWithoutProject.contains(name) &&
                                               name != u"actFileSave" && name != Unplaced &&
                                               name != u"actEditUndo" && name != u"actEditRedo")
                << name.toStdString();
        EXPECT_FALSE(Window->ProjectPage().btnCreateFile()->isEnabled());
        EXPECT_FALSE(Window->ProjectPage().btnOpenFile()->isEnabled());
        EXPECT_TRUE(Window->ProjectPage().btnCloseFile()->isEnabled());
        for (int page = 1; page <= 4; ++page)
            EXPECT_TRUE(Window->PageControl()->widget(page)->isEnabled()) << "page " << page;
        EXPECT_FALSE(Window->Modified());
        EXPECT_FALSE(SaveEnabled());

        // Any one of the changes, whether a field edit or a node inserted in either diagram, must
        // mark the project modified and enable saving.
        c.change(*Window);
        EXPECT_TRUE(Window->Modified());
        EXPECT_TRUE(SaveEnabled());
        // The close question is answered No, so the change is dropped and nothing is written.
        CloseProject(IUserDialogs::No);
        EXPECT_FALSE(Window->ProjectOpen());
        EXPECT_FALSE(Window->Modified());
        EXPECT_FALSE(SaveEnabled());
        Dialogs.Clear();
    }
    // The first file dialog recorded offered a filter for .ini project files.
    EXPECT_TRUE(Dialogs.FileFilters.front().contains(QStringLiteral("*.ini")));
}

TEST_F(MainWindowTest, ClosingTheWindowAsksOnlyWithUnsavedChanges)
{
    Start();
    const QString project = MakeProject(QStringLiteral("退出"));
    // A snapshot of the project file, used to prove that quitting with Yes writes nothing.
    const QByteArray settingsBefore = ReadBytes(project);

    // Not modified: no question.
    Open(project);
    // An unmodified project closes with no question and the close is accepted.
    EXPECT_TRUE(Window->close());
    EXPECT_TRUE(Dialogs.Messages.empty());

    // Modified, "No": the window and the project stay.
    Window.reset();
    Start();
    Open(project);
    Window->ProjectPage().EdtCustomerName()->setText(QStringLiteral("未保存"));
    // The scripted No refuses the close: close() returns false and the project stays open and
    // modified.
    Dialogs.Answers = {IUserDialogs::No};
    EXPECT_FALSE(Window->close());
    const auto &question = Dialogs.Only();
    EXPECT_TRUE(question.Question);
    EXPECT_EQ(question.Text, QStringLiteral("文件已被修改，是否要直接退出而不保存文件？"));
    EXPECT_EQ(question.Icon, IUserDialogs::Information);
    EXPECT_EQ(question.Default, IUserDialogs::No);
    EXPECT_TRUE(Window->ProjectOpen());
    EXPECT_TRUE(Window->Modified());

    // "退出" goes through the same question; "Yes" closes without writing.
    Dialogs.Clear();
    Dialogs.Answers = {IUserDialogs::Yes};
    // Shown first, so that isVisible() can prove the quit command really hid it.
    Window->show();
    ASSERT_TRUE(Window->isVisible());
    Act("actFileQuit")->trigger();
    EXPECT_EQ(Dialogs.Only().Text, QStringLiteral("文件已被修改，是否要直接退出而不保存文件？"));
    EXPECT_FALSE(Window->isVisible());
    // The file on disk is byte for byte as before, so Yes left without saving.
    EXPECT_EQ(ReadBytes(project), settingsBefore);
}

// ActiveGraph follows the diagram pages and keeps the last one on the
// other pages; commands that need a diagram do nothing without one.
TEST_F(MainWindowTest, ActiveGraphFollowsTheDiagramPages)
{
    Start();
    EXPECT_EQ(Window->ActiveGraph(), nullptr);
    // MakeProject leaves the wiring diagram as the last one shown, and page 0 keeps it as the
    // active one.
    const QString project = MakeProject(QStringLiteral("页面"));
    Window->PageControl()->setCurrentIndex(0);
    EXPECT_EQ(Window->ActiveGraph(), Window->gcWiring()) << "page 0 keeps the drawing shown last";

    // Started on page 0, no drawing has been shown: the drawing commands do
    // nothing, and their ticks do not pretend otherwise.
    Window.reset();
    Start();
    Open(project);
    EXPECT_EQ(Window->ActiveGraph(), nullptr);
    // With no active diagram, each toggling command must run without effect and leave its tick as
    // it was.
    for (const char *command :
         {"actDisplayBase", "actDisplayGrid", "actDisplayAll", "actEditLock"}) {
        const bool ticked = Act(command)->isChecked();
        Act(command)->trigger(); // must not fail
        EXPECT_EQ(Act(command)->isChecked(), ticked) << command;
    }
    Act("actEditReImport")->trigger();
    EXPECT_TRUE(Dialogs.Messages.empty());

    TGraphControl *wiring = Window->gcWiring();
    TGraphControl *guard = Window->gcGuard();
    const struct {
        int page;
        TGraphControl *expected;
    } steps[] = {{1, wiring}, {2, guard},  {3, guard},  {4, guard}, {0, guard},
                 {1, wiring}, {3, wiring}, {4, wiring}, {2, guard}, {0, guard}};
    for (const auto &step : steps) {
        Window->PageControl()->setCurrentIndex(step.page);
        EXPECT_EQ(Window->ActiveGraph(), step.expected) << "page " << step.page;
    }
}

TEST_F(MainWindowTest, DisplayBaseHidesAndShowsTheFloorPlanOfTheActiveDiagram)
{
    Start();
    CreateOnPage0(QStringLiteral("显示"));
    // CreateOnPage0 leaves the wiring diagram active, with the floor plan from Plan() loaded as
    // its background.
    ASSERT_EQ(Window->ActiveGraph(), Window->gcWiring());
    ASSERT_TRUE(Window->gcWiring()->Background().HasGraphic());

    // Only the active diagram's background is hidden. The picture and its path stay, so showing it
    // again needs no reload.
    Act("actDisplayBase")->trigger();
    EXPECT_FALSE(Act("actDisplayBase")->isChecked());
    EXPECT_FALSE(Window->gcWiring()->ShowBackground());
    EXPECT_TRUE(Window->gcGuard()->ShowBackground());
    EXPECT_TRUE(Window->gcWiring()->Background().HasGraphic()) << "the picture stays";
    EXPECT_EQ(Window->gcWiring()->BackgroundPath(), QStringLiteral("plan.jpg"));
    Act("actDisplayBase")->trigger();
    EXPECT_TRUE(Window->gcWiring()->ShowBackground());

    // On the distribution-box page, and still after moving to the list.
    Window->PageControl()->setCurrentIndex(2);
    Window->PageControl()->setCurrentIndex(3);
    Act("actDisplayBase")->trigger();
    EXPECT_FALSE(Window->gcGuard()->ShowBackground());
    EXPECT_TRUE(Window->gcWiring()->ShowBackground());
    EXPECT_FALSE(Window->Modified()) << "showing or hiding is no change of the project";
}

} // namespace

// Opening, closing and "另存为" while a drawing page is on screen leave that
// drawing the one the commands act on.
TEST_F(MainWindowTest, TheCurrentDrawingIsThePageShownAcrossOpenCloseAndSaveAs)
{
    Start();
    const QString project = MakeProject(QStringLiteral("跟随"));
    // The page shown before Open decides which diagram stays active, so each pass picks a
    // different one.
    for (const int page : {1, 2}) {
        SCOPED_TRACE(page);
        Window->PageControl()->setCurrentIndex(page);
        Open(project);
        TGraphControl *shown = page == 1 ? Window->gcWiring() : Window->gcGuard();
        ASSERT_EQ(Window->ActiveGraph(), shown);
        const int zoom = shown->Zoom();
        // The zoom and grid commands must act on the shown diagram; the second grid trigger
        // restores it.
        Act("actDisplayZoonIn")->trigger();
        EXPECT_GT(shown->Zoom(), zoom);
        Act("actDisplayGrid")->trigger();
        EXPECT_TRUE(shown->ShowGrid());
        Act("actDisplayGrid")->trigger();

        // The queued path is the target of "另存为", distinct per pass (copy1, copy2).
        Dialogs.Files = {App + QStringLiteral("copy%1").arg(page)};
        Act("actFileSaveAs")->trigger();
        ASSERT_TRUE(Window->ProjectOpen());
        EXPECT_EQ(Window->ActiveGraph(), shown) << "after 另存为";
        // Closing with No still leaves the shown diagram as the active one.
        CloseProject(IUserDialogs::No);
        EXPECT_EQ(Window->ActiveGraph(), shown) << "after 关闭文件";
    }
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Texts().join(u" | ").toStdString();
}

// The help tells where the tools are: wire pieces and text come from the
// distribution-box palette only.
TEST(HelpText, PutsTheWireAndTextToolsWhereTheyAre)
{
    const QString help = TFrmHelp::HelpText();
    const qsizetype wiring = help.indexOf(QStringLiteral("<b>电气线路设计图</b>"));
    const qsizetype box = help.indexOf(QStringLiteral("<b>配电箱线路图</b>"));
    ASSERT_GE(wiring, 0);
    ASSERT_GT(box, wiring);
    // The wiring section runs from its heading to the box heading; the box section runs from the
    // box heading to the next </p>.
    const QString wiringPart = help.mid(wiring, box - wiring);
    const QString boxPart = help.mid(box, help.indexOf(QStringLiteral("</p>"), box) - box);
    // Each tool name must appear in the box section and not in the wiring section.
    for (const QString &tool :
         {QStringLiteral("水平电线"), QStringLiteral("垂直电线"), QStringLiteral("“文字”")}) {
        EXPECT_FALSE(wiringPart.contains(tool)) << tool.toStdString();
        EXPECT_TRUE(boxPart.contains(tool)) << tool.toStdString();
    }
}
