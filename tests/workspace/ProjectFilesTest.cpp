/*
 * Tests how the main window creates, opens, saves, closes and copies a project, and how it imports
 * a floor plan, all through its own buttons and actions. Each test calls Start(), builds projects
 * under projects/ with MakeProject or one of the two create paths, and drives the page-0 buttons
 * or named actions. Lists set on Dialogs before an action (Answers, Pictures, Files) supply the
 * user's replies, and Dialogs.Messages holds what was shown. Before-and-after snapshots from
 * TreeOf, ReadBytes and Entries show that refused or failed steps leave the disk unchanged. A
 * floor plan is accepted only as a file directly inside App's background/ folder, and only its
 * file name is recorded.
 */
#include "WorkspaceTestSupport.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

using ProjectFilesTest = WorkspaceTest;

// The keys of the customer section, in the order that a settings file written by the customer
// dialog is expected to list them.
const QStringList CustomerKeys = {"ProjectName",     "CustomerName",   "CustomerPhone",
                                  "CustomerAddress", "CustomerEmail",  "DesignerCompany",
                                  "DesignerName",    "BackgroundPath", "ProjectComment"};

// --- Creating on page 0 ---

TEST_F(ProjectFilesTest, CreateOnPage0RefusesWithTheFirstFailingCheck)
{
    Start();
    // A floor plan under a folder named like background/ but in capitals,
    // one in a folder beside it, and one a level too deep.
    QDir(App).mkpath(QStringLiteral("elsewhere"));
    // The folder is made after Start(), so the window is already running when these files appear.
    QDir(App).mkpath(QStringLiteral("background/sub"));
    const QString outside = App + QStringLiteral("elsewhere/plan.jpg");
    const QString deeper = App + QStringLiteral("background/sub/plan.jpg");
    QFile::copy(Plan(), outside);
    QFile::copy(Plan(), deeper);
    QDir(App).mkpath(QStringLiteral("projects/已有"));
    WriteBytes(ProjectFile(QStringLiteral("已有")), "[customer]\r\nProjectName=已有\r\n");

    // The order of the cases shows which check runs first. An empty name wins over an empty floor
    // plan. A file that does not exist gets the not-found message even outside background/, and is
    // never checked against the folder rule. Paths that are no file (a relative name, background/
    // with or without a slash, a folder inside it) also get the not-found message.
    const struct {
        const char *name;
        QString scheme;
        QString floorPlan;
        QString message;
    } cases[] = {
        {"empty name", QString(), Plan(), QStringLiteral("方案名称不允许为空！")},
        {"empty name and floor plan", QString(), QString(), QStringLiteral("方案名称不允许为空！")},
        {"empty floor plan", QStringLiteral("甲"), QString(), QStringLiteral("请设置户型图！")},
        {"missing floor plan", QStringLiteral("甲"), App + QStringLiteral("background/none.jpg"),
         QStringLiteral("户型图文件不存在，请重新设置！")},
        {"missing file outside", QStringLiteral("甲"), App + QStringLiteral("elsewhere/none.jpg"),
         QStringLiteral("户型图文件不存在，请重新设置！")},
        {"outside background", QStringLiteral("甲"), outside, FloorPlanRuleMessage},
        {"below background", QStringLiteral("甲"), deeper, FloorPlanRuleMessage},
        {"relative name", QStringLiteral("甲"), QStringLiteral("plan.jpg"),
         QStringLiteral("户型图文件不存在，请重新设置！")},
        {"the folder itself", QStringLiteral("甲"), App + QStringLiteral("background"),
         QStringLiteral("户型图文件不存在，请重新设置！")},
        {"the folder with a slash", QStringLiteral("甲"), App + QStringLiteral("background/"),
         QStringLiteral("户型图文件不存在，请重新设置！")},
        {"a folder inside", QStringLiteral("甲"), App + QStringLiteral("background/sub"),
         QStringLiteral("户型图文件不存在，请重新设置！")},
        {"existing project", QStringLiteral("已有"), Plan(),
         QStringLiteral("该方案已经存在，请使用不同的方案名称！")},
    };
    // One snapshot serves every case: each refusal must leave the whole tree and the existing
    // project's bytes exactly as they were.
    const QStringList before = TreeOf(App);
    const QByteArray existing = ReadBytes(ProjectFile(QStringLiteral("已有")));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Dialogs.Clear();
        // Page 0 and no active graph are set again on each pass, so the checks below show that the
        // click itself moves to page 1 and the wiring graph, even when creation is refused.
        Window->PageControl()->setCurrentIndex(0);
        Window->SetActiveGraph(nullptr);
        FillPage0(c.scheme, c.floorPlan);
        Window->ProjectPage().btnCreateFile()->click();
        EXPECT_EQ(Dialogs.Only().Text, c.message);
        EXPECT_FALSE(Dialogs.Only().Question);
        EXPECT_EQ(Window->PageControl()->currentIndex(), 1) << "page 1 is shown before the checks";
        EXPECT_EQ(Window->ActiveGraph(), Window->gcWiring());
        EXPECT_FALSE(Window->ProjectOpen());
        EXPECT_TRUE(Window->ProjectPath().isEmpty());
        EXPECT_FALSE(SaveEnabled());
        EXPECT_TRUE(Window->ProjectPage().btnCreateFile()->isEnabled());
        EXPECT_EQ(TreeOf(App), before) << "a refused creation writes nothing";
    }
    EXPECT_EQ(ReadBytes(ProjectFile(QStringLiteral("已有"))), existing);
}

// The name becomes a folder under projects/: names that would reach
// anywhere else, or that no folder can carry, are refused.
TEST_F(ProjectFilesTest, SchemeNamesThatAreNoFolderNameAreRefused)
{
    Start();
    // Slashes of both kinds, "." and "..", a drive colon, wildcard characters and an absolute
    // path. Each name is tried on page 0 and in the dialog.
    const QStringList names = {"a/b", "../逃出", "..",    "a\\b", "..\\x",
                               "c:d", "星*号",   "问?号", "/abs", "."};
    const QStringList before = TreeOf(App);
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        Dialogs.Clear();
        FillPage0(name, Plan());
        Window->ProjectPage().btnCreateFile()->click();
        const auto &message = Dialogs.Only();
        // Only the name field's label must appear, so each kind of bad name may have its own
        // wording.
        EXPECT_TRUE(message.Text.contains(QStringLiteral("方案名称")))
            << message.Text.toStdString();
        EXPECT_FALSE(Window->ProjectOpen());
        EXPECT_EQ(TreeOf(App), before);

        Dialogs.Clear();
        // CreateThroughDialog returns false when the dialog's checks keep it open.
        EXPECT_FALSE(CreateThroughDialog([&](TFrmCustomer &d) { FillDialog(d, name, Plan()); }));
        EXPECT_TRUE(Dialogs.Only().Text.contains(QStringLiteral("方案名称")));
        EXPECT_FALSE(Window->ProjectOpen());
        EXPECT_EQ(TreeOf(App), before);
    }
    // The absolute name created nothing at the root of the file system.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/abs")));
}

