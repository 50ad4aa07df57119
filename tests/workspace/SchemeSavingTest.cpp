/*
 * Tests the command that saves the page-2 drawing (gcGuard) as a recommended scheme in the
 * program's templates folder. They cover where the command sits and on which pages it is enabled,
 * the .prj file it writes and the single palette item that lists it, and the confirmation before a
 * file is replaced. They also check that refused names, a cancel and a failed write leave no file
 * and no item. The fixture creates a project, switches to page 2 and puts one text node on its
 * drawing. SaveAsScheme queues a zero-delay timer that fills in the name dialog and presses a
 * button once the triggered action has shown that dialog modally.
 */
#include "QStringPrinter.h"
#include "WorkspaceTestSupport.h"

#include "NavBar.h"
#include "RectangularNode.h"
#include "WiringSetProjectName.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace {

// "保存为推荐方案" on a project whose distribution-box drawing holds one label.
class SchemeSavingTest : public WorkspaceTest {
protected:
    // Ends in '/', so a scheme's path is the folder plus its file name.
    QString Folder;

    void SetUp() override
    {
        WorkspaceTest::SetUp();
        Folder = App + QStringLiteral("templates/");
        QDir(App).mkpath(QStringLiteral("templates"));
        Start();
        Window->show(); // lists the schemes already there
        CreateOnPage0(QStringLiteral("方案库"));
        // Page 2 shows gcGuard, the drawing the command saves and the label below goes on.
        Window->PageControl()->setCurrentIndex(2);
        Window->gcGuard()
            ->InsertNode(TRect(0, 0, 100, 40), &TTextNode::Class)
            ->SetText(QStringLiteral("照明回路"));
    }

    // Types name into the name dialog and presses "确定" (or "取消").
    void SaveAsScheme(const QString &name, bool ok = true)
    {
        // The timer fires inside the modal loop that trigger() starts, so the name dialog is
        // already the active modal widget when the lambda looks for it.
        QTimer::singleShot(0, Window.get(), [=] {
            auto *dialog = ShownDialog<TFrmSetProjectName>();
            ASSERT_NE(dialog, nullptr);
            dialog->edtProjectName->setText(name);
            (ok ? dialog->btnOK : dialog->btnCancel)->click();
        });
        Act("actSaveAsProject")->trigger();
    }
    std::vector<TNavBarItem *> SchemeItems() const
    {
        // Group 0 of the page-2 palette holds the scheme items.
        return Window->navBarGuard()->Groups(0)->Links();
    }
};

TEST_F(SchemeSavingTest, OfferedInTheFileAndBackgroundMenusWhileTheDistributionBoxIsCurrent)
{
    QAction *command = Act("actSaveAsProject");
    EXPECT_EQ(command->text(), QStringLiteral("保存为推荐方案"));
    EXPECT_TRUE(Window->pmBase()->actions().contains(command));
    QMenu *file = Window->menuBar()->actions()[0]->menu();
    EXPECT_EQ(file->title(), QStringLiteral("文件"));
    EXPECT_TRUE(file->actions().contains(command));
    // The menus keep their shape: the command is disabled, never hidden.
    const auto shown = [file] {
        QStringList items;
        for (QAction *item : file->actions())
            if (item->isVisible())
                items << item->text();
        return items;
    };
    const QStringList shape = shown();
    const struct {
        int page;
        bool enabled;
    } steps[] = {{2, true}, {3, true}, {1, false}, {0, false}, {2, true}};
    for (const auto &step : steps) {
        Window->PageControl()->setCurrentIndex(step.page);
        EXPECT_EQ(command->isEnabled(), step.enabled) << "page " << step.page;
        EXPECT_EQ(shown(), shape) << "page " << step.page;
    }
}

