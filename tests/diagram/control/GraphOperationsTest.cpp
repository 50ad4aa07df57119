// The control's document operations: batching and the change event,
// inserting, linking, finding, selecting and removing objects, clearing,
// and the filter every node move or resize passes.

#include "GraphModelTestSupport.h"

#include "EllipticNode.h"
#include "RectangularNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>

using namespace GraphModelTest;

namespace {

// Each test gets a fresh control with a recorder attached in SetUp, so every event after that
// lands in Events, including those of the setup insertions. Tests call Events.Reset() once their
// scene is built so that only the step under test is checked.
class GraphOpsTest : public ::testing::Test {
protected:
    void SetUp() override { Events.Attach(Graph); }

    // Builds the box from left and top alone. With a null class, InsertNode falls back to the
    // control's new-node class, which is a rectangle unless changed, as
    // InsertNodeWithoutClassUsesNewNodeClass shows.
    TGraphNode *Node(int left, int top, TGraphObjectClassRef cls = nullptr)
    {
        return Graph.InsertNode(Box(left, top), cls);
    }
    // Selects exactly these objects, in this order.
    void Select(std::initializer_list<TGraphObject *> objects)
    {
        // Each insertion selects its new node, so without clearing first, earlier objects would
        // stay in the selection ahead of the listed ones.
        Graph.SelectedObjects().Clear();
        for (TGraphObject *object : objects)
            object->SetSelected(true);
    }
    // Returns the links in Objects order, skipping nodes; callers index the result expecting
    // earlier links first.
    std::vector<TGraphLink *> Links() const
    {
        std::vector<TGraphLink *> links;
        for (TGraphObject *object : Items(Graph.Objects()))
            if (object->IsLink())
                links.push_back(static_cast<TGraphLink *>(object));
        return links;
    }

