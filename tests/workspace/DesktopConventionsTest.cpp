/*
 * Checks the main window's desktop habits on the WorkspaceTest fixture: standard shortcuts and
 * their uniqueness, the order of the 显示 menu, which zoom keys the wiring drawing keeps from the
 * window, the status bar's scheme, unsaved and zoom texts, and that every page fits a small
 * screen. Fixture tests call Start first, then reach the window through Window and its actions
 * through Act. PanningTest builds a bare TWorkspaceGraph with nodes at opposite corners, so drags
 * and ZoomToFit can be checked in view pixels and drawing units. The font and message-box tests
 * need no window.
 */
#include "QStringPrinter.h"
#include "WorkspaceTestSupport.h"

#include "InterfaceFont.h"
#include "RectangularNode.h"
#include "WorkspaceGraph.h"
#include "WorkspaceStatusBar.h"

#include <QAction>
#include <QGlyphRun>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSet>
#include <QTest>
#include <QTextLayout>
#include <QWheelEvent>

namespace {

using DesktopConventionsTest = WorkspaceTest;

// Each listed action must carry exactly this portable-text key; the loop after it then covers
// every action of the window and every alternative shortcut of each, so a clash between any two is
// caught.
TEST_F(DesktopConventionsTest, StandardShortcutsAreOnTheirCommands)
{
    Start();
    const struct {
        const char *action;
        const char *keys;
    } cases[] = {
        {"actFileCreate", "Ctrl+N"},    {"actFileOpen", "Ctrl+O"},       {"actFileSave", "Ctrl+S"},
        {"actFilePrint", "Ctrl+P"},     {"actEditSelAll", "Ctrl+A"},     {"actAboutHelp", "F1"},
        {"actDisplayZoonIn", "Ctrl+="}, {"actDisplayZoomOut", "Ctrl+-"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Act(c.action)->shortcut().toString(QKeySequence::PortableText),
                  QLatin1String(c.keys))
            << c.action;
    // A key bound twice would fire neither command.
    QSet<QString> seen;
    for (const auto &[name, action] : Window->Actions())
        for (const QKeySequence &keys : action->shortcuts()) {
            // Portable text gives one spelling per sequence, so two actions bound to the same key
            // meet in the set whatever the platform's own key names are.
            const QString text = keys.toString(QKeySequence::PortableText);
            EXPECT_FALSE(seen.contains(text)) << text.toStdString();
            seen << text;
        }
}

// The faces a caption is drawn in, as the menus lay it out.
QStringList FacesOf(const QString &caption, const QFont &font)
{
    // One unwrapped line is enough: glyphRuns then holds a run per face the text was shaped with,
    // so a caption drawn wholly in one face yields a single family name and a mixed one yields
    // several.
    QTextLayout layout(caption, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun &run : layout.glyphRuns())
        faces << run.rawFont().familyName();
    return faces;
}

TEST(InterfaceFontTest, TheDesktopsFontStaysWithChineseInItsSimplifiedForms)
{
    // A fractional size of 10.5 points checks that WithChineseFallback keeps the size exactly as
    // well as keeping the desktop family first and adding the Chinese faces behind it.
    QFont desktop(QStringLiteral("DejaVu Sans"));
    desktop.setPointSizeF(10.5);
    const QFont font = InterfaceFont::WithChineseFallback(desktop);
    EXPECT_EQ(font.families().value(0), QStringLiteral("DejaVu Sans"))
        << "the desktop's family first";
    EXPECT_EQ(font.pointSizeF(), 10.5);
    // The Chinese caption must be shaped wholly in the simplified face and the Latin word wholly
    // in the desktop's face, so the fallback only catches what the desktop family lacks.
    EXPECT_EQ(FacesOf(QStringLiteral("浏览户型图"), font), QStringList{"Noto Sans CJK SC"})
        << "not the Japanese forms of the fallbacks";
    EXPECT_EQ(FacesOf(QStringLiteral("Varneth"), font), QStringList{"DejaVu Sans"});
    // Applying the fallback to a font that already has it leaves the family list unchanged, so it
    // can be called again without stacking duplicate families.
    EXPECT_EQ(InterfaceFont::WithChineseFallback(font).families(), font.families()) << "added once";
}

TEST_F(DesktopConventionsTest, FitToWindowFollowsOriginalSizeInTheDisplayMenu)
{
    Start();
    QMenu *display = nullptr;
    // Each menu-bar action stands for one top menu; the 显示 menu is found by its caption, and
    // display stays null if none matches.
    for (QAction *menu : Window->menuBar()->actions())
        if (menu->text() == u"显示")
            display = menu->menu();
    ASSERT_NE(display, nullptr);
    QStringList items;
    // Separators are written as "-" so the expected list fixes both the items' order and where the
    // groups break.
    for (QAction *item : display->actions())
        items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(items, QStringList({"显示户型图", "显示所有图例", "显示网格", "-", "放大", "缩小",
                                  "原始大小", "适合窗口"}));
    // Fit to window depends on an open project: disabled right after Start, enabled once
    // CreateOnPage0 has made one.
    EXPECT_FALSE(Act("actDisplayFit")->isEnabled()) << "no drawing without a project";
    CreateOnPage0(QStringLiteral("fit"));
    EXPECT_TRUE(Act("actDisplayFit")->isEnabled());
}

// The drawing's own zoom keys are not taken by the window's shortcuts,
// while Ctrl and the main keyboard's minus reach the command.
TEST_F(DesktopConventionsTest, TheDrawingKeepsItsKeypadZoomKeys)
{
    Start();
    // A ShortcutOverride event that the widget accepts keeps the key for the widget; left ignored,
    // it lets the window's shortcut fire. A QEvent starts out accepted, so it is ignored first and
    // only the drawing's own handling can accept it again.
    const auto overridden = [this](int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::ShortcutOverride, key, modifiers);
        event.ignore();
        QApplication::sendEvent(Window->gcWiring(), &event);
        return event.isAccepted();
    };
    // Keypad minus with Ctrl and keypad plus stay with the drawing, while Ctrl with the main
    // keyboard's minus and an unrelated Ctrl+A go on to the window's commands.
    EXPECT_TRUE(overridden(Qt::Key_Minus, Qt::KeypadModifier | Qt::ControlModifier));
    EXPECT_TRUE(overridden(Qt::Key_Plus, Qt::KeypadModifier));
    EXPECT_FALSE(overridden(Qt::Key_Minus, Qt::ControlModifier));
    EXPECT_FALSE(overridden(Qt::Key_A, Qt::ControlModifier));
}

TEST_F(DesktopConventionsTest, StatusBarShowsSchemeUnsavedMarkAndZoom)
{
    Start();
    TWorkspaceStatusBar *status = Window->Status();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->SchemeText(), QStringLiteral("未打开方案"));
    EXPECT_EQ(status->ModifiedText(), QString());
    EXPECT_EQ(status->ZoomText(), QString());