TEST_F(ProjectFilesTest, CreateOnPage0WritesTheProjectAndShowsTheFloorPlan)
{
    Start();
    CreateOnPage0(QStringLiteral("新方案"));
    const QString ini = ProjectFile("新方案");
    EXPECT_EQ(Window->ProjectPath(), ini);
    // Creating on page 0 writes the settings file and both diagram files at once. A project
    // created in the dialog gets only the settings file and its lock.
    EXPECT_EQ(TreeOf(App + QStringLiteral("projects")),
              QStringList({"新方案", "新方案/.新方案.ini.lock", "新方案/新方案.gua",
                           "新方案/新方案.ini", "新方案/新方案.wir"}))
        << "the open scheme's lock beside its files";
    EXPECT_TRUE(LoadsAsDiagram(ProjectFile("新方案", ".wir")));
    EXPECT_TRUE(LoadsAsDiagram(ProjectFile("新方案", ".gua")));
    // A project created on page 0 starts unmodified, with Save disabled. The dialog path leaves it
    // modified.
    EXPECT_FALSE(Window->Modified());
    EXPECT_FALSE(SaveEnabled());
    EXPECT_TRUE(Window->ProjectPage().btnCloseFile()->isEnabled());
    EXPECT_FALSE(Window->ProjectPage().btnCreateFile()->isEnabled());
    EXPECT_EQ(Window->PageControl()->currentIndex(), 1);
    EXPECT_EQ(Window->ActiveGraph(), Window->gcWiring());
    EXPECT_TRUE(Window->gcWiring()->Background().HasGraphic());
    // Only the file name is kept in the drawing, not the full path under background/.
    EXPECT_EQ(Window->gcWiring()->BackgroundPath(), QStringLiteral("plan.jpg"));

    // The expected list is compared in order: the project section with the full paths of both
    // diagram files comes first, then the customer keys with ProjectName and BackgroundPath at
    // their head.
    EXPECT_EQ(Entries(ini),
              QStringList({"project/WiringPath=" + ProjectFile("新方案", ".wir"),
                           "project/GuardPath=" + ProjectFile("新方案", ".gua"),
                           "customer/ProjectName=新方案", "customer/BackgroundPath=plan.jpg",
                           "customer/CustomerName=张三", "customer/CustomerPhone=010-12345678",
                           "customer/CustomerAddress=北京市海淀区中关村大街1号",
                           "customer/CustomerEmail=zhang@example.cn",
                           "customer/DesignerCompany=瓦尼斯电气", "customer/DesignerName=李四",
                           "customer/ProjectComment=厨房插座加密"}));
}

// The folder test ignores letter case on page 0 (and at save and import).
TEST_F(ProjectFilesTest, FloorPlanFolderDifferingInCaseIsAcceptedOnPage0)
{
    // The mixed-case folder is made before Start(), so the file is already there when the window
    // starts.
    QDir(App).mkpath(QStringLiteral("BackGround"));
    const QString plan = App + QStringLiteral("BackGround/plan.jpg");
    QFile::copy(Plan(), plan);
    Start();
    CreateOnPage0(QStringLiteral("大小写"), plan);
    EXPECT_TRUE(Window->gcWiring()->Background().HasGraphic());
    EXPECT_EQ(Key(ProjectFile("大小写"), "customer", "BackgroundPath"), QStringLiteral("plan.jpg"));
}

// Every project created on page 0 records its floor plan, also when the
// drawing still shows the same picture from the project before.
TEST_F(ProjectFilesTest, EveryCreatedProjectRecordsItsFloorPlan)
{
    Start();
    // The first project leaves the same plan.jpg in the drawing when the second is created, yet
    // the second must still write its own BackgroundPath key.
    MakeProject(QStringLiteral("第一"));
    CreateOnPage0(QStringLiteral("第二"));
    EXPECT_EQ(Key(ProjectFile("第二"), "customer", "BackgroundPath"), QStringLiteral("plan.jpg"));
    CloseProject();
    Open(ProjectFile("第二"));
    // On opening, the recorded file name "plan.jpg" becomes the full path under background/ in the
    // field.
    EXPECT_EQ(Window->ProjectPage().EdtBackgroundPath()->text(), Plan());
}

TEST_F(ProjectFilesTest, CreateWithoutProjectsFolderReportsTheWriteError)
{
    // Without projects/ the settings file cannot be written. The error names the .ini file, and
    // the folder is not created again.
    QDir(App).rmdir(QStringLiteral("projects"));
    Start();
    FillPage0(QStringLiteral("无目录"), Plan());
    Window->ProjectPage().btnCreateFile()->click();
    const auto &message = Dialogs.Only();
    EXPECT_EQ(message.Icon, IUserDialogs::Error);
    EXPECT_TRUE(message.Text.contains(QStringLiteral("无目录.ini"))) << message.Text.toStdString();
    EXPECT_FALSE(Window->ProjectOpen());
    EXPECT_TRUE(Window->ProjectPath().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(App + QStringLiteral("projects")));
    EXPECT_TRUE(Window->ProjectPage().btnCreateFile()->isEnabled());
    EXPECT_TRUE(Window->gcWiring()->BackgroundPath().isEmpty())
        << "no floor plan is left showing without a project";
    EXPECT_TRUE(Window->gcWiring()->Background().Empty());
}

// --- Creating through the dialog ---

TEST_F(ProjectFilesTest, CreateDialogRefusesWhatItsChecksFind)
{
    QDir(App).mkpath(QStringLiteral("BACKGROUND"));
    const QString capitals = App + QStringLiteral("BACKGROUND/plan.jpg");
    QFile::copy(Plan(), capitals);
    QDir(App).mkpath(QStringLiteral("projects/已有"));
    WriteBytes(ProjectFile(QStringLiteral("已有")), "[customer]\r\nProjectName=已有\r\n");
    Start();
    // Here the capital-letters folder is refused with the folder rule, although page 0 and import
    // accept such a folder.
    const struct {
        const char *name;
        QString scheme;
        QString floorPlan;
        QString message;
    } cases[] = {
        {"empty name", QString(), Plan(), QStringLiteral("方案名称不允许为空！")},
        {"empty floor plan", QStringLiteral("乙"), QString(), QStringLiteral("请设置户型图！")},
        {"missing floor plan", QStringLiteral("乙"), App + QStringLiteral("background/none.jpg"),
         QStringLiteral("户型图文件不存在，请重新设置！")},
        {"folder in other letter case", QStringLiteral("乙"), capitals, FloorPlanRuleMessage},
        {"the folder with a slash", QStringLiteral("乙"), App + QStringLiteral("background/"),
         QStringLiteral("户型图文件不存在，请重新设置！")},
        {"existing project", QStringLiteral("已有"), Plan(),
         QStringLiteral("该方案已经存在，请使用不同的方案名称！")},
    };
    const QStringList before = TreeOf(App);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Dialogs.Clear();
        // Each failed check shows its message while the dialog stays open, so the helper returns
        // false.
        EXPECT_FALSE(CreateThroughDialog([&](TFrmCustomer &d) {
            FillDialog(d, c.scheme, c.floorPlan);
        })) << "a failed check leaves the dialog open";
        EXPECT_EQ(Dialogs.Only().Text, c.message);
        EXPECT_FALSE(Window->ProjectOpen());
        EXPECT_EQ(TreeOf(App), before);
    }

    // Cancelled: nothing happens.
    Dialogs.Clear();
    // A zero-delay timer fires only once the modal dialog's event loop runs. It rejects the
    // dialog, so trigger() returns.
    QTimer::singleShot(0, Window.get(), [] { ShownDialog<TFrmCustomer>()->reject(); });
    Act("actFileCreate")->trigger();
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_FALSE(Window->ProjectOpen());
    EXPECT_EQ(TreeOf(App), before);
}