    TGraphControl Graph;
    EventRecorder Events;
};

// --- Batching ---

TEST_F(GraphOpsTest, BatchReportsOneChangeForManyMoves)
{
    TGraphNode *node = Node(0, 0);
    // Clearing the flag first lets the test show that EndUpdate, not the insertion, sets it again.
    Graph.SetGraphModified(false);
    Events.Reset();

    // None of the three moves inside the batch is reported until EndUpdate, which raises a single
    // change. The node keeps the last left of 30 and the top of 20, giving Box(30, 20).
    Graph.BeginUpdate();
    node->SetLeft(10);
    node->SetTop(20);
    node->SetLeft(30);
    EXPECT_EQ(Events.Changes(), 0);
    Graph.EndUpdate();

    EXPECT_EQ(Events.Changes(), 1);
    EXPECT_TRUE(Graph.GraphModified());
    EXPECT_EQ(node->GetBoundsRect(), Box(30, 20));

    Events.Reset();
    node->SetLeft(40);
    node->SetLeft(50);
    node->SetTop(0);
    EXPECT_EQ(Events.Changes(), 3) << "outside a batch each change is reported";
}

TEST_F(GraphOpsTest, NestedBatchesReportAtTheOutermostEnd)
{
    TGraphNode *node = Node(0, 0);
    Events.Reset();
    {
        // Guards nest by count. The inner guard's end only drops UpdateCount from 2 to 1, so its
        // change is held, and the single report comes when the outer guard brings the count to 0.
        TGraphUpdateGuard outer(&Graph);
        node->SetText("a");
        {
            TGraphUpdateGuard inner(&Graph);
            node->SetText("b");
        }
        EXPECT_EQ(Events.Changes(), 0);
        EXPECT_EQ(Graph.UpdateCount(), 1);
    }
    EXPECT_EQ(Events.Changes(), 1);
    EXPECT_EQ(Graph.UpdateCount(), 0);

    // A batch with nothing in it, and one with a selection only, report nothing.
    Events.Reset();
    Graph.BeginUpdate();
    Graph.EndUpdate();
    Graph.BeginUpdate();
    // Turning the selection off and on inside a batch raises selection events but no content
    // change, so EndUpdate finds nothing to report.
    node->SetSelected(false);
    node->SetSelected(true);
    Graph.EndUpdate();
    EXPECT_EQ(Events.Changes(), 0);
}

TEST_F(GraphOpsTest, SelectionAndDragHighlightAreNotContentChanges)
{
    TGraphNode *a = Node(0, 0);
    TGraphNode *b = Node(50, 0);
    Graph.SetGraphModified(false);
    Events.Reset();

    // b is already selected by its insertion, so selecting it again raises nothing. a's on and off
    // raise one pair of selection events, and dragging raises none at all.
    b->SetSelected(true);
    a->SetSelected(true);
    a->SetSelected(false);
    a->SetDragging(true);
    a->SetDragging(false);

    EXPECT_EQ(Events.Changes(), 0);
    EXPECT_FALSE(Graph.GraphModified());
    EXPECT_EQ(Events.Events, (std::vector<GraphEvent>{SelectedOn(a), SelectedOff(a)}))
        << "b was already selected by its insertion";
}

// --- Selection ---

TEST_F(GraphOpsTest, SelectedFlagAndListStayInStep)
{
    TGraphNode *a = Node(0, 0);
    TGraphNode *b = Node(50, 0);
    TGraphLink *link = Graph.LinkNodes(a, b);
    Graph.SelectedObjects().Clear();
    Events.Reset();

    // Adding to the list sets the object's flag, and setting the flag adds to the list. The second
    // Add of b is a duplicate and raises nothing, so the list reads b, a, link in the order of
    // selection.
    Graph.SelectedObjects().Add(b);
    EXPECT_TRUE(b->Selected());
    Graph.SelectedObjects().Add(b);
    a->SetSelected(true);
    link->SetSelected(true);
    EXPECT_EQ(Items(Graph.SelectedObjects()), (std::vector<TGraphObject *>{b, a, link}));

    // Removing by object and deleting by index both clear the flag. Delete(0) takes b because b
    // heads the list once a has left.
    Graph.SelectedObjects().Remove(a);
    EXPECT_FALSE(a->Selected());
    Graph.SelectedObjects().Delete(0);
    EXPECT_FALSE(b->Selected());
    EXPECT_EQ(Events.Events,
              (std::vector<GraphEvent>{SelectedOn(b), SelectedOn(a), SelectedOn(link),
                                       SelectedOff(a), SelectedOff(b)}));
    EXPECT_EQ(Items(Graph.SelectedObjects()), (std::vector<TGraphObject *>{link}));
}

TEST_F(GraphOpsTest, SelectedCountByClass)
{
    TGraphNode *r = Node(0, 0);
    TGraphNode *e1 = Node(50, 0, &TEllipticNode::Class);
    Node(100, 0, &TEllipticNode::Class);
    TGraphLink *link = Graph.LinkNodes(r, e1);
    Select({e1, link, r});
    // A null class or the root class counts every selected object. A base class also counts its
    // subclasses, so the selected rectangle and ellipse both count under TGraphNode, while the
    // unselected second ellipse never counts.
    const struct {
        TGraphObjectClassRef Class;
        int Expected;
    } cases[] = {
        {nullptr, 3},
        {&TGraphObject::Class, 3},
        {&TGraphNode::Class, 2},
        {&TEllipticNode::Class, 1},
        {&TGraphLink::Class, 1},
        {&TIconNode::Class, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Class ? c.Class->Name : "none");
        EXPECT_EQ(Graph.SelectedCount(c.Class), c.Expected);
    }
}

TEST_F(GraphOpsTest, ListsRefuseObjectsOfAnotherDiagram)
{
    TGraphControl other;
    EventRecorder otherEvents;
    otherEvents.Attach(other);
    TGraphNode *foreign = other.InsertNode(Box(0, 0));
    TGraphNode *own = Node(0, 0);
    other.SelectedObjects().Clear();
    otherEvents.Reset();
    Events.Reset();

    // Both lists ignore an object owned by another control. No list, flag, event or identifier
    // table of either control changes.
    Graph.Objects().Add(foreign);
    Graph.SelectedObjects().Add(foreign);

    EXPECT_EQ(Items(Graph.Objects()), (std::vector<TGraphObject *>{own}));
    EXPECT_EQ(Items(Graph.SelectedObjects()), (std::vector<TGraphObject *>{own}));
    EXPECT_TRUE(Events.Events.empty());
    EXPECT_FALSE(foreign->Selected());
    EXPECT_EQ(Items(other.Objects()), (std::vector<TGraphObject *>{foreign}));
    EXPECT_TRUE(otherEvents.Events.empty());
    // own and foreign were each first in their diagram and share an identifier, so finding own
    // proves the table kept its own entry.
    EXPECT_EQ(Graph.ObjectByID(foreign->ID()), own) << "the index did not take it in";
}

// --- Inserting ---

TEST_F(GraphOpsTest, InsertNodeDeselectsThenAnnouncesAndSelectsTheNewNode)
{
    TGraphNode *first = Node(0, 0);
    TGraphNode *other = Node(50, 0);
    // Two objects are selected here so that InsertNode can be seen emptying the selection before
    // it adds the new node.
    Select({first, other});
    Events.Reset();

    // After emptying the selection, InsertNode announces the node, selects it and reports one
    // change. The new node is left in state osNone.
    TGraphNode *second = Graph.InsertNode(Box(100, 0, 60, 30), &TEllipticNode::Class);

    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->ClassType(), &TEllipticNode::Class);
    EXPECT_EQ(second->GetBoundsRect(), Box(100, 0, 60, 30));
    // The selection empties from its end.
    EXPECT_EQ(Events.Events,
              (std::vector<GraphEvent>{SelectedOff(other), SelectedOff(first), Inserted(second),
                                       SelectedOn(second), GraphChanged()}));
    EXPECT_EQ(Items(Graph.SelectedObjects()), (std::vector<TGraphObject *>{second}));
    EXPECT_FALSE(first->Selected());
    EXPECT_EQ(second->State(), osNone);
    EXPECT_TRUE(second->ContainsPoint(130, 15)) << "geometry built on insertion";
}