TEST_F(SchemeSavingTest, SavesTheDrawingAndListsItOnce)
{
    SaveAsScheme(QStringLiteral("三室两厅"));
    ASSERT_TRUE(Dialogs.Messages.empty()) << Dialogs.Texts().join(u" | ").toStdString();
    const QString file = Folder + QStringLiteral("三室两厅.prj");
    int objects = 0;
    ASSERT_TRUE(LoadsAsDiagram(file, &objects));
    EXPECT_EQ(objects, 1);
    // One item is expected, with the name as caption, the file name as hint and the tag 65000 that
    // the code gives a newly saved scheme.
    ASSERT_EQ(SchemeItems().size(), 1u);
    const TNavBarItem *item = SchemeItems()[0];
    EXPECT_EQ(item->Caption, QStringLiteral("三室两厅"));
    EXPECT_EQ(item->Hint, QStringLiteral("三室两厅.prj"));
    EXPECT_EQ(item->Tag, 65000);
    // The dialog is still a child of the window after it closed, so the same instance is reused
    // and keeps the last name typed.
    EXPECT_EQ(Window->findChild<TFrmSetProjectName *>()->edtProjectName->text(),
              QStringLiteral("三室两厅"))
        << "the dialog keeps the last name";

    // Saving under that name again asks first; No keeps the file.
    Window->gcGuard()->InsertNode(TRect(0, 100, 100, 140), &TTextNode::Class);
    // A second node is added first, so a file replaced despite No would differ from these bytes.
    const QByteArray saved = ReadBytes(file);
    Dialogs.Answers = {IUserDialogs::No};
    SaveAsScheme(QStringLiteral("三室两厅"));
    EXPECT_TRUE(Dialogs.Only().Text.contains(QStringLiteral("三室两厅")));
    EXPECT_EQ(ReadBytes(file), saved);

    // Yes replaces it, and the palette still lists it once.
    Dialogs.Clear();
    Dialogs.Answers = {IUserDialogs::Yes};
    SaveAsScheme(QStringLiteral("三室两厅"));
    EXPECT_TRUE(LoadsAsDiagram(file, &objects));
    // Two objects show that Yes wrote the current two-node drawing.
    EXPECT_EQ(objects, 2);
    EXPECT_EQ(SchemeItems().size(), 1u);

    // The saved scheme is applied like any other.
    Window->navBarGuard()->PressItem(SchemeItems()[0]);
    Window->gcGuard()->Clear();
    Dialogs.Answers = {IUserDialogs::Yes};
    Window->gcWiringDragDrop(Window->gcGuard(), QPoint(10, 10));
    EXPECT_EQ(Window->gcGuard()->Objects().Count(), 2);
}

TEST_F(SchemeSavingTest, AFileListedAtStartUpIsReplacedOnlyWhenConfirmedAndNotListedTwice)
{
    // "old" is not a diagram, so a file that loads afterwards proves it was replaced; the item
    // keeps its start-up tag 60001 instead of a second item being added.
    WriteBytes(Folder + QStringLiteral("一室一厅.prj"), "old");
    Window->LoadRecommendedSchemes();
    ASSERT_EQ(SchemeItems().size(), 1u);
    Dialogs.Answers = {IUserDialogs::Yes};
    SaveAsScheme(QStringLiteral("一室一厅"));
    EXPECT_TRUE(LoadsAsDiagram(Folder + QStringLiteral("一室一厅.prj")));
    ASSERT_EQ(SchemeItems().size(), 1u);
    EXPECT_EQ(SchemeItems()[0]->Tag, 60001);
}

TEST_F(SchemeSavingTest, RefusedNamesAndFailedWritesLeaveNoFileAndNoItem)
{
    // Empty, slash, "..", backslash path, colon, question mark and trailing dot are each refused
    // with a message containing the listed text.
    const struct {
        QString name;
        const char *message;
    } cases[] = {
        {QString(), "推荐方案名称不能为空！"},     {QStringLiteral("a/b"), "推荐方案名称"},
        {QStringLiteral(".."), "推荐方案名称"},    {QStringLiteral("..\\上级"), "推荐方案名称"},
        {QStringLiteral("冒:号"), "推荐方案名称"}, {QStringLiteral("问?号"), "推荐方案名称"},
        {QStringLiteral("尾点."), "推荐方案名称"},
    };
    // The snapshot covers the whole program folder, so a stray file written anywhere under it
    // would be caught.
    const QStringList before = TreeOf(App);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Dialogs.Clear();
        SaveAsScheme(c.name);
        EXPECT_TRUE(Dialogs.Only().Text.contains(QString::fromUtf8(c.message)))
            << Dialogs.Only().Text.toStdString();
        EXPECT_EQ(TreeOf(App), before);
        EXPECT_TRUE(SchemeItems().empty());
    }

    // Cancelling writes nothing either.
    Dialogs.Clear();
    // Cancelling shows no message and writes nothing.
    SaveAsScheme(QStringLiteral("取消的"), false);
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_EQ(TreeOf(App), before);

    // A write that fails is reported, and nothing is listed.
    QDir(Folder).removeRecursively();
    // A plain file takes the templates folder's name, so the scheme cannot be written there;
    // Messages is still empty from the cancel, so Only() sees just the error.
    WriteBytes(App + QStringLiteral("templates"), "a file where the folder should be");
    SaveAsScheme(QStringLiteral("写不了"));
    EXPECT_EQ(Dialogs.Only().Icon, IUserDialogs::Error);
    EXPECT_TRUE(SchemeItems().empty());
}

} // namespace
