/*
 * Drives the main window through placing library symbols, wire pieces, text and recommended
 * schemes on the project's drawings, then checks the nodes, dialogs, modified state and menus that
 * result. The PlacingTest fixture writes a four-symbol library, starts the window and creates a
 * project, so each test begins with empty drawings on pages 1 and 2, page 2 being the distribution
 * box. A placement goes through the window as the palette does it: SetPaletteTag arms a tag,
 * SetDropPending marks the drop as pending, and gcWiringDragDrop or the drawing's OnDragDrop
 * consumes it. Dialogs records each message shown and answers from a queue that a test fills
 * before acting.
 */
#include "QStringPrinter.h"
#include "WorkspaceTestSupport.h"

#include "GraphHistory.h"

#include "GraphControl.h"
#include "GraphLink.h"
#include "GraphNode.h"
#include "LineNode.h"
#include "NavBar.h"
#include "RectangularNode.h"

#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

namespace {

// A project open on a small library: a lamp that brings its switch, a
// socket, and a breaker of the distribution box.
class PlacingTest : public WorkspaceTest {
protected:
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        // The templates folder must exist before Start, and the scheme tests write their .prj
        // files into it.
        QDir(App).mkpath(QStringLiteral("templates"));
        // As the tests use it, this library has a lamp at tag 0 whose companion switch is tag 1, a
        // socket at tag 2 and a breaker at tag 3.
        WriteFourSymbolLibrary(App, Qt::white);
        Start();
        CreateOnPage0(QStringLiteral("placing"));
    }

    // The tab is switched first because ActiveGraph follows the current page.
    TGraphControl *Show(int page)
    {
        Window->PageControl()->setCurrentIndex(page);
        return Window->ActiveGraph();
    }
    // The default point (57, 43) is not a round position, so the expected (50, 40) corners in the
    // tests show where a drop lands after snapping.
    void Drop(TGraphControl *graph, int tag, QPoint at = QPoint(57, 43))
    {
        Window->SetPaletteTag(tag);
        Window->SetDropPending(true);
        Window->gcWiringDragDrop(graph, at);
    }
    // The cast assumes the object at that index is a node; links are cast separately where a test
    // needs one.
    static TGraphNode *Node(TGraphControl *graph, int index)
    {
        return static_cast<TGraphNode *>(graph->Objects()[index]);
    }
};

TEST_F(PlacingTest, ALampBringsItsSwitchEightyUnitsLowerAndLinksThem)
{
    TGraphControl *graph = Show(1);
    Drop(graph, 0);
    ASSERT_EQ(graph->Objects().Count(), 3);
    TGraphNode *lamp = Node(graph, 0);
    TGraphNode *light = Node(graph, 1);
    auto *link = static_cast<TGraphLink *>(graph->Objects()[2]);
    // A 40 x 40 lamp dropped at (57, 43) takes (50, 40, 90, 80); its switch goes 80 lower, from
    // top 40 to top 120.
    EXPECT_EQ(lamp->GetBoundsRect(), TRect(50, 40, 90, 80));
    EXPECT_EQ(light->GetBoundsRect(), TRect(50, 120, 90, 160));
    EXPECT_EQ(link->FromNode(), lamp);
    EXPECT_EQ(link->ToNode(), light);
    // After the drop only the link is selected, the palette is armed with the companion's tag, the
    // pending drop is spent and the drawing is back in edit mode.
    EXPECT_TRUE(link->Selected());
    EXPECT_EQ(graph->SelectedCount(), 1);
    EXPECT_EQ(Window->PaletteTag(), 1) << "the companion's index";
    EXPECT_FALSE(Window->DropPending());
    EXPECT_EQ(graph->CommandMode(), cmEdit);
    // Each node as the library gives it.
    EXPECT_EQ(lamp->Tag(), 0);
    EXPECT_EQ(light->Tag(), 1);
    EXPECT_EQ(lamp->Text(), QStringLiteral("F01"));
    EXPECT_TRUE(lamp->IsCodeNode());
    EXPECT_EQ(lamp->Margin(), 3);
    EXPECT_EQ(lamp->Font().Size(), 10);
    EXPECT_EQ(lamp->Font().Style(), fsBold);
    EXPECT_EQ(lamp->Font().Color(), TColor(0x00FF0000));
    EXPECT_FALSE(lamp->ParentFont());
    EXPECT_EQ(lamp->IconCaption(), QStringLiteral("吸顶灯"));
    EXPECT_EQ(lamp->IconSystem(), QStringLiteral("电器线路"));
    EXPECT_EQ(lamp->IconType(), QStringLiteral("灯"));
    EXPECT_EQ(lamp->IconSmallImagePath(), QStringLiteral("F01.bmp"));
    EXPECT_EQ(lamp->Background().GraphicClassName(), QStringLiteral("TBitmap"));
    // Placing a symbol marks the project modified.
    EXPECT_TRUE(Window->Modified());
}