TEST_F(GraphOpsTest, InsertNodeWithoutClassUsesNewNodeClass)
{
    EXPECT_EQ(Node(0, 0)->ClassType(), &TRectangularNode::Class);
    Graph.SetNewNodeClass(&TEllipticNode::Class);
    EXPECT_EQ(Node(50, 0)->ClassType(), &TEllipticNode::Class);

    // Classes that cannot make a node are turned down without a trace.
    Events.Reset();
    // Neither TGraphNode itself nor TGraphLink can make a node: InsertNode returns null, raises
    // nothing and leaves the two earlier nodes alone.
    EXPECT_EQ(Graph.InsertNode(Box(0, 0), &TGraphNode::Class), nullptr);
    EXPECT_EQ(Graph.InsertNode(Box(0, 0), &TGraphLink::Class), nullptr);
    EXPECT_TRUE(Events.Events.empty());
    EXPECT_EQ(Graph.Objects().Count(), 2);
}

TEST_F(GraphOpsTest, AddingAnObjectAlreadyInTheDiagramDoesNothing)
{
    TGraphNode *a = Node(0, 0);
    TGraphNode *b = Node(50, 0);
    Events.Reset();
    // Adding an object that is already listed returns 0 here and raises nothing. a sits at index 0
    // of Objects, and b, selected alone by its insertion, sits at index 0 of the selection.
    EXPECT_EQ(Graph.Objects().Add(a), 0);
    EXPECT_EQ(Graph.SelectedObjects().Add(b), 0);
    EXPECT_TRUE(Events.Events.empty());
    EXPECT_EQ(Items(Graph.Objects()), (std::vector<TGraphObject *>{a, b}));
}

// --- Linking ---

TEST_F(GraphOpsTest, LinkNodesJoinsTwoNodesOnce)
{
    TGraphNode *a = Node(0, 0);
    TGraphNode *b = Node(100, 0);
    Events.Reset();

    // Creating a link follows the insertion pattern: b, selected by its own insertion, is
    // deselected first, then the link is announced, selected and one change is reported.
    TGraphLink *link = Graph.LinkNodes(a, b);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->ClassType(), &TGraphLink::Class);
    EXPECT_EQ(link->FromNode(), a);
    EXPECT_EQ(link->ToNode(), b);
    EXPECT_EQ(link->State(), osNone);
    EXPECT_EQ(Events.Events, (std::vector<GraphEvent>{SelectedOff(b), Inserted(link),
                                                      SelectedOn(link), GraphChanged()}));

    // Each refused pair returns null, raises nothing, and leaves the three objects and the
    // selection as they were. A pair counts as joined whichever way round it is given.
    const struct {
        const char *Name;
        TGraphNode *From;
        TGraphNode *To;
    } refused[] = {
        {"same node", a, a},
        {"already joined", a, b},
        {"already joined, other way", b, a},
        {"no from node", nullptr, b},
        {"no to node", a, nullptr},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.Name);
        Events.Reset();
        EXPECT_EQ(Graph.LinkNodes(c.From, c.To), nullptr);
        EXPECT_TRUE(Events.Events.empty());
        EXPECT_EQ(Graph.Objects().Count(), 3);
        EXPECT_EQ(Items(Graph.SelectedObjects()), (std::vector<TGraphObject *>{link}));
    }
}

TEST_F(GraphOpsTest, CanLinkAllowsReattachingALinkToItsOwnEnds)
{
    TGraphNode *a = Node(0, 0);
    TGraphNode *b = Node(100, 0);
    TGraphNode *c = Node(200, 0);
    TGraphLink *ab = Graph.LinkNodes(a, b);
    TGraphLink *bc = Graph.LinkNodes(b, c);

    // The first argument is the link being reattached. A joined pair is allowed only for the link
    // that already joins it, so ab may keep a and b while bc may not move onto them. A self link
    // or a missing end is refused even for an existing link.
    EXPECT_TRUE(Graph.CanLink(nullptr, a, c));
    EXPECT_TRUE(Graph.CanLink(bc, a, c));
    EXPECT_FALSE(Graph.CanLink(nullptr, a, b));
    EXPECT_TRUE(Graph.CanLink(ab, a, b));
    EXPECT_FALSE(Graph.CanLink(bc, a, b)) << "another link may not join a joined pair";
    EXPECT_FALSE(Graph.CanLink(ab, a, a));
    EXPECT_FALSE(Graph.CanLink(ab, a, nullptr));
}

TEST_F(GraphOpsTest, LinkSelectedNodesChainsInSelectionOrderSkippingJoinedPairs)
{
    TGraphNode *a = Node(0, 0);
    TGraphNode *b = Node(100, 0);
    TGraphNode *c = Node(200, 0);
    TGraphNode *d = Node(300, 0);
    TGraphLink *ca = Graph.LinkNodes(c, a);
    // The selected nodes in order are c, a, d, b; the link ca is skipped. c to a is already joined
    // by ca, so only a to d and d to b are created, and they are appended after ca in Objects.
    Select({c, ca, a, d, b});

    Graph.LinkSelectedNodes();

    const std::vector<TGraphLink *> links = Links();
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0], ca);
    EXPECT_EQ(links[1]->FromNode(), a);
    EXPECT_EQ(links[1]->ToNode(), d);
    EXPECT_EQ(links[2]->FromNode(), d);
    EXPECT_EQ(links[2]->ToNode(), b);
}