TEST_F(ProjectFilesTest, CreateDialogWritesTheSettingsAndLeavesTheProjectModified)
{
    Start();
    // Plan2() is a .bmp, so the recorded name differs from the page-0 tests.
    ASSERT_TRUE(CreateThroughDialog(
        [&](TFrmCustomer &d) { FillDialog(d, QStringLiteral("对话框"), Plan2()); }));
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Texts().join(u" | ").toStdString();
    const QString ini = ProjectFile("对话框");
    // The dialog writes only the settings file; the diagram files appear at the first save.
    EXPECT_EQ(TreeOf(App + QStringLiteral("projects")),
              QStringList({"对话框", "对话框/.对话框.ini.lock", "对话框/对话框.ini"}))
        << "no diagram file yet";
    const TIniFile settings(ini);
    // No project section yet, since there are no diagram paths to record.
    EXPECT_EQ(settings.Sections(), QStringList({"customer"}));
    EXPECT_EQ(settings.Keys(QStringLiteral("customer")), CustomerKeys);
    EXPECT_EQ(Key(ini, "customer", "BackgroundPath"), QStringLiteral("plan2.bmp"));
    // The comment's line break survives the round trip through the settings file.
    EXPECT_EQ(Key(ini, "customer", "ProjectComment"), QStringLiteral("第一行\n第二行"));

    EXPECT_TRUE(Window->ProjectOpen());
    EXPECT_EQ(Window->ProjectPath(), ini);
    // The dialog leaves the project modified, so closing asks whether to save.
    EXPECT_TRUE(Window->Modified());
    EXPECT_TRUE(SaveEnabled());
    EXPECT_EQ(Window->ProjectPage().EdtProjectName()->text(), QStringLiteral("对话框"));
    EXPECT_EQ(Window->ProjectPage().EdtCustomerName()->text(), QStringLiteral("王五"));
    EXPECT_EQ(Window->ProjectPage().EdtBackgroundPath()->text(), Plan2());
    EXPECT_EQ(Window->ProjectPage().EdtProjectComment()->toPlainText(),
              QStringLiteral("第一行\n第二行"));
    EXPECT_TRUE(Window->gcWiring()->Background().HasGraphic());
    EXPECT_EQ(Window->gcWiring()->BackgroundPath(), QStringLiteral("plan2.bmp"));

    // Closing asks whether to save; "Yes" writes the drawings.
    CloseProject(IUserDialogs::Yes);
    // Exactly one message: the save question, shown with a warning icon and with Yes as its
    // default.
    const auto &question = Dialogs.Only();
    EXPECT_TRUE(question.Question);
    EXPECT_EQ(question.Text, QStringLiteral("该文件尚未保存，你是否要保存该文件？"));
    EXPECT_EQ(question.Icon, IUserDialogs::Warning);
    EXPECT_EQ(question.Default, IUserDialogs::Yes);
    EXPECT_FALSE(Window->ProjectOpen());
    // Answering Yes wrote both diagram files, which now load as diagrams.
    EXPECT_TRUE(LoadsAsDiagram(ProjectFile("对话框", ".wir")));
    EXPECT_TRUE(LoadsAsDiagram(ProjectFile("对话框", ".gua")));
}

// --- Opening ---

TEST_F(ProjectFilesTest, OpenFillsTheFieldsFromTheSettings)
{
    Start();
    const QString ini = MakeProject(QStringLiteral("填写"), Plan2());
    {
        // A different name is put into the wiring first, so the check at the end shows that Open
        // replaced it with the recorded name.
        Window->gcWiring()->SetBackgroundPath(QStringLiteral("recorded.jpg"));
    }
    Open(ini);
    ASSERT_TRUE(Window->ProjectOpen());
    EXPECT_EQ(Window->ProjectPath(), ini);
    const struct {
        QLineEdit *field;
        const char *expected;
    } fields[] = {
        {Window->ProjectPage().EdtProjectName(), "填写"},
        {Window->ProjectPage().EdtCustomerName(), "张三"},
        {Window->ProjectPage().EdtCustomerPhone(), "010-12345678"},
        {Window->ProjectPage().EdtCustomerAddress(), "北京市海淀区中关村大街1号"},
        {Window->ProjectPage().EdtCustomerEmail(), "zhang@example.cn"},
        {Window->ProjectPage().EdtDesignerCompany(), "瓦尼斯电气"},
        {Window->ProjectPage().EdtDesignerName(), "李四"},
    };
    // The field's objectName is added to the failure output, so a failure shows which field
    // differed.
    for (const auto &f : fields)
        EXPECT_EQ(f.field->text(), QString::fromUtf8(f.expected))
            << f.field->objectName().toStdString();
    EXPECT_EQ(Window->ProjectPage().EdtBackgroundPath()->text(), Plan2());
    EXPECT_EQ(Window->ProjectPage().EdtProjectComment()->toPlainText(),
              QStringLiteral("厨房插座加密"));
    EXPECT_TRUE(Window->gcWiring()->Background().HasGraphic());
    EXPECT_EQ(Window->gcWiring()->BackgroundPath(), QStringLiteral("plan2.bmp"))
        << "opening records the floor plan the next save compares with";
}