TEST_F(PlacingTest, SymbolSizesAndDropPoints)
{
    const struct {
        int page;
        int tag;
        int zoom;
        TRect bounds;
    } cases[] = {
        {1, 2, 100, TRect(50, 40, 90, 80)},  // a socket: 40 x 40
        {1, 2, 200, TRect(25, 20, 65, 60)},  // the snapped control point, at 200 %
        {2, 3, 100, TRect(50, 40, 150, 80)}, // a breaker: 100 x 40
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tag);
        TGraphControl *graph = Show(c.page);
        // Each case clears the drawing so that its node is the only object, at index 0; the zoom
        // is set before the drop so the drop point is read at that zoom.
        graph->Clear();
        graph->SetZoom(c.zoom);
        Drop(graph, c.tag);
        ASSERT_EQ(graph->Objects().Count(), 1);
        EXPECT_EQ(Node(graph, 0)->GetBoundsRect(), c.bounds);
    }
}

TEST_F(PlacingTest, ToolsPlaceWirePiecesAndTextOnce)
{
    TGraphControl *graph = Show(2);
    const struct {
        int tag;
        TGraphObjectClassRef cls;
        int width, height;
    } cases[] = {{10000, &THLineNode::Class, 100, 40},
                 {20000, &TVLineNode::Class, 40, 100},
                 {50000, &TTextNode::Class, 100, 40}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tag);
        graph->Clear();
        Drop(graph, c.tag);
        ASSERT_EQ(graph->Objects().Count(), 1);
        TGraphNode *node = Node(graph, 0);
        EXPECT_EQ(node->ClassType(), c.cls);
        EXPECT_EQ(node->GetBoundsRect(), TRect(50, 40, 50 + c.width, 40 + c.height));
        EXPECT_EQ(node->Tag(), c.tag);
        EXPECT_FALSE(Window->DropPending());
        // A second drop needs a new press.
        Window->gcWiringDragDrop(graph, QPoint(200, 200));
        EXPECT_EQ(graph->Objects().Count(), 1);
    }
}

TEST_F(PlacingTest, WiringSymbolsStaySquareWirePiecesDoNot)
{
    TGraphControl *graph = Show(1);
    Drop(graph, 2);
    TGraphNode *socket = Node(graph, 0);
    // Setting only the width of a wiring symbol brings its height along to 60, while the wire
    // piece takes 150 x 25 as given.
    socket->SetWidth(60);
    EXPECT_EQ(socket->Width(), 60);
    EXPECT_EQ(socket->Height(), 60);
    Drop(graph, 10000);
    TGraphNode *wire = Node(graph, 1);
    wire->SetBounds(wire->Left(), wire->Top(), 150, 25);
    EXPECT_EQ(wire->Width(), 150);
    EXPECT_EQ(wire->Height(), 25);
}

// A clipboard block that does not read, pasted with the drawing's own
// Ctrl+V, reaches the designer as an error message; the drawing is unchanged
// and the project not marked modified.
TEST_F(PlacingTest, ABadClipboardBlockIsReportedNotFatal)
{
    TGraphControl *graph = Show(1);
    Drop(graph, 2);
    // Saving first makes a disabled Save the baseline, so the failed paste is shown not to mark
    // the project modified.
    Window->actFileSaveExecute();
    ASSERT_FALSE(SaveEnabled());
    auto *block = new QMimeData;
    // The block is given the drawing's own clipboard format so that Ctrl+V tries to read it.
    block->setData(TGraphControl::ClipboardMimeType(), QByteArray("\x05\x00\x00\x00junk", 8));
    QGuiApplication::clipboard()->setMimeData(block);
    // Some platforms' clipboards do not hold the custom format; without it the paste would never
    // be tried.
    if (!QGuiApplication::clipboard()->mimeData()->hasFormat(TGraphControl::ClipboardMimeType()))
        GTEST_SKIP() << "no working clipboard on this platform";
    // Cleared so that Only() sees the paste's message alone.
    Dialogs.Clear();
    QTest::keyClick(graph, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Dialogs.Only().Text, QStringLiteral("读取数据出错，文件可能已损坏或不完整"));
    EXPECT_EQ(Dialogs.Only().Icon, IUserDialogs::Error);
    EXPECT_EQ(graph->Objects().Count(), 1);
    EXPECT_FALSE(SaveEnabled());
}