TEST_F(GraphOpsTest, LinkSelectedNodesNeedsTwoNodes)
{
    TGraphNode *a = Node(0, 0);
    TGraphNode *b = Node(100, 0);
    TGraphLink *ab = Graph.LinkNodes(a, b);
    // Only one node, b, is selected, so nothing is linked and no event is raised.
    Select({ab, b});
    Events.Reset();
    Graph.LinkSelectedNodes();
    EXPECT_EQ(Graph.Objects().Count(), 3);
    EXPECT_TRUE(Events.Events.empty());
}

// --- Finding ---

TEST_F(GraphOpsTest, FindObjectAtTakesTopmostOfClassAndSkipsHidden)
{
    TGraphNode *bottom = Node(0, 0);                       // 0..40
    TGraphNode *top = Node(20, 20, &TEllipticNode::Class); // 20..60, centre 40,40
    TGraphNode *far = Node(200, 20);
    TGraphNode *under = Node(100, 20);
    TGraphLink *link = Graph.LinkNodes(top, far); // crosses "under" at y 40
    ASSERT_NE(link, nullptr);

    // Later objects lie on top. At (30, 30) both nodes contain the point and the ellipse wins;
    // with a class filter the topmost object of that class or a subclass wins. (22, 22) is inside
    // the ellipse's box but outside its curve, so it falls through to the rectangle. The link,
    // inserted last, lies above the node it crosses.
    const struct {
        const char *Name;
        int X, Y;
        TGraphObjectClassRef Class;
        TGraphObject *Expected;
    } cases[] = {
        {"overlap", 30, 30, nullptr, top},
        {"overlap, rectangles only", 30, 30, &TRectangularNode::Class, bottom},
        {"overlap, nodes", 30, 30, &TGraphNode::Class, top},
        {"bottom only", 5, 5, nullptr, bottom},
        {"outside the ellipse", 22, 22, nullptr, bottom},
        {"link over node", 120, 40, nullptr, link},
        {"node under link", 120, 40, &TGraphNode::Class, under},
        {"link only", 120, 40, &TGraphLink::Class, link},
        {"empty spot", 500, 500, nullptr, nullptr},
        {"no such class", 30, 30, &TIconNode::Class, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Graph.FindObjectAt(c.X, c.Y, c.Class), c.Expected);
    }

    top->SetVisible(false);
    EXPECT_EQ(Graph.FindObjectAt(30, 30), bottom) << "hidden objects are not hit";
    Graph.SetShowHiddenObjects(true);
    EXPECT_EQ(Graph.FindObjectAt(30, 30), top) << "unless hidden objects are shown";
}

// Describes one call of FindNextObject: the start index, whether the start itself may match, a
// class chosen from the classes table by ClassKind, wrap-around and direction. The result is the
// index of the object found.
struct FindNextCase {
    int Index;
    bool Inclusive;
    int ClassKind; // 0 any, 1 ellipse, 2 link
    bool Wrap;
    bool Backward;
    int Expected; // index in Objects, -1 none
};

class GraphOpsFindNextTest : public GraphOpsTest,
                             public ::testing::WithParamInterface<FindNextCase> {};

TEST_P(GraphOpsFindNextTest, WalksFromIndexWithClassWrapAndDirection)
{
    // 0 rectangle, 1 ellipse, 2 rectangle, 3 link, 4 ellipse
    TGraphNode *n0 = Node(0, 0);
    Node(50, 0, &TEllipticNode::Class);
    TGraphNode *n2 = Node(100, 0);
    Graph.LinkNodes(n0, n2);
    Node(150, 0, &TEllipticNode::Class);
    ASSERT_TRUE(Graph.Objects()[3]->IsLink());

    const FindNextCase &c = GetParam();
    const TGraphObjectClassRef classes[] = {nullptr, &TEllipticNode::Class, &TGraphLink::Class};
    TGraphObject *found =
        Graph.FindNextObject(c.Index, c.Inclusive, classes[c.ClassKind], c.Wrap, c.Backward);
    // ZOrder gives the found object's index in Objects, so it compares directly with Expected.
    EXPECT_EQ(found ? found->ZOrder() : -1, c.Expected);
}

// From 4 going forward nothing follows, so the result is -1 without wrap and 0 with it. From 3,
// looking for a link, the only link is the start itself, which an exclusive search skips even
// after wrapping. Index -1 forward and 5 backward start just outside the list and reach 0 and 4.
// From 0, inclusive and backward, looking for an ellipse, 0 is a rectangle, so wrapping reaches 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, GraphOpsFindNextTest,
    ::testing::Values(
        // forward
        FindNextCase{1, false, 0, false, false, 2}, FindNextCase{1, true, 0, false, false, 1},
        FindNextCase{4, false, 0, false, false, -1}, FindNextCase{4, false, 0, true, false, 0},
        FindNextCase{2, false, 1, false, false, 4}, FindNextCase{4, false, 1, true, false, 1},
        FindNextCase{3, false, 2, true, false, -1}, FindNextCase{3, true, 2, false, false, 3},
        FindNextCase{-1, false, 0, false, false, 0}, FindNextCase{2, false, 1, true, false, 4},
        // backward
        FindNextCase{2, false, 0, false, true, 1}, FindNextCase{2, true, 0, false, true, 2},
        FindNextCase{0, false, 0, false, true, -1}, FindNextCase{0, false, 0, true, true, 4},
        FindNextCase{1, false, 1, true, true, 4}, FindNextCase{3, false, 2, true, true, -1},
        FindNextCase{5, false, 0, false, true, 4}, FindNextCase{4, false, 2, false, true, 3},
        FindNextCase{0, true, 1, true, true, 4}));