    CreateOnPage0(QStringLiteral("客厅方案"));
    EXPECT_EQ(status->SchemeText(), QStringLiteral("方案：客厅方案"));
    EXPECT_EQ(status->ModifiedText(), QString());
    EXPECT_EQ(status->ZoomText(), QStringLiteral("缩放：100%"));

    // Editing any project field marks the scheme as modified, and one zoom-in step takes the
    // current drawing from 100% to 110%.
    Window->ProjectPage().EdtCustomerPhone()->setText(QStringLiteral("13900000000"));
    EXPECT_EQ(status->ModifiedText(), QStringLiteral("已修改"));
    Act("actDisplayZoonIn")->trigger();
    EXPECT_EQ(status->ZoomText(), QStringLiteral("缩放：110%"));
    // Each drawing has its own zoom; the bar shows the current one.
    Window->PageControl()->setCurrentIndex(2);
    EXPECT_EQ(status->ZoomText(), QStringLiteral("缩放：100%"));
    // One wheel notch with an angle delta of -120 over the page-2 drawing's viewport zooms it from
    // 100% to 75%; the bar follows that drawing, not the one left at 110%.
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Window->gcGuard()->viewport(), &wheel);
    EXPECT_EQ(status->ZoomText(), QStringLiteral("缩放：75%"));

    // Saving clears the mark, and closing the project returns the scheme text to its state before
    // any scheme was opened.
    Act("actFileSave")->trigger();
    EXPECT_EQ(status->ModifiedText(), QString());
    CloseProject();
    EXPECT_EQ(status->SchemeText(), QStringLiteral("未打开方案"));
}