TEST_F(PlacingTest, DeleteAsksEvenWithNothingSelected)
{
    TGraphControl *graph = Show(1);
    Drop(graph, 2);
    // The selection is emptied and the modified flag reset so the first delete starts from nothing
    // selected and an unmodified project.
    graph->SelectedObjects().Clear();
    Window->SetModified(false);
    // Answers are queued before the action runs; this Yes answers the confirmation.
    Dialogs.Answers.push_back(IUserDialogs::Yes);
    Act("actEditDel")->trigger();
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text, QStringLiteral("你确定要删除选中的图例吗？"));
    EXPECT_EQ(graph->Objects().Count(), 1);
    // With nothing selected the question is still asked and the project is marked modified, though
    // no object is removed.
    EXPECT_TRUE(Window->Modified());

    graph->Objects()[0]->SetSelected(true);
    // No leaves the node, and the Yes that follows removes it.
    Dialogs.Answers.push_back(IUserDialogs::No);
    Act("actEditDel")->trigger();
    EXPECT_EQ(graph->Objects().Count(), 1) << "No changes nothing";
    Dialogs.Answers.push_back(IUserDialogs::Yes);
    Act("actEditDel")->trigger();
    EXPECT_EQ(graph->Objects().Count(), 0);
}

TEST_F(PlacingTest, ZoomingOutTheDistributionBoxStopsAtItsMinimum)
{
    TGraphControl *graph = Show(2);
    std::vector<int> zooms;
    // Starting at 100 %, five zoom-outs step 75, 50, 25, 10, then hold at the minimum of 10.
    for (int i = 0; i < 5; ++i) {
        Act("actDisplayZoomOut")->trigger();
        zooms.push_back(graph->Zoom());
    }
    EXPECT_EQ(zooms, std::vector<int>({75, 50, 25, 10, 10}));
    // actDisplayZoom goes straight back to 100 %.
    Act("actDisplayZoom")->trigger();
    EXPECT_EQ(graph->Zoom(), 100);
}

TEST_F(PlacingTest, TheObjectMenuOfTheDistributionBoxFollowsTheSelection)
{
    TGraphControl *graph = Show(2);
    Drop(graph, 3, QPoint(10, 10));
    Drop(graph, 3, QPoint(10, 100));
    // Two breakers and one horizontal wire piece, so the selection can be either symbols or a
    // wire.
    Drop(graph, 10000, QPoint(200, 10));
    const auto visible = [this](const char *name) { return Act(name)->isVisible(); };
    graph->SelectedObjects().Clear();
    graph->Objects()[0]->SetSelected(true);
    graph->Objects()[1]->SetSelected(true);
    // pmObjPopup sets each action's visibility from the current selection and page before the menu
    // is used.
    Window->pmObjPopup();
    EXPECT_TRUE(visible("actObjH") && visible("actObjV"));
    EXPECT_FALSE(visible("actObjRight") || visible("actObjLeft") || visible("actObjRound"));
    EXPECT_FALSE(visible("actSetProp"));

    graph->SelectedObjects().Clear();
    graph->Objects()[2]->SetSelected(true);
    Window->pmObjPopup();
    EXPECT_TRUE(visible("actSetProp"));
    EXPECT_FALSE(visible("actObjH") || visible("actObjV") || visible("actObjRight"));

    // Only the page changes; pmObjPopup then shows the page 1 set of actions, without actSetProp.
    Show(1);
    Window->pmObjPopup();
    EXPECT_FALSE(visible("actSetProp"));
    EXPECT_TRUE(visible("actObjRight") && visible("actObjH"));
}