TEST_F(GraphOpsTest, ObjectByIDTakesTopmostMatchOfClass)
{
    TGraphNode *low = Node(0, 0, &TEllipticNode::Class);
    TGraphNode *mid = Node(50, 0);
    TGraphNode *high = Node(100, 0);
    // low and high share identifier 7, so the answer depends on drawing order and class filter.
    // mid keeps the identifier its insertion gave it.
    low->SetID(7);
    high->SetID(7);

    EXPECT_EQ(Graph.ObjectByID(7), high);
    EXPECT_EQ(Graph.ObjectByID(7, &TEllipticNode::Class), low);
    EXPECT_EQ(Graph.ObjectByID(7, &TGraphLink::Class), nullptr);
    EXPECT_EQ(Graph.ObjectByID(mid->ID()), mid);
    EXPECT_EQ(Graph.ObjectByID(99), nullptr);

    // Sending high to the back puts it below low. Freeing it later removes its entry without
    // touching low's.
    high->SendToBack();
    EXPECT_EQ(Graph.ObjectByID(7), low) << "the drawing order decides";
    high->Free();
    EXPECT_EQ(Graph.ObjectByID(7), low);
}

TEST_F(GraphOpsTest, ObjectByStoredIDLooksDownToStartIndex)
{
    TGraphNode *n0 = Node(0, 0);
    TGraphNode *n1 = Node(50, 0, &TEllipticNode::Class);
    TGraphNode *n2 = Node(100, 0);
    TGraphNode *n3 = Node(150, 0);
    n0->SetStoredID(5);
    n1->SetStoredID(5);
    n2->SetStoredID(9);
    n3->SetStoredID(5);

    // The search takes the topmost match at or above Start. n1, at index 1, matches from 0 or 1
    // but not from 2. Start 4 lies past the last of the four nodes, and stored identifier 6 is on
    // no node.
    const struct {
        int Start;
        uint32_t Stored;
        TGraphObjectClassRef Class;
        TGraphObject *Expected;
    } cases[] = {
        {0, 5, nullptr, n3},
        {0, 5, &TEllipticNode::Class, n1},
        {2, 5, &TEllipticNode::Class, nullptr},
        {1, 5, &TEllipticNode::Class, n1},
        {3, 5, nullptr, n3},
        {4, 5, nullptr, nullptr},
        {0, 9, nullptr, n2},
        {3, 9, nullptr, nullptr},
        {0, 6, nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.Start << " stored " << c.Stored);
        EXPECT_EQ(Graph.ObjectByStoredID(c.Start, c.Stored, c.Class), c.Expected);
    }

    // Stored identifier 0 is looked up like any other: the topmost such
    // object of the class, as long as objects and identifiers stay as they are.
    TGraphNode *n4 = Node(200, 0);
    TGraphNode *n5 = Node(250, 0, &TEllipticNode::Class);
    const struct {
        int Start;
        TGraphObjectClassRef Class;
        TGraphObject *Expected;
    } zeros[] = {
        {0, nullptr, n5},
        {0, &TRectangularNode::Class, n4},
        {5, &TRectangularNode::Class, nullptr},
        {5, nullptr, n5},
        {6, nullptr, nullptr},
    };
    for (const auto &c : zeros)
        EXPECT_EQ(Graph.ObjectByStoredID(c.Start, 0, c.Class), c.Expected) << c.Start;
    // Once n5 takes stored 7, n4 is the topmost with 0; after n4 is freed, nothing has 0.
    n5->SetStoredID(7);
    EXPECT_EQ(Graph.ObjectByStoredID(0, 0, nullptr), n4);
    n4->Free();
    EXPECT_EQ(Graph.ObjectByStoredID(0, 0, nullptr), nullptr);
}

// While a node's removal is reported its links are still in the diagram, so
// both nodes answer LinkKindTo alike, as a walk over the objects would.
TEST_F(GraphOpsTest, LinkKindDuringANodesRemovalAnswersBothWays)
{
    TGraphNode *a = Node(0, 0);
    TGraphNode *b = Node(100, 0);
    TGraphLink *link = Graph.LinkNodes(a, b);
    link->SetKind(lkDirected);
    std::vector<int> seen;
    // The handler runs while a is being removed, before its link is taken. Both directions are
    // sampled at that moment; for a directed link they are expected to differ, 3 one way and 2 the
    // other.
    Graph.OnObjectRemove = [&](TGraphControl *, TGraphObject *object) {
        if (object == a)
            seen = {a->LinkKindTo(b), b->LinkKindTo(a)};
    };
    a->Free();
    EXPECT_EQ(seen, (std::vector<int>{3, 2}));
    EXPECT_EQ(Items(Graph.Objects()), (std::vector<TGraphObject *>{b}));
    // After the removal b has no link left, and asking it with a null node gives 0.
    EXPECT_EQ(b->LinkKindTo(nullptr), 0);
}