// A shown drawing of 2000 x 1500 units in a 300 x 200 view, with a node
// at the top left whose press would otherwise select and drag it.
class PanningTest : public ::testing::Test {
protected:
    TWorkspaceGraph Graph;
    TGraphNode *Node = nullptr;

    // The far node stretches the drawing to 2000 x 1500 units, beyond the 300 x 200 view, so both
    // scroll bars can move. Waiting for exposure gives the widget its real size before events are
    // sent, and the selection is cleared so every test starts with nothing selected.
    void SetUp() override
    {
        Graph.resize(300, 200);
        Node = Graph.InsertNode(TRect(20, 20, 80, 80), &TRectangularNode::Class);
        Graph.InsertNode(TRect(1900, 1400, 2000, 1500), &TRectangularNode::Class);
        Graph.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Graph));
        Graph.SelectedObjects().Clear();
    }
    QPoint Scroll() const
    {
        return QPoint(Graph.HorzScrollBar().Position(), Graph.VertScrollBar().Position());
    }
    // Sends a press, a move to the midpoint, a move to the end and a release, in viewport
    // coordinates; moves report the held button as a real mouse would, so the graph sees an
    // ordinary two-step drag.
    void Drag(Qt::MouseButton button, QPoint from, QPoint to)
    {
        QWidget *view = Graph.viewport();
        const auto send = [view](QEvent::Type type, QPoint at, Qt::MouseButton which,
                                 Qt::MouseButtons held) {
            QMouseEvent event(type, at, view->mapToGlobal(at), which, held, Qt::NoModifier);
            QApplication::sendEvent(view, &event);
        };
        send(QEvent::MouseButtonPress, from, button, button);
        send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button);
        send(QEvent::MouseMove, to, Qt::NoButton, button);
        send(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    }
};

TEST_F(PanningTest, MiddleDragPansAtAnyTime)
{
    Graph.HorzScrollBar().SetPosition(100);
    Graph.VertScrollBar().SetPosition(100);
    // From a scroll of (100, 100), moving the pointer by (-40, -60) moves the view the other way
    // so the drawing follows the hand: 100 + 40 = 140 and 100 + 60 = 160.
    Drag(Qt::MiddleButton, QPoint(150, 150), QPoint(110, 90));
    EXPECT_EQ(Scroll(), QPoint(140, 160));
    // Dragged past the start, the view stops at the drawing's edge.
    Drag(Qt::MiddleButton, QPoint(10, 10), QPoint(290, 190));
    // The drag of (+280, +180) would give 140 - 280 and 160 - 180, both below zero, so both bars
    // stop at 0.
    EXPECT_EQ(Scroll(), QPoint(0, 0));
    // The node stays put, nothing is selected and the panning state has ended once the button is
    // released.
    EXPECT_EQ(Node->Left(), 20);
    EXPECT_TRUE(Graph.SelectedObjects().IsEmpty());
    EXPECT_FALSE(Graph.Panning());
}

TEST_F(PanningTest, LeftDragPansOnlyWithThePanTool)
{
    // GraphToClient turns drawing units into view pixels, so the press lands on the node's middle;
    // pulling the pointer back by (60, 30) scrolls forward by the same amount from (0, 0).
    const QPoint onNode = Graph.GraphToClient(QPoint(50, 50));
    Graph.SetPanWithLeft(true);
    Drag(Qt::LeftButton, onNode, onNode - QPoint(60, 30));
    EXPECT_EQ(Scroll(), QPoint(60, 30));
    EXPECT_EQ(Node->Left(), 20) << "the pan tool moves the view, not the symbol";
    EXPECT_TRUE(Graph.SelectedObjects().IsEmpty());

    Graph.SetPanWithLeft(false);
    // The point is mapped again because the view has scrolled; at the starting zoom of 100 the
    // 40-pixel drag moves the node 40 units, from 20 to 60, without scrolling.
    const QPoint again = Graph.GraphToClient(QPoint(50, 50));
    Drag(Qt::LeftButton, again, again + QPoint(40, 0));
    EXPECT_EQ(Scroll(), QPoint(60, 30));
    EXPECT_EQ(Node->Left(), 60) << "without it a left drag moves the symbol";
}

