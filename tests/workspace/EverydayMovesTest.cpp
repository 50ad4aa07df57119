// Everyday moves behave as in other desktop programs: the title names the
// scheme and its unsaved mark, the menus keep their shape and show their
// keys, the keys do what their menu items do, Esc closes nothing, the grid's
// tick follows the grid, and pasted objects land where the designer looks.

#include "QStringPrinter.h"
#include "WorkspaceTestSupport.h"

#include "GraphHistory.h"
#include "RectangularNode.h"

#include <QAction>
#include <QCursor>
#include <QKeyEvent>
#include <QTest>

namespace {

class EverydayMovesTest : public WorkspaceTest {
protected:
    // Every test starts with a shown 1000 x 700 window holding a new scheme named 客厅 and page 1
    // current; the short wait lets queued events from the page switch run.
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        Start();
        Window->show();
        Window->resize(1000, 700);
        CreateOnPage0(QStringLiteral("客厅"));
        Window->PageControl()->setCurrentIndex(1);
        QTest::qWait(1);
    }
    TGraphControl *Graph() const { return Window->gcWiring(); }
    TGraphNode *Place(const TRect &at)
    {
        // Places a text node labelled 标签 at the given bounds, in drawing units.
        TGraphNode *node = Graph()->InsertNode(at, &TTextNode::Class);
        node->SetText(QStringLiteral("标签"));
        return node;
    }
    static QPoint Centre(const TRect &r)
    {
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Keys are clicked on the drawing's viewport, the widget that takes the designer's typing.
        QTest::keyClick(Graph()->viewport(), Qt::Key(key), modifiers);
    }
};

TEST_F(EverydayMovesTest, TheTitleNamesTheSchemeAndItsUnsavedMark)
{
    // [*] is Qt's placeholder for the modified mark, shown only while isWindowModified is true.
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("客厅[*] — Varneth电气线路设计系统 V1.0"));
    EXPECT_FALSE(Window->isWindowModified());
    Window->ProjectPage().EdtCustomerName()->setText(QStringLiteral("改"));
    EXPECT_TRUE(Window->isWindowModified());
    Window->PageControl()->setCurrentIndex(0);
    CloseProject(IUserDialogs::No);
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("Varneth电气线路设计系统 V1.0"));
}

TEST_F(EverydayMovesTest, EditingKeysAreShownAndAskAsTheirMenuItemsDo)
{
    const std::pair<const char *, QKeySequence::StandardKey> keys[] = {
        {"actEditCut", QKeySequence::Cut},
        {"actEditCopy", QKeySequence::Copy},
        {"actEditPaste", QKeySequence::Paste},
        {"actEditDel", QKeySequence::Delete}};
    for (const auto &[name, key] : keys)
        EXPECT_EQ(Act(name)->shortcut(), QKeySequence(key)) << name;

    Place(TRect(20, 20, 120, 60))->SetSelected(true);
    Graph()->setFocus();
    // Answers queues the replies to the next questions: the first Delete is answered No and keeps
    // the node, the second Yes removes it, and the third, with nothing selected, must ask nothing.
    Dialogs.Answers.push_back(IUserDialogs::No);
    Key(Qt::Key_Delete);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text, QStringLiteral("你确定要删除选中的图例吗？"));
    EXPECT_EQ(Graph()->Objects().Count(), 1) << "kept when the designer says no";
    Dialogs.Answers.push_back(IUserDialogs::Yes);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Graph()->Objects().Count(), 0);
    Dialogs.Clear();
    Key(Qt::Key_Delete);
    EXPECT_TRUE(Dialogs.Messages.empty()) << "nothing selected, nothing asked";
}

TEST_F(EverydayMovesTest, EscapeOnThePageOfTheSchemeClosesNothing)
{
    Window->PageControl()->setCurrentIndex(0);
    QTest::keyClick(Window->ProjectPage().EdtCustomerName(), Qt::Key_Escape);
    QTest::qWait(300); // a button's animated click takes its time
    EXPECT_TRUE(Window->ProjectOpen());
}

TEST_F(EverydayMovesTest, TheGridTickFollowsTheDrawingsGrid)
{
    // The grid is turned on in the guard drawing only, so actDisplayGrid's tick must change as
    // page 2 and then page 1 are shown.
    Window->gcGuard()->SetShowGrid(true);
    Window->PageControl()->setCurrentIndex(2);
    EXPECT_TRUE(Act("actDisplayGrid")->isChecked());
    Window->PageControl()->setCurrentIndex(1);
    EXPECT_FALSE(Act("actDisplayGrid")->isChecked());
}

TEST_F(EverydayMovesTest, PastedObjectsLandUnderThePointerOrInTheMiddleOfTheView)
{
    // The copies sit 200 units apart across and 100 down, far outside the view, so a paste that
    // kept their positions would land at neither target.
    TGraphNode *a = Place(TRect(3000, 3000, 3100, 3040));
    TGraphNode *b = Place(TRect(3200, 3100, 3300, 3140));
    a->SetSelected(true);
    b->SetSelected(true);
    Act("actEditCopy")->trigger();
    const QRect view = Graph()->viewport()->rect();
    const struct {
        const char *where;
        QPoint pointer; // in the viewport
        QPoint expected;
    } cases[] = {
        {"pointer outside", QPoint(-50, -50), view.center()},
        {"pointer over the drawing", QPoint(200, 150), QPoint(200, 150)},
    };
    for (const auto &c : cases) {
        // The real cursor decides where the paste aims: outside the viewport the group is centred
        // on the view's middle, over it on the pointer.
        QCursor::setPos(Graph()->viewport()->mapToGlobal(c.pointer));
        const int before = Graph()->Objects().Count();
        Act("actEditPaste")->trigger();
        ASSERT_EQ(Graph()->Objects().Count(), before + 2) << c.where;
        TRect first = Graph()->Objects()[before]->GetBoundsRect();
        TRect second = Graph()->Objects()[before + 1]->GetBoundsRect();
        // Ordered by Left so the offsets are measured from the leftmost copy whatever order the
        // paste inserted them in.
        if (first.Left > second.Left)
            std::swap(first, second);
        EXPECT_EQ(second.Left - first.Left, 200) << c.where << ": the layout is kept";
        EXPECT_EQ(second.Top - first.Top, 100) << c.where;
        // The middle of the pasted group's bounding box is compared in drawing units, with 2 units
        // allowed for rounding of the halving.
        const QPoint middle((first.Left + second.Right) / 2, (first.Top + second.Bottom) / 2);
        const QPoint target = Graph()->ClientToGraph(c.expected);
        EXPECT_LE((middle - target).manhattanLength(), 2) << c.where;
        // Undo after each paste removes both copies at once, so the next case starts from the same
        // count.
        Act("actEditUndo")->trigger();
        EXPECT_EQ(Graph()->Objects().Count(), before) << c.where << ": one undo step";
    }
}

} // namespace