TEST_F(GraphOpsTest, UnusedIDFindsTheFirstGap)
{
    Node(0, 0);
    Node(50, 0);
    TGraphNode *n3 = Node(100, 0);
    Node(150, 0);
    n3->Free(); // identifiers 1, 2 and 4 remain

    // With 1, 2 and 4 in use, the search returns the first unused value at or after Start: from 1
    // or 2 it passes to 3, and from 4 it passes to 5, while 0 and 100 are already unused. The next
    // insertion takes 3, which moves the first gap from 1 up to 5.
    const struct {
        uint32_t Start;
        uint32_t Expected;
    } cases[] = {{1, 3}, {3, 3}, {4, 5}, {2, 3}, {0, 0}, {100, 100}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Start);
        EXPECT_EQ(Graph.UnusedID(c.Start), c.Expected);
    }
    EXPECT_EQ(Node(200, 0)->ID(), 3u);
    EXPECT_EQ(Graph.UnusedID(1), 5u);
}

// The look-ups by identifier are kept in tables beside Objects; random
// insertions, removals, renumbering (duplicates included) and reordering
// must leave them agreeing with a plain walk over the list.
TEST(GraphOpsIdentifiers, LookUpsAgreeWithAWalkOverObjects)
{
    TGraphControl graph;
    // A fixed seed makes every run take the same path, so a failing step can be reproduced.
    std::mt19937 random(20240611);
    const auto pick = [&](int n) {
        return int(std::uniform_int_distribution<int>(0, n - 1)(random));
    };
    // Identifiers are drawn from 1 to maxID, so duplicates are frequent and the tables must keep
    // several objects under one value.
    const uint32_t maxID = 40;
    for (int step = 0; step < 1500; ++step) {
        const int count = graph.Objects().Count();
        // A roll out of 100 splits the step: 40 insert, 22 free, 28 renumber, 5 bring to front and
        // 5 send to back. An empty diagram always inserts, so the other branches can always pick
        // an object.
        const int roll = pick(100);
        if (roll < 40 || count == 0) {
            graph.InsertNode(Box(pick(500), pick(500)));
        } else if (roll < 62) {
            graph.Objects()[pick(count)]->Free();
        } else if (roll < 90) {
            graph.Objects()[pick(count)]->SetID(uint32_t(1 + pick(int(maxID))));
        } else if (roll < 95) {
            graph.Objects()[pick(count)]->BringToFront();
        } else {
            graph.Objects()[pick(count)]->SendToBack();
        }

        const std::vector<TGraphObject *> objects = Items(graph.Objects());
        const auto used = [&](uint32_t id) {
            return std::any_of(objects.begin(), objects.end(),
                               [id](TGraphObject *o) { return o->ID() == id; });
        };
        // For each start up to two past maxID, the reference counts up past used values from
        // Start. ASSERT stops the run at the first disagreeing step, and the message names that
        // step.
        for (uint32_t start = 0; start <= maxID + 2; ++start) {
            uint32_t expected = start;
            while (used(expected))
                ++expected;
            ASSERT_EQ(graph.UnusedID(start), expected) << "start " << start << " at step " << step;
        }
        for (uint32_t id = 0; id <= maxID + 1; ++id) {
            // Topmost means last in Objects, so the reference walk goes from the end and stops at
            // the first match.
            TGraphObject *topmost = nullptr;
            for (auto it = objects.rbegin(); it != objects.rend() && !topmost; ++it)
                if ((*it)->ID() == id)
                    topmost = *it;
            ASSERT_EQ(graph.ObjectByID(id), topmost) << "id " << id << " at step " << step;
        }
    }
}

// --- Removing ---

struct RemovalWay {
    // Name becomes the instance's test-name suffix through the generator lambda; Remove takes the
    // given object out in one particular way.
    const char *Name;
    std::function<void(TGraphControl &, TGraphObject *)> Remove;
};

class GraphOpsRemovalTest : public GraphOpsTest,
                            public ::testing::WithParamInterface<RemovalWay> {};