// A drop whose picture does not load is reported once and places nothing,
// not even the lamp whose switch's picture is the one missing.
TEST_F(PlacingTest, ADropWhosePictureFailsIsReportedOnceAndLeavesTheDrawingInSelectMode)
{
    TGraphControl *graph = Show(1);
    const struct {
        const char *name;
        const char *missing;
        int tag;
    } cases[] = {{"the symbol's picture", "B01", 2}, {"the companion's picture", "A01", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // One picture is removed per case and written back at the end of the loop, so the next
        // case sees the full library.
        const QString picture = App + QStringLiteral("iconstore/20/%1.bmp").arg(c.missing);
        const QByteArray bytes = ReadBytes(picture);
        QFile::remove(picture);
        Dialogs.Clear();
        // As the drawing receives it, with the item's drag data.
        Window->SetPaletteTag(c.tag);
        Window->SetDropPending(true);
        TNavBarItem item;
        item.Tag = c.tag;
        // The drop carries the palette item's own drag data; the unique_ptr owns it because the
        // QDropEvent does not.
        std::unique_ptr<QMimeData> data(TNavBar::MimeDataFor(item));
        QDropEvent drop(QPointF(57, 43), Qt::CopyAction, data.get(), Qt::LeftButton,
                        Qt::NoModifier);
        graph->OnDragDrop(graph, &drop);
        // Only() also requires that exactly one message was shown.
        EXPECT_TRUE(Dialogs.Only().Text.contains(QLatin1String(c.missing)))
            << Dialogs.Only().Text.toStdString();
        EXPECT_EQ(graph->Objects().Count(), 0);
        EXPECT_EQ(graph->CommandMode(), cmEdit);
        // EXPECT failures do not leave the loop, so the picture is restored even when a check
        // fails.
        WriteBytes(picture, bytes);
    }
}

// Library pictures named with "\" load on a drop as in the palettes.
TEST_F(PlacingTest, PictureNamesWithBackslashesWorkOnADrop)
{
    QDir(App).mkpath(QStringLiteral("iconstore/20/sub"));
    // The socket's picture is copied under sub/ and its library entry rewritten to name it with a
    // backslash.
    QFile::copy(App + QStringLiteral("iconstore/20/B01.bmp"),
                App + QStringLiteral("iconstore/20/sub/B09.bmp"));
    QString xml = QString::fromUtf8(ReadBytes(App + QStringLiteral("iconstore.xml")));
    xml.replace(QStringLiteral("<smallimage>B01.bmp</smallimage>"),
                QStringLiteral("<smallimage>sub\\B09.bmp</smallimage>"));
    WriteBytes(App + QStringLiteral("iconstore.xml"), xml.toUtf8());
    // The window is rebuilt so the library is read again from the edited XML, and no message may
    // come from that load.
    CloseProject();
    Window.reset();
    Dialogs.Clear();
    Start();
    ASSERT_TRUE(Dialogs.Messages.empty()) << Dialogs.Texts().join(u" | ").toStdString();
    CreateOnPage0(QStringLiteral("反斜杠"));
    TGraphControl *graph = Show(1);
    Drop(graph, 2);
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Texts().join(u" | ").toStdString();
    ASSERT_EQ(graph->Objects().Count(), 1);
    // HasGraphic confirms the picture named with the backslash was found and loaded.
    EXPECT_TRUE(Node(graph, 0)->Background().HasGraphic());
}

// While an item is armed only a palette item's drag is accepted; a file
// dragged in from a file manager places nothing.
TEST_F(PlacingTest, OnlyPaletteDragsAreAcceptedByTheDrawings)
{
    TGraphControl *graph = Show(2);
    Window->SetPaletteTag(10000);
    Window->SetDropPending(true);
    auto *file = new QMimeData;
    // A file URL is the only content of this drag, as a file manager's drag would have.
    file->setUrls({QUrl::fromLocalFile(Plan())});
    TNavBarItem item;
    item.Tag = 10000;
    const struct {
        const char *name;
        std::unique_ptr<QMimeData> data;
        bool accepted;
    } cases[] = {
        {"a file", std::unique_ptr<QMimeData>(file), false},
        {"a palette item", std::unique_ptr<QMimeData>(TNavBar::MimeDataFor(item)), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDragMoveEvent over(QPoint(60, 60), Qt::CopyAction, c.data.get(), Qt::LeftButton,
                            Qt::NoModifier);
        // The event is ignored first so that isAccepted reflects only what OnDragOver decides.
        over.ignore();
        graph->OnDragOver(graph, &over);
        EXPECT_EQ(over.isAccepted(), c.accepted);
        QDropEvent drop(QPointF(60, 60), Qt::CopyAction, c.data.get(), Qt::LeftButton,
                        Qt::NoModifier);
        graph->OnDragDrop(graph, &drop);
        // The file case runs first, and the palette case still places a node afterwards, so a
        // refused drop leaves the armed tag and pending flag in place.
        EXPECT_EQ(graph->Objects().Count(), c.accepted ? 1 : 0);
    }
}

TEST_F(PlacingTest, ARecommendedSchemeReplacesTheDistributionBoxWhenConfirmed)
{
    {
        // A separate drawing with one text node is saved as the scheme; it is destroyed at the end
        // of the block, before the window loads the file.
        TGraphControl scheme;
        scheme.InsertNode(TRect(0, 0, 100, 40), &TTextNode::Class)->SetText(QStringLiteral("照明"));
        scheme.SaveToFile(App + QStringLiteral("templates/一室一厅.prj"));
    }
    TGraphControl *guard = Show(2);
    Drop(guard, 10000);
    // The scheme file is chosen by name, and tag 60001 dropped on a drawing loads it after
    // confirmation.
    Window->SetSchemeFileName(QStringLiteral("一室一厅.prj"));
    Dialogs.Answers.push_back(IUserDialogs::No);
    Drop(guard, 60001);
    EXPECT_EQ(guard->Objects().Count(), 1) << "No keeps the drawing";
    // Two confirmed loads through gcWiring(): one object afterwards shows the distribution box is
    // cleared before each load, not appended to.
    for (int i = 0; i < 2; ++i) {
        Dialogs.Answers.push_back(IUserDialogs::Yes);
        Drop(Window->gcWiring(), 60001); // whichever drawing it lands on
    }
    ASSERT_EQ(guard->Objects().Count(), 1) << "cleared before each load";
    EXPECT_EQ(guard->Objects()[0]->Text(), QStringLiteral("照明"));
    EXPECT_TRUE(Window->DropPending()) << "a scheme drop leaves the pending drop";
}

// A scheme that cannot be read leaves the drawing as it was and names the file.
TEST_F(PlacingTest, ADamagedRecommendedSchemeChangesNothing)
{
    const QString file = App + QStringLiteral("templates/坏方案.prj");
    TGraphControl *guard = Show(2);
    Drop(guard, 10000);
    Window->SetSchemeFileName(QStringLiteral("坏方案.prj"));
    const struct {
        const char *name;
        QByteArray content;
    } cases[] = {{"empty", QByteArray()}, {"garbage", QByteArray(300, 'x')}, {"cut short", "0.GS"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(file, c.content);
        Dialogs.Clear();
        Dialogs.Answers.push_back(IUserDialogs::Yes);
        // The drop's handler shows the error of the command in a message box.
        QString error;
        // The error may leave Drop as an exception; its message must name the scheme file.
        try {
            Drop(guard, 60001);
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        EXPECT_EQ(guard->Objects().Count(), 1) << "the drawing stays";
        EXPECT_TRUE(error.contains(QStringLiteral("坏方案.prj"))) << error.toStdString();
    }
    // A failed load must not add an undo step named for the recommended scheme.
    EXPECT_FALSE(Window->HistoryOf(guard)->CanUndo() &&
                 Window->HistoryOf(guard)->UndoName().contains(QStringLiteral("推荐方案")))
        << "no step was recorded";
}

} // namespace

namespace {

TEST_F(PlacingTest, RecommendedSchemesAreListedByExactExtension)
{
    const QString folder = App + QStringLiteral("templates/");
    WriteBytes(folder + QStringLiteral("一室一厅.prj"), "0.GS");
    WriteBytes(folder + QStringLiteral("readme.txt"), "x");
    WriteBytes(folder + QStringLiteral("两室一厅.PRJ"), "0.GS");
    WriteBytes(folder + QStringLiteral(".隐藏.prj"), "0.GS");
    QDir(folder).mkdir(QStringLiteral("folder.prj"));
    // ListSchemeFiles matches the .prj extension without regard to case, includes hidden files,
    // and leaves out other extensions and directories.
    const QStringList listed = TFrmMain::ListSchemeFiles(folder);
    EXPECT_TRUE(listed.contains(QStringLiteral("两室一厅.PRJ"))) << "the pattern ignores case";
    EXPECT_TRUE(listed.contains(QStringLiteral(".隐藏.prj"))) << "hidden files count";
    EXPECT_FALSE(listed.contains(QStringLiteral("readme.txt")));
    EXPECT_FALSE(listed.contains(QStringLiteral("folder.prj")));

    Window->LoadRecommendedSchemes();
    // Loading twice must rebuild the group, so each scheme appears once.
    Window->LoadRecommendedSchemes(); // again: the group is rebuilt, not doubled
    QStringList captions;
    for (const TNavBarItem *item : Window->navBarGuard()->Groups(0)->Links()) {
        captions << item->Caption;
        // The tag is the file's place in the listing, skipped entries included.
        EXPECT_EQ(item->Tag, 60001 + listed.indexOf(item->Hint)) << item->Hint.toStdString();
    }
    // Sorted so the comparison does not depend on the group's order; captions are the file names
    // without the extension.
    captions.sort();
    EXPECT_EQ(captions, QStringList({QStringLiteral(".隐藏"), QStringLiteral("一室一厅")}));
}

} // namespace