TEST_F(PanningTest, FitShowsTheWholeDrawingFromItsTopLeft)
{
    // A zoom of 300 and a horizontal scroll of 500 put the view far from the fit so both must
    // change; the counter shows OnZoomChange firing exactly once for the whole fit.
    Graph.SetZoom(300);
    Graph.HorzScrollBar().SetPosition(500);
    int reported = 0;
    Graph.OnZoomChange = [&](TGraphControl *) { ++reported; };
    ASSERT_TRUE(Graph.ZoomToFit());
    const TRect bounds = Graph.GraphBounds(false);
    const QPoint topLeft = Graph.GraphToClient(QPoint(bounds.Left, bounds.Top));
    const QPoint bottomRight = Graph.GraphToClient(QPoint(bounds.Right, bounds.Bottom));
    // Fitting 2000 x 1500 units into about 300 x 200 pixels needs about 300 / 2000 = 15% across
    // and 200 / 1500 ≈ 13% down, hence the bound below 20.
    EXPECT_LT(Graph.Zoom(), 20);
    EXPECT_GE(topLeft.x(), 0);
    EXPECT_GE(topLeft.y(), 0);
    EXPECT_LE(topLeft.x(), 5) << "the view starts at the drawing's left edge";
    EXPECT_LE(bottomRight.x(), Graph.ClientSize().width());
    EXPECT_LE(bottomRight.y(), Graph.ClientSize().height());
    EXPECT_EQ(reported, 1);

    // A new graph without nodes has no bounds, so ZoomToFit returns false and the zoom stays at
    // its starting 100.
    TWorkspaceGraph empty;
    EXPECT_FALSE(empty.ZoomToFit()) << "nothing to show leaves the zoom alone";
    EXPECT_EQ(empty.Zoom(), 100);
}

TEST_F(DesktopConventionsTest, ThePanToolActsOnTheWiringDrawing)
{
    Start();
    CreateOnPage0(QStringLiteral("pan"));
    // Checking the pan tool sets PanWithLeft on the wiring drawing only, the guard drawing's stays
    // false, and unchecking the action turns it back off.
    auto *wiring = static_cast<TWorkspaceGraph *>(Window->gcWiring());
    Act("actDisplayMove")->setChecked(true);
    EXPECT_TRUE(wiring->PanWithLeft());
    EXPECT_FALSE(static_cast<TWorkspaceGraph *>(Window->gcGuard())->PanWithLeft());
    Act("actDisplayMove")->setChecked(false);
    EXPECT_FALSE(wiring->PanWithLeft());
}

} // namespace

// A laptop's 1366x768 screen at scale 2 leaves 683x384 for the window: its
// every page must fit there (a maximized window larger than the screen is a
// protocol error on Wayland), scrolling what does not.
TEST_F(DesktopConventionsTest, TheWindowFitsASmallScreenOnEveryPage)
{
    Start();
    // Each page is made current in turn because the page shown can change the window's minimum
    // size.
    for (int page = 0; page < Window->PageControl()->count(); ++page) {
        Window->PageControl()->setCurrentIndex(page);
        // An explicit minimum size can exceed the size hint, so the larger of the two in each
        // dimension is what the screen would have to give.
        const QSize least = Window->minimumSizeHint().expandedTo(Window->minimumSize());

        EXPECT_LE(least.width(), 683) << page;
        EXPECT_LE(least.height(), 384) << page;
    }
}

namespace {

// Names in messages come from files and fields: "<b>x</b>" is shown as typed.
TEST(MessageBoxTest, TextFromFilesAndFieldsIsShownAsTyped)
{
    // The text mixes tags that would render as bold and as an image if the box took rich text.
    TDesktopDialogs dialogs;
    const QString text = QStringLiteral("方案“<b>恶意</b><img src=x>”");
    for (const bool question : {false, true}) {
        Qt::TextFormat format = Qt::AutoText;
        QString shown;
        // The timer fires once the box's modal loop runs; it records the format and text and
        // closes with No, so Tell and Ask both return before the checks.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            format = box->textFormat();
            shown = box->text();
            box->done(QMessageBox::No);
        });
        if (question)
            dialogs.Ask(nullptr, text, IUserDialogs::Question, IUserDialogs::No);
        else
            dialogs.Tell(nullptr, text, IUserDialogs::Warning);
        EXPECT_EQ(format, Qt::PlainText) << (question ? "question" : "message");
        EXPECT_EQ(shown, text);
    }
}

} // namespace