TEST_P(GraphOpsRemovalTest, RemovingANodeTakesItsLinksTopmostFirst)
{
    TGraphNode *hub = Node(100, 100);
    TGraphNode *a = Node(0, 0);
    TGraphNode *b = Node(200, 0);
    TGraphNode *c = Node(0, 200);
    TGraphLink *l1 = Graph.LinkNodes(hub, a);
    TGraphLink *l2 = Graph.LinkNodes(b, hub);
    TGraphLink *other = Graph.LinkNodes(a, b);
    TGraphLink *l3 = Graph.LinkNodes(hub, c);
    // Objects order is hub, a, b, c, l1, l2, other, l3. hub is deselected and removed, then its
    // links go from the top down, l3, l2, l1, with l2 deselected before it goes. other joins a and
    // b and stays.
    Select({hub, l2, a});
    const uint32_t hubID = hub->ID();
    Events.Reset();

    GetParam().Remove(Graph, hub);

    EXPECT_EQ(Items(Graph.Objects()), (std::vector<TGraphObject *>{a, b, c, other}));
    EXPECT_EQ(Items(Graph.SelectedObjects()), (std::vector<TGraphObject *>{a}));
    // Change events are left out because the batched way reports once at the end, while the others
    // may report per removal; only at least one change is required.
    std::vector<GraphEvent> objectEvents;
    for (const GraphEvent &e : Events.Events)
        if (e.Kind != EventKind::Change)
            objectEvents.push_back(e);
    EXPECT_EQ(objectEvents, (std::vector<GraphEvent>{SelectedOff(hub), Removed(hub), Removed(l3),
                                                     SelectedOff(l2), Removed(l2), Removed(l1)}));
    EXPECT_GE(Events.Changes(), 1);

    // The freed identifiers and node-link look-ups are gone with them.
    EXPECT_EQ(Graph.ObjectByID(hubID), nullptr);
    // hub's identifier is free again and is the lowest unused value from 1.
    EXPECT_EQ(Graph.UnusedID(1), hubID);
    EXPECT_EQ(a->LinkKindTo(b), 1);
    // a and c were each linked only to hub; linking them now succeeds, so no entry for hub's links
    // is left behind.
    EXPECT_NE(Graph.LinkNodes(a, c), nullptr);
}

// Four ways of removing: Free on the object, Remove and Delete on the list, and Free inside a
// batch guard. Each instance is named by its Name.
INSTANTIATE_TEST_SUITE_P(
    Ways, GraphOpsRemovalTest,
    ::testing::Values(
        RemovalWay{"Free", [](TGraphControl &, TGraphObject *o) { o->Free(); }},
        RemovalWay{"Remove", [](TGraphControl &g, TGraphObject *o) { g.Objects().Remove(o); }},
        RemovalWay{"Delete",
                   [](TGraphControl &g, TGraphObject *o) { g.Objects().Delete(o->ZOrder()); }},
        RemovalWay{"Batched",
                   [](TGraphControl &g, TGraphObject *o) {
                       TGraphUpdateGuard batch(&g);
                       o->Free();
                   }}),
    [](const ::testing::TestParamInfo<RemovalWay> &info) { return std::string(info.param.Name); });

TEST_F(GraphOpsTest, RemovingALinkLeavesItsNodes)
{
    TGraphNode *a = Node(0, 0);
    TGraphNode *b = Node(100, 0);
    TGraphLink *link = Graph.LinkNodes(a, b);
    Events.Reset();
    // Removing the link alone raises one removal, leaves both nodes, and drops the pair, so
    // linking them the other way round is then allowed.
    Graph.Objects().Remove(link);
    EXPECT_EQ(Items(Graph.Objects()), (std::vector<TGraphObject *>{a, b}));
    EXPECT_EQ(Events.Count(EventKind::Remove), 1);
    EXPECT_EQ(a->LinkKindTo(b), 0);
    EXPECT_NE(Graph.LinkNodes(b, a), nullptr);
}

// --- Clearing ---

TEST_F(GraphOpsTest, ClearDestroysSilentlyAndReportsOnce)
{
    TGraphNode *a = Node(0, 0);
    TGraphNode *b = Node(100, 0);
    TGraphNode *c = Node(200, 0);
    Graph.LinkNodes(a, b);
    Graph.LinkNodes(b, c);
    b->BringToFront(); // its removal takes both links with it
    Select({a, b});
    // The command mode and the modified flag are set here so that Clear can be seen resetting
    // them.
    Graph.SetCommandMode(cmInsertNode);
    ASSERT_TRUE(Graph.GraphModified());
    Events.Reset();

    // Clear raises no removal or selection events, only one change. It then resets the modified
    // flag, the batch count, the command mode and identifier numbering, so the next node gets 1
    // again.
    Graph.Clear();

    EXPECT_EQ(Events.Events, std::vector<GraphEvent>{GraphChanged()});
    EXPECT_EQ(Graph.Objects().Count(), 0);
    EXPECT_EQ(Graph.SelectedObjects().Count(), 0);
    EXPECT_FALSE(Graph.GraphModified());
    EXPECT_FALSE(Graph.ObjectEventsSuppressed());
    EXPECT_EQ(Graph.UpdateCount(), 0);
    EXPECT_EQ(Graph.CommandMode(), cmEdit);
    EXPECT_EQ(Graph.UnusedID(1), 1u);

    Events.Reset();
    EXPECT_EQ(Node(0, 0)->ID(), 1u);
    EXPECT_EQ(Events.Count(EventKind::Insert), 1) << "events flow again after clearing";
}

TEST_F(GraphOpsTest, ClearOfEmptyDiagramRaisesNothing)
{
    Graph.SetGraphModified(true);
    // In an empty diagram nothing is reported, yet the modified flag is still cleared.
    Graph.Clear();
    EXPECT_TRUE(Events.Events.empty());
    EXPECT_FALSE(Graph.GraphModified());
}

TEST(GraphOpsLifetime, DestroyingTheControlReportsNoChange)
{
    auto graph = std::make_unique<TGraphControl>();
    TGraphNode *a = graph->InsertNode(Box(0, 0));
    TGraphNode *b = graph->InsertNode(Box(100, 0));
    graph->LinkNodes(a, b);
    // The recorder is attached only after the objects exist, so any event it holds could come only
    // from the destruction.
    EventRecorder events;
    events.Attach(*graph);
    graph.reset();
    EXPECT_TRUE(events.Events.empty());
}