TEST_F(ProjectFilesTest, OpenWithAMissingOrDamagedDiagramFileOpensNothing)
{
    Start();
    const QString good = MakeProject(QStringLiteral("完好"));
    const struct {
        const char *name;
        const char *extension;
        bool remove;
        QByteArray content;
    } cases[] = {
        {"wiring missing", ".wir", true, {}},
        {"wiring damaged", ".wir", false, QByteArray("not a diagram at all")},
        {"wiring empty", ".wir", false, QByteArray()},
        {"distribution box missing", ".gua", true, {}},
        {"distribution box damaged", ".gua", false, QByteArray("TPF0garbage")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // "wiring missing" becomes "wiring_missing", so each case damages a project of its own.
        const QString name = QString::fromUtf8(c.name).replace(u' ', u'_');
        MakeProject(name);
        const QString broken = ProjectFile(name, c.extension);
        // The empty-content case writes zero bytes, which must fail like damaged content does.
        if (c.remove)
            QFile::remove(broken);
        else
            WriteBytes(broken, c.content);

        Open(ProjectFile(name));
        const auto &message = Dialogs.Only();
        EXPECT_EQ(message.Icon, IUserDialogs::Error);
        // The error names the full path of the broken file.
        EXPECT_TRUE(message.Text.contains(broken)) << message.Text.toStdString();
        EXPECT_FALSE(Window->ProjectOpen());
        EXPECT_FALSE(Window->Modified());
        EXPECT_TRUE(Window->ProjectPath().isEmpty());
        // Nothing stays half-open: no settings object, empty fields, an empty drawing, page 1
        // disabled, and Save off.
        EXPECT_EQ(Window->ProjectSettings(), nullptr);
        EXPECT_TRUE(Window->ProjectPage().EdtProjectName()->text().isEmpty());
        EXPECT_TRUE(Window->gcWiring()->Objects().IsEmpty());
        EXPECT_TRUE(Act("actFileCreate")->isEnabled());
        EXPECT_TRUE(Act("actFileOpen")->isEnabled());
        EXPECT_FALSE(SaveEnabled());
        EXPECT_FALSE(Window->PageControl()->widget(1)->isEnabled());

        // The window is still usable.
        Dialogs.Clear();
        // A good project then opens without messages. It is closed again so that the next case
        // starts with nothing open.
        Open(good);
        EXPECT_TRUE(Window->ProjectOpen());
        EXPECT_TRUE(Dialogs.Messages.empty());
        CloseProject();
        Dialogs.Clear();
    }
}

TEST_F(ProjectFilesTest, ProjectWhoseFloorPlanWasDeletedSavesOnlyAfterANewOneIsChosen)
{
    Start();
    const QString ini = MakeProject(QStringLiteral("丢失"), Plan2());
    // The floor plan is deleted before Open: opening still succeeds, but the field stays empty.
    QFile::remove(Plan2());
    Open(ini);
    ASSERT_TRUE(Window->ProjectOpen());
    // The message names the full path of the deleted file.
    EXPECT_TRUE(Dialogs.Only().Text.contains(Plan2())) << "the designer learns which file is gone";
    EXPECT_TRUE(Window->ProjectPage().EdtBackgroundPath()->text().isEmpty());
    EXPECT_FALSE(Window->gcWiring()->Background().HasGraphic())
        << "not the floor plan of the project before";
    Dialogs.Clear();

    Window->ProjectPage().EdtCustomerName()->setText(QStringLiteral("改过"));
    const QByteArray settings = ReadBytes(ini);
    const QByteArray wiring = ReadBytes(ProjectFile("丢失", ".wir"));
    Window->ProjectPage().btnSaveFile()->click();
    // With an empty floor-plan field the save is refused. Neither the settings nor the wiring file
    // is touched, and the project stays modified.
    EXPECT_EQ(Dialogs.Only().Text, FloorPlanRuleMessage);
    EXPECT_TRUE(Window->Modified());
    EXPECT_TRUE(SaveEnabled());
    EXPECT_EQ(ReadBytes(ini), settings);
    EXPECT_EQ(ReadBytes(ProjectFile("丢失", ".wir")), wiring);

    // The folder alone is no floor plan.
    Dialogs.Clear();
    // The folder path with a trailing slash still counts as no floor plan.
    Window->ProjectPage().EdtBackgroundPath()->setText(App + QStringLiteral("background/"));
    Window->ProjectPage().btnSaveFile()->click();
    EXPECT_EQ(Dialogs.Only().Text, FloorPlanRuleMessage);
    EXPECT_EQ(ReadBytes(ini), settings);

    // The "..." button chooses a new one, starting at the field's text.
    Dialogs.Clear();
    // The picture reply is used by the "..." button, SpeedButton4.
    Dialogs.Pictures = {Plan()};
    Window->ProjectPage().SpeedButton4()->click();
    EXPECT_EQ(Window->ProjectPage().EdtBackgroundPath()->text(), Plan());
    Window->ProjectPage().btnSaveFile()->click();
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Texts().join(u" | ").toStdString();
    EXPECT_FALSE(Window->Modified());
    // The save writes only the file name, together with the customer change made before the
    // refused saves.
    EXPECT_EQ(Key(ini, "customer", "BackgroundPath"), QStringLiteral("plan.jpg"));
    EXPECT_EQ(Key(ini, "customer", "CustomerName"), QStringLiteral("改过"));

    // The button starts at the field's file; cancelling keeps the field.
    Dialogs.Pictures = {QString()};
    // An empty picture reply stands for a cancelled picture dialog.
    Window->ProjectPage().SpeedButton4()->click();
    EXPECT_EQ(Dialogs.PictureStarts.back(), Plan());
    EXPECT_EQ(Window->ProjectPage().EdtBackgroundPath()->text(), Plan());
    EXPECT_FALSE(Window->Modified());
    // An empty field starts in the floor-plan folder.
    Window->ProjectPage().EdtBackgroundPath()->clear();
    // With an empty field, the picture dialog starts in background/. cleanPath removes any
    // trailing-slash difference before the comparison.
    Dialogs.Pictures = {QString()};
    Window->ProjectPage().SpeedButton4()->click();
    EXPECT_EQ(QDir::cleanPath(Dialogs.PictureStarts.back()),
              QDir::cleanPath(App + QStringLiteral("background")));
    // The field is set back and Modified is cleared, so closing does not ask whether to save.
    Window->ProjectPage().EdtBackgroundPath()->setText(Plan());
    Window->SetModified(false);
    CloseProject();
    Open(ini);
    EXPECT_EQ(Window->ProjectPage().EdtBackgroundPath()->text(), Plan());
}

// --- Saving ---

TEST_F(ProjectFilesTest, SaveWritesEveryKeyAndRenamingChangesOnlyProjectName)
{
    Start();
    const QString ini = MakeProject(QStringLiteral("原名"));
    Open(ini);
    // One node in the wiring and two in the distribution box, so the counts after loading show
    // which drawing went to which file.
    Window->gcWiring()->InsertNode(TRect(20, 20, 60, 60));
    Window->gcGuard()->InsertNode(TRect(20, 20, 60, 60));
    Window->gcGuard()->InsertNode(TRect(80, 20, 120, 60));
    Window->ProjectPage().btnSaveFile()->click();
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_FALSE(Window->Modified());
    EXPECT_FALSE(SaveEnabled());
    int wiringObjects = 0, guardObjects = 0;
    EXPECT_TRUE(LoadsAsDiagram(ProjectFile("原名", ".wir"), &wiringObjects));
    EXPECT_TRUE(LoadsAsDiagram(ProjectFile("原名", ".gua"), &guardObjects));
    EXPECT_EQ(wiringObjects, 1);
    EXPECT_EQ(guardObjects, 2);
    // These snapshots are taken after a good save, so the rename that follows is the only change.
    const QStringList before = Entries(ini);
    const QStringList tree = TreeOf(App + QStringLiteral("projects"));

    Window->ProjectPage().EdtProjectName()->setText(QStringLiteral("新名字"));
    EXPECT_TRUE(SaveEnabled());
    Window->ProjectPage().btnSaveFile()->click();
    QStringList expected = before;
    // ProjectName is the only entry that may change. Its folder and file names stay as they were.
    expected.replaceInStrings(QStringLiteral("customer/ProjectName=原名"),
                              QStringLiteral("customer/ProjectName=新名字"));
    EXPECT_EQ(Entries(ini), expected);
    EXPECT_EQ(TreeOf(App + QStringLiteral("projects")), tree)
        << "folder and files keep their names";
    EXPECT_EQ(Window->ProjectPath(), ini);
}

// A save that cannot write one of the files names it, leaves the project
// modified, and leaves every file readable.
TEST_F(ProjectFilesTest, FailedSaveNamesTheFileAndKeepsTheChanges)
{
    Start();
    for (const char *extension : {".ini", ".wir", ".gua"}) {
        SCOPED_TRACE(extension);
        // ".ini".mid(1) is "ini", giving "失败ini", "失败wir" and "失败gua": one project for each
        // blocked file.
        const QString name = QStringLiteral("失败") + QLatin1String(extension).mid(1);
        const QString ini = MakeProject(name);
        Open(ini);
        Window->gcWiring()->InsertNode(TRect(20, 20, 60, 60));
        Window->ProjectPage().EdtCustomerName()->setText(QStringLiteral("新客户"));
        const QString blocked = ProjectFile(name, extension);
        // A folder in the way of the file.
        ASSERT_TRUE(QFile::remove(blocked));
        // A folder with the file's name makes writing that file fail.
        ASSERT_TRUE(QDir().mkdir(blocked));

        // The folder is a change on disk: the save asks first.
        Dialogs.Answers.push_back(IUserDialogs::Yes);
        // The queued Yes answers the question about the file that changed on disk.
        Window->ProjectPage().btnSaveFile()->click();
        // Two messages: the question first, then the error that names the blocked path.
        ASSERT_EQ(Dialogs.Messages.size(), 2u) << Dialogs.Texts().join(u" | ").toStdString();
        EXPECT_TRUE(Dialogs.Messages[0].Question);
        const auto &message = Dialogs.Messages[1];
        EXPECT_EQ(message.Icon, IUserDialogs::Error);
        EXPECT_TRUE(message.Text.contains(blocked)) << message.Text.toStdString();
        EXPECT_TRUE(Window->Modified());
        EXPECT_TRUE(SaveEnabled());
        EXPECT_TRUE(Window->ProjectOpen());
        EXPECT_TRUE(QFileInfo(blocked).isDir());
        // The diagram files that were not blocked still load after the failed save.
        for (const char *other : {".wir", ".gua"}) {
            if (QLatin1String(other) != QLatin1String(extension)) {
                EXPECT_TRUE(LoadsAsDiagram(ProjectFile(name, other))) << other;
            }
        }
        // When the blocked file is not the .ini, the settings file is still readable and keeps its
        // ProjectName.
        if (QLatin1String(extension) != QLatin1String(".ini")) {
            EXPECT_EQ(Key(ini, "customer", "ProjectName"), name);
        }

        // Out of the way, the next save succeeds.
        QDir().rmdir(blocked);
        // The removed folder leaves the file missing, which again counts as a change on disk:
        // there is one question and no error.
        Dialogs.Clear();
        Dialogs.Answers.push_back(IUserDialogs::Yes); // gone is a change too
        Window->ProjectPage().btnSaveFile()->click();
        EXPECT_TRUE(Dialogs.Only().Question) << Dialogs.Texts().join(u" | ").toStdString();
        EXPECT_FALSE(Window->Modified());
        EXPECT_EQ(Key(ini, "customer", "CustomerName"), QStringLiteral("新客户"));
        int objects = 0;
        EXPECT_TRUE(LoadsAsDiagram(ProjectFile(name, ".wir"), &objects));
        EXPECT_EQ(objects, 1);
        CloseProject();
        Dialogs.Clear();
    }
}

// --- Closing ---

TEST_F(ProjectFilesTest, CloseOffersToSave)
{
    Start();
    const QString ini = MakeProject(QStringLiteral("关闭"));
    const struct {
        const char *name;
        std::optional<IUserDialogs::TButton> answer; // none: not modified
        bool breakFloorPlan;
        bool saved;
        bool closed;
    } cases[] = {
        {"not modified", std::nullopt, false, false, true},
        {"Yes saves", IUserDialogs::Yes, false, true, true},
        {"No drops the changes", IUserDialogs::No, false, false, true},
        {"Yes but the save is refused", IUserDialogs::Yes, true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Open(ini);
        const QByteArray before = ReadBytes(ini);
        // A case with an answer makes a change first. breakFloorPlan puts a path outside
        // background/ into the field, so the save that Yes starts is refused.
        if (c.answer) {
            Window->ProjectPage().EdtDesignerName()->setText(QString::fromUtf8(c.name));
            if (c.breakFloorPlan)
                Window->ProjectPage().EdtBackgroundPath()->setText(QStringLiteral("/tmp/plan.jpg"));
        }
        CloseProject(c.answer);
        // Message counts: no change shows 0 messages, a change shows the save question (1), and a
        // refused save shows the question and then the folder-rule message (2).
        EXPECT_EQ(Dialogs.Messages.size(), c.answer ? (c.breakFloorPlan ? 2u : 1u) : 0u)
            << Dialogs.Texts().join(u" | ").toStdString();
        if (c.breakFloorPlan) {
            EXPECT_EQ(Dialogs.Messages.back().Text, FloorPlanRuleMessage);
        }
        // DesignerName equals the case name only when that case saved.
        EXPECT_EQ(Key(ini, "customer", "DesignerName") == QString::fromUtf8(c.name), c.saved);
        if (!c.saved) {
            EXPECT_EQ(ReadBytes(ini), before);
        }
        EXPECT_EQ(Window->ProjectOpen(), !c.closed);
        if (c.closed) {
            EXPECT_FALSE(Window->Modified());
            EXPECT_FALSE(SaveEnabled());
            EXPECT_TRUE(Window->ProjectPath().isEmpty());
            EXPECT_EQ(Window->ProjectSettings(), nullptr);
            EXPECT_EQ(Window->ActiveGraph(), Window->gcWiring()) << "the drawing page shown";
            EXPECT_TRUE(Window->ProjectPage().EdtProjectName()->text().isEmpty());
            EXPECT_TRUE(Window->ProjectPage().EdtProjectComment()->toPlainText().isEmpty());
            EXPECT_TRUE(Act("actFileOpen")->isEnabled());
        } else {
            EXPECT_TRUE(Window->Modified());
            EXPECT_EQ(Window->ProjectPath(), ini);
            // The project that is still open is closed with No, so the next case can open it
            // again.
            CloseProject(IUserDialogs::No);
        }
        Dialogs.Clear();
    }
}

TEST_F(ProjectFilesTest, CloseKeepsTheProjectWhenTheSaveFails)
{
    Start();
    const QString ini = MakeProject(QStringLiteral("写不了"));
    Open(ini);
    // The distribution-box file is replaced by a folder. The three messages are the close
    // question, the question about the change on disk, and the error that names the .gua path.
    Window->gcGuard()->InsertNode(TRect(0, 0, 40, 40));
    const QString guard = ProjectFile("写不了", ".gua");
    QFile::remove(guard);
    QDir().mkdir(guard);
    Dialogs.Answers.push_back(IUserDialogs::Yes); // save; then overwrite the change on disk
    CloseProject(IUserDialogs::Yes);
    ASSERT_EQ(Dialogs.Messages.size(), 3u);
    EXPECT_TRUE(Dialogs.Messages[2].Text.contains(guard));
    EXPECT_TRUE(Window->ProjectOpen());
    EXPECT_TRUE(Window->Modified());
    // The drawing keeps its node after the failed save.
    EXPECT_EQ(Window->gcGuard()->Objects().Count(), 1) << "the drawing is not lost";
}

// --- Save as ---

TEST_F(ProjectFilesTest, SaveAsCopiesTheSavedProjectIntoANewFolderAndOpensIt)
{
    Start();
    const QString ini = MakeProject(QStringLiteral("旧"));
    Open(ini);
    Window->gcWiring()->InsertNode(TRect(0, 0, 40, 40));
    Window->ProjectPage().btnSaveFile()->click();
    Window->ProjectPage().EdtCustomerName()->setText(QStringLiteral("不保存的改动"));
    QDir(App).mkpath(QStringLiteral("D"));

    // No declines saving the unsaved customer change. The chosen folder D/new gives a copy named
    // after that folder, new/new.ini.
    Dialogs.Answers = {IUserDialogs::No};
    Dialogs.Files = {App + QStringLiteral("D/new")};
    Act("actFileSaveAs")->trigger();
    ASSERT_EQ(Dialogs.Messages.size(), 1u) << Dialogs.Texts().join(u" | ").toStdString();
    EXPECT_EQ(Dialogs.Messages[0].Text, QStringLiteral("该文件尚未保存，你是否要保存该文件？"));
    const QString copy = App + QStringLiteral("D/new/new.ini");
    // The copy has all three files, plus the lock of the project that is now open.
    EXPECT_EQ(
        TreeOf(App + QStringLiteral("D")),
        QStringList({"new", "new/.new.ini.lock", "new/new.gua", "new/new.ini", "new/new.wir"}));
    EXPECT_TRUE(Window->ProjectOpen());
    EXPECT_FALSE(Window->Modified());
    EXPECT_FALSE(SaveEnabled());
    EXPECT_EQ(Window->ProjectPath(), copy);
    EXPECT_EQ(Window->ActiveGraph(), Window->gcWiring()) << "the drawing page shown";
    // The copy is made from the files on disk, so the unsaved customer name reverts to the saved
    // one.
    EXPECT_EQ(Window->ProjectPage().EdtProjectName()->text(), QStringLiteral("旧"));
    EXPECT_EQ(Window->ProjectPage().EdtCustomerName()->text(), QStringLiteral("张三"))
        << "unsaved changes are lost";
    EXPECT_EQ(Key(copy, "customer", "ProjectName"), QStringLiteral("旧"));
    // Until the copy is first saved, its WiringPath still points to the old project's .wir file.
    EXPECT_EQ(Key(copy, "project", "WiringPath"), ProjectFile("旧", ".wir"));
    EXPECT_EQ(Window->gcWiring()->Objects().Count(), 1);
    // The wiring file is copied byte for byte.
    EXPECT_EQ(ReadBytes(App + QStringLiteral("D/new/new.wir")),
              ReadBytes(ProjectFile("旧", ".wir")));

    // The copy saves into its own files.
    Window->ProjectPage().EdtCustomerName()->setText(QStringLiteral("新客户"));
    Window->ProjectPage().btnSaveFile()->click();
    EXPECT_EQ(Key(copy, "project", "WiringPath"), App + QStringLiteral("D/new/new.wir"));
    EXPECT_EQ(Key(copy, "customer", "CustomerName"), QStringLiteral("新客户"));
    EXPECT_EQ(Key(ini, "customer", "CustomerName"), QStringLiteral("张三"));
}

// Choosing the project's own folder copies nothing over itself.
TEST_F(ProjectFilesTest, SaveAsOntoItselfKeepsItsFiles)
{
    Start();
    const QString ini = MakeProject(QStringLiteral("自己"));
    Open(ini);
    Window->gcWiring()->InsertNode(TRect(0, 0, 40, 40));
    Window->ProjectPage().btnSaveFile()->click();
    const QByteArray wiring = ReadBytes(ProjectFile("自己", ".wir"));
    const QByteArray settings = ReadBytes(ini);
    // With no unsaved change there is no question. Choosing the project's own folder shows no
    // message and rewrites nothing.
    Dialogs.Files = {App + QStringLiteral("projects/自己")};
    Act("actFileSaveAs")->trigger();
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Texts().join(u" | ").toStdString();
    EXPECT_TRUE(Window->ProjectOpen());
    EXPECT_EQ(Window->ProjectPath(), ini);
    EXPECT_EQ(ReadBytes(ProjectFile("自己", ".wir")), wiring);
    EXPECT_EQ(ReadBytes(ini), settings);
    EXPECT_EQ(Window->gcWiring()->Objects().Count(), 1);
}

TEST_F(ProjectFilesTest, SaveAsCancelledOrFailingKeepsTheProjectOpen)
{
    Start();
    // Cancelled save dialog.
    const QString ini = MakeProject(QStringLiteral("留下"));
    Open(ini);
    // An empty file reply stands for a cancelled folder dialog.
    Dialogs.Files = {QString()};
    Act("actFileSaveAs")->trigger();
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_TRUE(Window->ProjectOpen());
    EXPECT_EQ(Window->ProjectPath(), ini);
    CloseProject();

    // A project made through the dialog has no drawings on disk until its
    // first save; declining that save leaves nothing to copy.
    ASSERT_TRUE(CreateThroughDialog(
        [&](TFrmCustomer &d) { FillDialog(d, QStringLiteral("未存"), Plan()); }));
    Dialogs.Clear();
    // The declined save leaves no .wir file to copy. The error names the missing path, and the
    // original project stays open and modified.
    Dialogs.Answers = {IUserDialogs::No};
    Dialogs.Files = {App + QStringLiteral("副本")};
    Act("actFileSaveAs")->trigger();
    ASSERT_EQ(Dialogs.Messages.size(), 2u) << Dialogs.Texts().join(u" | ").toStdString();
    EXPECT_EQ(Dialogs.Messages[1].Icon, IUserDialogs::Error);
    EXPECT_TRUE(Dialogs.Messages[1].Text.contains(ProjectFile("未存", ".wir")))
        << Dialogs.Messages[1].Text.toStdString();
    EXPECT_TRUE(Window->ProjectOpen());
    EXPECT_TRUE(Window->Modified());
    EXPECT_EQ(Window->ProjectPath(), ProjectFile("未存"));
    EXPECT_EQ(Window->ProjectPage().EdtProjectName()->text(), QStringLiteral("未存"));
}

// --- Floor-plan commands ---

TEST_F(ProjectFilesTest, ImportWritesTheFloorPlanAtOnce)
{
    QDir(App).mkpath(QStringLiteral("BACKGROUND"));
    QFile::copy(Plan2(), App + QStringLiteral("BACKGROUND/upper.bmp"));
    QDir(App).mkpath(QStringLiteral("elsewhere"));
    QFile::copy(Plan2(), App + QStringLiteral("elsewhere/plan2.bmp"));
    Start();
    const QString ini = MakeProject(QStringLiteral("导入"));
    Open(ini);
    // The page moves from 1 to 2 and back, so the wiring graph is the active graph again.
    Window->PageControl()->setCurrentIndex(1);
    Window->PageControl()->setCurrentIndex(2);
    Window->PageControl()->setCurrentIndex(1);
    ASSERT_EQ(Window->ActiveGraph(), Window->gcWiring());

    // Refused outside background/; the file and field stay.
    Dialogs.Pictures = {App + QStringLiteral("elsewhere/plan2.bmp")};
    // The import is refused. The settings key, the field and Modified all stay as they were.
    Act("actEditImport")->trigger();
    EXPECT_EQ(Dialogs.Only().Text, FloorPlanRuleMessage);
    EXPECT_EQ(Key(ini, "customer", "BackgroundPath"), QStringLiteral("plan.jpg"));
    EXPECT_EQ(Window->ProjectPage().EdtBackgroundPath()->text(), Plan());
    EXPECT_FALSE(Window->Modified());

    // Cancelled: nothing.
    Dialogs.Clear();
    Dialogs.Pictures = {QString()};
    Act("actEditImport")->trigger();
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_FALSE(Window->Modified());

    // Accepted, also with the folder in other letter case.
    const QString upper = App + QStringLiteral("BACKGROUND/upper.bmp");
    // A file directly in background/ and one in the capital-letters folder are both accepted.
    for (const QString &picture : {Plan2(), upper}) {
        SCOPED_TRACE(picture.toStdString());
        Dialogs.Pictures = {picture};
        Act("actEditImport")->trigger();
        EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Texts().join(u" | ").toStdString();
        EXPECT_EQ(Window->ProjectPage().EdtBackgroundPath()->text(), picture);
        EXPECT_EQ(Window->gcWiring()->BackgroundPath(), QFileInfo(picture).fileName());
        // Import writes the key to the settings file at once, before any save.
        EXPECT_EQ(Key(ini, "customer", "BackgroundPath"), QFileInfo(picture).fileName())
            << "written before any save";
        EXPECT_TRUE(Window->Modified());
        EXPECT_TRUE(SaveEnabled());
    }
    // Closing without saving keeps the imported name.
    CloseProject(IUserDialogs::No);
    // The last import, upper.bmp, stays in the settings file after closing with No.
    EXPECT_EQ(Key(ini, "customer", "BackgroundPath"), QStringLiteral("upper.bmp"));
}

TEST_F(ProjectFilesTest, ImportOnTheDistributionBoxPageReachesTheWiringAtTheNextSave)
{
    Start();
    const QString ini = MakeProject(QStringLiteral("配电"));
    Open(ini);
    Window->PageControl()->setCurrentIndex(2);
    ASSERT_EQ(Window->ActiveGraph(), Window->gcGuard());
    // The import on the distribution-box page changes only that drawing. The wiring takes the new
    // name at the next save.
    const QString wiringRecorded = Window->gcWiring()->BackgroundPath();
    Dialogs.Pictures = {Plan2()};
    Act("actEditImport")->trigger();
    EXPECT_TRUE(Window->gcGuard()->Background().HasGraphic());
    EXPECT_EQ(Window->gcGuard()->BackgroundPath(), QStringLiteral("plan2.bmp"));
    EXPECT_EQ(Window->gcWiring()->BackgroundPath(), wiringRecorded);
    Window->ProjectPage().btnSaveFile()->click();
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Texts().join(u" | ").toStdString();
    EXPECT_EQ(Window->gcWiring()->BackgroundPath(), QStringLiteral("plan2.bmp"));
    EXPECT_EQ(Key(ini, "customer", "BackgroundPath"), QStringLiteral("plan2.bmp"));
}

TEST_F(ProjectFilesTest, ReImportReloadsTheRecordedFloorPlan)
{
    Start();
    const QString ini = MakeProject(QStringLiteral("重新"));
    Open(ini);
    Window->PageControl()->setCurrentIndex(2);
    ASSERT_EQ(Window->ActiveGraph(), Window->gcGuard());
    // The distribution box starts without a background, so the re-import below is what loads it.
    ASSERT_FALSE(Window->gcGuard()->Background().HasGraphic());

    // Re-import loads the recorded plan.jpg onto the active graph and marks the project modified,
    // but leaves the field unchanged.
    Act("actEditReImport")->trigger();
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_TRUE(Window->gcGuard()->Background().HasGraphic());
    EXPECT_EQ(Window->gcGuard()->BackgroundPath(), QStringLiteral("plan.jpg"));
    EXPECT_TRUE(Window->Modified());
    EXPECT_EQ(Window->ProjectPage().EdtBackgroundPath()->text(), Plan())
        << "the field is not changed";
    const QByteArray settings = ReadBytes(ini);

    // The file is gone.
    QFile::remove(Plan());
    // The recorded file no longer exists: re-import reports it and writes nothing.
    Act("actEditReImport")->trigger();
    EXPECT_EQ(Dialogs.Only().Text,
              QStringLiteral("该文件不存在，请重新选择户型图，户型图必须存放在程序主目录的 "
                             "background 子目录下！"));
    EXPECT_EQ(ReadBytes(ini), settings) << "re-import never writes";

    // No floor plan recorded at all: re-import runs the import.
    Dialogs.Clear();
    // The BackgroundPath key is cleared through the open settings object. Re-import then falls
    // back to the picture dialog and records its choice.
    Window->ProjectSettings()->WriteString(QStringLiteral("customer"),
                                           QStringLiteral("BackgroundPath"), QString());
    Dialogs.Pictures = {Plan2()};
    Act("actEditReImport")->trigger();
    // The queued picture was used, so the picture dialog was shown.
    EXPECT_TRUE(Dialogs.Pictures.empty()) << "the picture dialog was shown";
    EXPECT_EQ(Key(ini, "customer", "BackgroundPath"), QStringLiteral("plan2.bmp"));
}

// --- The settings file on disk ---

TEST_F(ProjectFilesTest, HandWrittenGbkSettingsOpenAndSavesStayGbk)
{
    Start();
    const QString ini = MakeProject(QStringLiteral("编码"));
    const QString plan = App + QStringLiteral("background/三居室.bmp");
    QFile::copy(Plan2(), plan);
    // The settings are hand-written with CRLF line ends and a full Windows path for
    // BackgroundPath. Only the path's file name is used, and it is looked up in App's background/.
    const QString text = QStringLiteral(
        "[customer]\r\nProjectName=手写方案\r\nCustomerName=欧阳娜娜\r\nCustomerPhone=021-6666\r\n"
        "CustomerAddress=广州市天河区体育西路\r\nCustomerEmail=a@b.cn\r\n"
        "DesignerCompany=华南设计院\r\nDesignerName=陈工\r\n"
        "BackgroundPath=C:\\Program Files\\Varneth\\background\\三居室.bmp\r\n"
        "ProjectComment=客厅需要三个插座\r\n");
    // The settings bytes are written in GBK, not UTF-8.
    WriteBytes(ini, QStringEncoder("GBK").encode(text));

    Open(ini);
    ASSERT_TRUE(Window->ProjectOpen());
    EXPECT_EQ(Window->ProjectPage().EdtProjectName()->text(), QStringLiteral("手写方案"));
    EXPECT_EQ(Window->ProjectPage().EdtCustomerName()->text(), QStringLiteral("欧阳娜娜"));
    EXPECT_EQ(Window->ProjectPage().EdtCustomerAddress()->text(),
              QStringLiteral("广州市天河区体育西路"));
    EXPECT_EQ(Window->ProjectPage().EdtDesignerCompany()->text(), QStringLiteral("华南设计院"));
    EXPECT_EQ(Window->ProjectPage().EdtDesignerName()->text(), QStringLiteral("陈工"));
    EXPECT_EQ(Window->ProjectPage().EdtProjectComment()->toPlainText(),
              QStringLiteral("客厅需要三个插座"));
    EXPECT_EQ(Window->ProjectPage().EdtBackgroundPath()->text(), plan)
        << "the folder part is ignored";

    // Re-import reads the same key the same way.
    Window->PageControl()->setCurrentIndex(2);
    // Re-import on the distribution-box page finds the same file from the same Windows-style
    // value.
    Act("actEditReImport")->trigger();
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Texts().join(u" | ").toStdString();
    EXPECT_EQ(Window->gcGuard()->BackgroundPath(), QStringLiteral("三居室.bmp"));
    Dialogs.Clear();

    Window->ProjectPage().EdtCustomerName()->setText(QStringLiteral("诸葛亮"));
    Window->ProjectPage().btnSaveFile()->click();
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Texts().join(u" | ").toStdString();
    const QByteArray bytes = ReadBytes(ini);
    // After the save, the file must decode as GBK without error. Each value must appear as GBK
    // bytes and never as its UTF-8 bytes.
    QStringDecoder gbk("GBK");
    const QString decoded = gbk.decode(bytes);
    EXPECT_FALSE(gbk.hasError());
    for (const char *value : {"诸葛亮", "手写方案", "广州市天河区体育西路", "华南设计院"}) {
        EXPECT_TRUE(
            bytes.contains(QByteArray(QStringEncoder("GBK").encode(QString::fromUtf8(value)))))
            << value;
        EXPECT_FALSE(bytes.contains(QByteArray(value))) << value << " written as UTF-8";
        EXPECT_TRUE(decoded.contains(QString::fromUtf8(value))) << value;
    }
}

TEST_F(ProjectFilesTest, FieldValuesComeBackAsTyped)
{
    Start();
    const QString ini = MakeProject(QStringLiteral("原样"));
    // The cases cover line breaks with indented and empty lines, a trailing blank, quotes and
    // backslashes (including a literal backslash-n), blanks around a value, and the longest
    // accepted value. The comment is 2045 '备' + '\n' + '尾' = 2047 characters; the address is 2047
    // '址'.
    const struct {
        const char *name;
        QString comment;
        QString address;
    } cases[] = {
        {"multi-line comment", QStringLiteral("第一行\n  第二行缩进\n\n最后一行 "),
         QStringLiteral("地址")},
        {"quotes and backslashes", QStringLiteral("\"引号\"\n\\n 不是换行"),
         QStringLiteral("\"C:\\家\\\"")},
        {"blanks around", QStringLiteral("  前后空格  "), QStringLiteral("  前后  ")},
        {"as long as a value can be", QString(2045, QChar(u'备')) + QStringLiteral("\n尾"),
         QString(2047, QChar(u'址'))},
    };
    // Each case saves, closes and reopens, then expects the text exactly as typed and the project
    // unmodified.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Open(ini);
        Window->ProjectPage().EdtProjectComment()->setPlainText(c.comment);
        Window->ProjectPage().EdtCustomerAddress()->setText(c.address);
        Window->ProjectPage().btnSaveFile()->click();
        EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Texts().join(u" | ").toStdString();
        CloseProject();
        Open(ini);
        EXPECT_EQ(Window->ProjectPage().EdtProjectComment()->toPlainText(), c.comment);
        EXPECT_EQ(Window->ProjectPage().EdtCustomerAddress()->text(), c.address);
        EXPECT_FALSE(Window->Modified());
        CloseProject();
        Dialogs.Clear();
    }
    // One character more is refused, naming the field, and nothing is written.
    Open(ini);
    const QByteArray before = ReadBytes(ini);
    // 2048 characters, one more than the longest accepted value. The save is refused, its message
    // names the address field, and the settings bytes stay unchanged.
    Window->ProjectPage().EdtCustomerAddress()->setText(QString(2048, QChar(u'址')));
    Window->ProjectPage().btnSaveFile()->click();
    EXPECT_TRUE(Dialogs.Only().Text.contains(u"客户地址")) << Dialogs.Only().Text.toStdString();
    EXPECT_TRUE(Window->Modified());
    EXPECT_EQ(ReadBytes(ini), before);
}

} // namespace