// --- Move and resize filter ---

TEST(GraphOpsMoveResize, FilterRaisesSizeAndKeepsTopLeftOnDemand)
{
    // Each case starts a fresh control with its own minimum. Sizes below the minimum, negative
    // ones included, rise to it: 3 by 15 with minimum 16 becomes 16 by 16, and 39 by 41 with
    // minimum 40 becomes 40 by 41. Only with FreezeTopLeft does a negative left or top become 0,
    // each coordinate on its own.
    const struct {
        const char *Name;
        int MinNodeSize;
        bool FreezeTopLeft;
        int Left, Top, Width, Height;
        int ExpLeft, ExpTop, ExpWidth, ExpHeight;
    } cases[] = {
        {"within limits", 16, false, 5, 6, 20, 30, 5, 6, 20, 30},
        {"too small", 16, false, 5, 6, 3, 15, 5, 6, 16, 16},
        {"negative size", 16, false, 5, 6, -40, 0, 5, 6, 16, 16},
        {"other minimum", 40, false, 0, 0, 39, 41, 0, 0, 40, 41},
        {"negative place allowed", 16, false, -5, -6, 20, 20, -5, -6, 20, 20},
        {"negative place frozen", 16, true, -5, -6, 20, 20, 0, 0, 20, 20},
        {"frozen, left only", 16, true, -5, 6, 20, 20, 0, 6, 20, 20},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TGraphControl graph;
        graph.SetMinNodeSize(c.MinNodeSize);
        graph.SetFreezeTopLeft(c.FreezeTopLeft);
        TGraphNode *node = graph.InsertNode(Box(100, 100));
        int left = c.Left, top = c.Top, width = c.Width, height = c.Height;
        bool canMove = false, canResize = false;
        // Without a handler the filter returns true and allows both moving and resizing, changing
        // only the values passed by reference.
        EXPECT_TRUE(graph.CanMoveResizeNode(node, left, top, width, height, canMove, canResize));
        EXPECT_TRUE(canMove);
        EXPECT_TRUE(canResize);
        EXPECT_EQ(left, c.ExpLeft);
        EXPECT_EQ(top, c.ExpTop);
        EXPECT_EQ(width, c.ExpWidth);
        EXPECT_EQ(height, c.ExpHeight);

        // The node's own bounds pass the same filter.
        node->SetBounds(c.Left, c.Top, c.Width, c.Height);
        EXPECT_EQ(node->GetBoundsRect(), Box(c.ExpLeft, c.ExpTop, c.ExpWidth, c.ExpHeight));
    }
}

TEST_F(GraphOpsTest, MoveResizeHandlerSeesRaisedValuesAndMayVeto)
{
    TGraphNode *node = Node(100, 100);
    Graph.SetFreezeTopLeft(true);
    bool vetoMove = false, vetoResize = false;
    int seenLeft = 0, seenWidth = 0;
    // The handler receives values already raised and frozen, makes the height equal to the width,
    // and may refuse moving and resizing each on its own.
    Graph.OnCanMoveResizeNode = [&](TGraphControl *, TGraphNode *n, int &left, int &, int &width,
                                    int &height, bool &canMove, bool &canResize) {
        EXPECT_EQ(n, node);
        seenLeft = left;
        seenWidth = width;
        height = width; // keep it square
        canMove = !vetoMove;
        canResize = !vetoResize;
    };
    Events.Reset();

    // Left -20 is frozen to 0 and width 4 raised to 16 before the handler; the handler then makes
    // the height 16 instead of the requested 40.
    node->SetBounds(-20, 0, 4, 40);
    EXPECT_EQ(seenLeft, 0) << "frozen before the handler";
    EXPECT_EQ(seenWidth, 16) << "raised before the handler";
    EXPECT_EQ(node->GetBoundsRect(), Box(0, 0, 16, 16));
    EXPECT_EQ(Events.Changes(), 1);

    vetoMove = true;
    // With moving refused the place stays 0, 0 while the size becomes 30 by 30, the height copied
    // from the width.
    node->SetBounds(50, 50, 30, 10);
    EXPECT_EQ(node->GetBoundsRect(), Box(0, 0, 30, 30)) << "resized only";

    vetoMove = false;
    vetoResize = true;
    node->SetBounds(60, 70, 90, 90);
    EXPECT_EQ(node->GetBoundsRect(), Box(60, 70, 30, 30)) << "moved only";

    // Refusing both leaves the bounds untouched and raises no event, and CanMoveResizeNode then
    // returns false.
    vetoMove = true;
    Events.Reset();
    node->SetBounds(0, 0, 50, 50);
    EXPECT_EQ(node->GetBoundsRect(), Box(60, 70, 30, 30));
    EXPECT_TRUE(Events.Events.empty()) << "a refused change reports nothing";
    int l = 1, t = 2, w = 30, h = 30;
    bool canMove = true, canResize = true;
    EXPECT_FALSE(Graph.CanMoveResizeNode(node, l, t, w, h, canMove, canResize));
}

} // namespace
