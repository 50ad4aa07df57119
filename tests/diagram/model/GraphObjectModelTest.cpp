// The graph object model: identifiers, setters and their change reports,
// fonts that follow the owner, drawing order, the life-cycle states,
// Assign and ConvertTo, the object list and the class registries.

#include "GraphModelTestSupport.h"

#include "EllipticNode.h"
#include "PolygonalNode.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <random>
#include <string>

using namespace GraphModelTest;

namespace {

// A rectangle that counts how often its cached geometry is initialised.
class TModelTestNode : public TRectangularNode {
    GRAPH_OBJECT_CLASS
public:
    explicit TModelTestNode(TGraphControl *owner) : TRectangularNode(owner) {}
    // Counts each call before handing over to the base class, so the tests can see how often the
    // geometry is built. The base call builds the region that ContainsPoint later checks.
    void Initialize() override
    {
        ++InitializeCount;
        TRectangularNode::Initialize();
    }
    // Starts at zero. The tests expect 0 while the object is still being read and 1 after it first
    // reaches osNone.
    int InitializeCount = 0;
};
// The class record gives the name that FindClass matches without regard to case, the parent record
// TRectangularNode::Class, and the factory used when the control builds this type by class. Its
// last field is left null.
const TGraphObjectClass TModelTestNode::Class = {"TModelTestNode", &TRectangularNode::Class,
                                                 &ConstructGraphObject<TModelTestNode>, nullptr};

// A link subtype with no behaviour of its own. It serves as a ConvertTo target and as an extra
// entry in the registry tests.
class TModelTestLink : public TGraphLink {
    GRAPH_OBJECT_CLASS
public:
    explicit TModelTestLink(TGraphControl *owner) : TGraphLink(owner) {}
};
const TGraphObjectClass TModelTestLink::Class = {"TModelTestLink", &TGraphLink::Class,
                                                 &ConstructGraphObject<TModelTestLink>, nullptr};

// Each test gets a fresh control, with a recorder attached to it. Tests call Events.Reset just
// before the step they check, so that setup events drop out of the count.
class ObjectModelTest : public ::testing::Test {
protected:
    // Attaching before any node exists means the inserts made by Node() are recorded as well.
    void SetUp() override { Events.Attach(Graph); }

    // Places a node at Box(left, top). With a null class, the control picks the class itself. The
    // conversion tests treat such a node as a TRectangularNode.
    TGraphNode *Node(int left, int top, TGraphObjectClassRef cls = nullptr)
    {
        return Graph.InsertNode(Box(left, top), cls);
    }

    TGraphControl Graph;
    EventRecorder Events;
};

// --- Construction ---

TEST_F(ObjectModelTest, NewObjectsStartWithTheirDocumentedValues)
{
    TGraphNode *a = Node(0, 0);
    TGraphNode *b = Node(100, 0);
    TGraphLink *link = Graph.LinkNodes(a, b);
    // Built directly rather than inserted, so it stays in osCreating and is not yet in Objects.
    auto *loose = new TRectangularNode(&Graph);
    // Checks the defaults that a node, a link and a loose node share. The only differences
    // expected are the link's pen colour and IsLink.
    for (TGraphObject *object : std::vector<TGraphObject *>{a, link, loose}) {
        SCOPED_TRACE(object->ClassType()->Name);
        EXPECT_EQ(object->Owner(), &Graph);
        EXPECT_EQ(object->StoredID(), 0u);
        EXPECT_EQ(object->Brush().Color(), clWhite);
        EXPECT_EQ(object->Brush().Style(), bsSolid);
        // Links start with a red pen and every other object with a black one.
        EXPECT_EQ(object->Pen().Color(), object == link ? clRed : clBlack);
        EXPECT_EQ(object->Pen().Style(), psSolid);
        EXPECT_EQ(object->Pen().Mode(), pmCopy);
        EXPECT_EQ(object->Pen().Width(), 1);
        EXPECT_TRUE(object->Text().isEmpty());
        EXPECT_TRUE(object->ParentFont());
        EXPECT_TRUE(object->Font() == Graph.Font());
        EXPECT_EQ(object->Tag(), 0);
        EXPECT_TRUE(object->Visible());
        EXPECT_FALSE(object->Dragging());
        EXPECT_EQ(object->IsLink(), object == link);
        EXPECT_TRUE(object->IconCaption().isEmpty());
    }
    EXPECT_EQ(loose->State(), osCreating);
    EXPECT_EQ(loose->ZOrder(), -1);
    EXPECT_FALSE(loose->Selected());
    // a, b and link hold identifiers 1, 2 and 3. The loose object is not in the list, so 4 is the
    // smallest free value.
    EXPECT_EQ(loose->ID(), 4u) << "the smallest identifier unused in Objects";
    loose->Free();
}

// --- Identifiers ---

TEST_F(ObjectModelTest, NewObjectTakesSmallestUnusedIdentifier)
{
    TGraphNode *first = Node(0, 0);
    EXPECT_EQ(first->ID(), 1u);
    TGraphNode *second = Node(50, 0);
    EXPECT_EQ(second->ID(), 2u);

    // Freeing the first node releases identifier 1. The next new object takes it before any higher
    // free value.
    first->Free();
    TGraphNode *third = Node(100, 0);
    EXPECT_EQ(third->ID(), 1u) << "identifier 1 is free again";
    // Identifiers 1 and 2 are both taken again here, so the link gets 3.
    EXPECT_EQ(Graph.LinkNodes(second, third)->ID(), 3u);
}

TEST_F(ObjectModelTest, IdentifierChangeIsSeenByLookUps)
{
    TGraphNode *a = Node(0, 0);
    Node(50, 0);
    // Moving the node from 1 to 10 must free 1 at once and make 10 findable. The look-ups below
    // check both sides of that.
    a->SetID(10);
    EXPECT_EQ(Graph.ObjectByID(10), a);
    EXPECT_EQ(Graph.ObjectByID(1), nullptr);
    // UnusedID(n) gives the smallest free identifier at or above n. For example, 10 is taken by
    // the node, so UnusedID(10) gives 11.
    EXPECT_EQ(Graph.UnusedID(1), 1u);
    EXPECT_EQ(Node(100, 0)->ID(), 1u);
    EXPECT_EQ(Graph.UnusedID(10), 11u);
}

// --- Setters and what they report ---

struct SetterCase {
    const char *Name;
    std::function<void(TGraphNode *)> Change;
    int ExpectedGraphChanges;
};

// Runs each case on its own control, so that no case sees state left by another.
TEST(ObjectModelSetters, EachSetterReportsAsMuchAsItChanges)
{
    // Some setters report nothing at all: Tag, the symbol fields, Selected and Dragging. Others
    // report even when nothing changes: setting the brush to equal values, and BringToFront of the
    // topmost object.
    const SetterCase cases[] = {
        {"Text to another value", [](TGraphNode *n) { n->SetText("lamp"); }, 1},
        {"Text to the same value", [](TGraphNode *n) { n->SetText("start"); }, 0},
        {"Visible off", [](TGraphNode *n) { n->SetVisible(false); }, 1},
        {"Visible unchanged", [](TGraphNode *n) { n->SetVisible(true); }, 0},
        {"ParentFont off", [](TGraphNode *n) { n->SetParentFont(false); }, 1},
        {"ParentFont unchanged", [](TGraphNode *n) { n->SetParentFont(true); }, 0},
        {"Brush colour", [](TGraphNode *n) { n->Brush().SetColor(clRed); }, 1},
        {"Pen width", [](TGraphNode *n) { n->Pen().SetWidth(3); }, 1},
        {"Brush set to its own values",
         [](TGraphNode *n) {
             TBrush b;
             b.Assign(n->Brush());
             // The brush setter does not compare, so a copy with equal values still counts as one
             // change.
             n->SetBrush(b);
         },
         1},
        {"Font size", [](TGraphNode *n) { n->Font().SetSize(n->Font().Size() + 4); }, 1},
        {"Tag", [](TGraphNode *n) { n->SetTag(42); }, 0},
        {"Symbol fields",
         [](TGraphNode *n) {
             n->SetIconCaption("c");
             n->SetIconSystem("s");
             n->SetIconType("t");
             n->SetIconSmallImagePath("small.bmp");
             n->SetIconLargeImagePath("large.bmp");
             n->SetIconComment("x");
         },
         0},
        {"Selected", [](TGraphNode *n) { n->SetSelected(true); }, 0},
        {"Dragging", [](TGraphNode *n) { n->SetDragging(true); }, 0},
        {"BringToFront of the topmost", [](TGraphNode *n) { n->BringToFront(); }, 1},
    };
    for (const SetterCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TGraphControl graph;
        TGraphNode *node = graph.InsertNode(Box(0, 0));
        // Inserted nodes can start out selected. Clearing the selection first makes the "Selected"
        // case a real change, which must still report nothing.
        node->SetSelected(false);
        // Gives the baseline that the "Text to the same value" case compares against.
        node->SetText("start");
        // Clears the flag, so that afterwards it reflects only the case under test.
        graph.SetGraphModified(false);
        EventRecorder events;
        // Attached after the setup steps, so that only the case's own change is counted.
        events.Attach(graph);

        c.Change(node);

        EXPECT_EQ(events.Changes(), c.ExpectedGraphChanges);
        // The modified flag must be set exactly when at least one change was reported.
        EXPECT_EQ(graph.GraphModified(), c.ExpectedGraphChanges > 0);
    }
}

TEST_F(ObjectModelTest, ObjectNotYetInDiagramReportsNothing)
{
    // A node still in osCreating takes new values, but it neither reports them nor marks the graph
    // modified.
    auto *node = new TRectangularNode(&Graph);
    node->SetText("x");
    node->SetVisible(false);
    node->Brush().SetColor(clRed);
    EXPECT_TRUE(Events.Events.empty());
    EXPECT_FALSE(Graph.GraphModified());
    node->Free();
}

// Showing needs a live state, and also either Visible or the control's ShowHiddenObjects.
// osWriting hides the object even when hidden objects are shown.
TEST_F(ObjectModelTest, ShowingNeedsLiveStateAndVisibilityOrShowHidden)
{
    TGraphNode *node = Node(0, 0);
    EXPECT_TRUE(node->Showing());
    node->SetVisible(false);
    EXPECT_FALSE(node->Showing());
    Graph.SetShowHiddenObjects(true);
    EXPECT_TRUE(node->Showing());
    node->SetState(osWriting);
    EXPECT_FALSE(node->Showing());
    // Puts the node back in osNone before the fixture ends.
    node->SetState(osNone);
}

TEST_F(ObjectModelTest, OtherCanvasesPaintEveryShowingObject)
{
    // Only the control's own window skips what lies outside its visible
    // area; a picture or printer canvas gets everything that is showing.
    TGraphNode *far = Node(5000, 5000);
    // A 10 by 10 image stands for any canvas other than the control's window. The node at (5000,
    // 5000) lies far outside it, yet it still needs paint.
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    EXPECT_TRUE(far->NeedsPaint(painter));
    far->SetVisible(false);
    EXPECT_FALSE(far->NeedsPaint(painter));
    Graph.SetShowHiddenObjects(true);
    EXPECT_TRUE(far->NeedsPaint(painter));
}

// --- Fonts that follow the owner ---

TEST_F(ObjectModelTest, ChangingObjectFontDetachesItFromOwnerFont)
{
    TGraphNode *node = Node(0, 0);
    ASSERT_TRUE(node->ParentFont());
    EXPECT_TRUE(node->Font() == Graph.Font());
    // Drops the insert events, so that only the font change below is counted.
    Events.Reset();

    // Changing the font through the returned reference counts as the application's own font. It
    // detaches the node and raises one report.
    node->Font().SetSize(Graph.Font().Size() + 6);
    EXPECT_FALSE(node->ParentFont());
    EXPECT_EQ(Events.Changes(), 1);
    // Keeps a copy of the detached font, to show that the owner's next font change does not touch
    // it.
    TFont detached;
    detached.Assign(node->Font());

    // The owner's font no longer reaches it.
    TFont bigger;
    bigger.Assign(Graph.Font());
    bigger.SetSize(Graph.Font().Size() + 2);
    bigger.SetName("SimHei");
    // Changes both size and name, so that the owner's new font differs from the node's font in
    // more than one field.
    Graph.SetFont(bigger);
    EXPECT_TRUE(node->Font() == detached);
    EXPECT_FALSE(node->ParentFont());

    // Following the owner again copies its current font.
    Events.Reset();
    // Turning ParentFont back on copies the owner's current font, not the one it had when the node
    // detached. That counts as one change.
    node->SetParentFont(true);
    EXPECT_TRUE(node->ParentFont());
    EXPECT_TRUE(node->Font() == Graph.Font());
    EXPECT_EQ(Events.Changes(), 1);
}

TEST_F(ObjectModelTest, OwnerFontChangeReachesFollowingObjectsOnly)
{
    TGraphNode *following = Node(0, 0);
    TGraphNode *own = Node(50, 0);
    TGraphLink *link = Graph.LinkNodes(following, own);
    // Making the font bold detaches this node. The new node and the link both still follow the
    // owner.
    own->Font().SetStyle(fsBold);

    TFont font;
    font.Assign(Graph.Font());
    font.SetSize(font.Size() + 3);
    // The owner's new font must reach every follower, and it must leave the detached node's bold
    // font alone.
    Graph.SetFont(font);

    EXPECT_TRUE(following->Font() == font);
    EXPECT_TRUE(following->ParentFont()) << "syncing from the owner keeps the object following";
    EXPECT_TRUE(link->Font() == font);
    EXPECT_TRUE(link->ParentFont());
    EXPECT_FALSE(own->Font() == font);
    EXPECT_EQ(own->Font().Style(), fsBold);
}

TEST_F(ObjectModelTest, SettingFontToOwnerValuesStillDetaches)
{
    // The font setter copies without comparing: any font the application
    // gives an object is the object's own from then on.
    TGraphNode *node = Node(0, 0);
    node->SetFont(Graph.Font());
    EXPECT_FALSE(node->ParentFont());
}

// --- Drawing order ---

TEST_F(ObjectModelTest, BringToFrontAndSendToBackReportEvenWithoutMoving)
{
    TGraphNode *a = Node(0, 0);
    TGraphNode *b = Node(50, 0);
    TGraphNode *c = Node(100, 0);
    Events.Reset();

    // c is already topmost. The move still raises one report, and the order stays a, b, c.
    c->BringToFront();
    EXPECT_EQ(Events.Changes(), 1) << "move of the topmost to the top";
    a->SendToBack();
    EXPECT_EQ(Events.Changes(), 2) << "move of the bottom one to the bottom";
    EXPECT_EQ(Items(Graph.Objects()), (std::vector<TGraphObject *>{a, b, c}));

    a->BringToFront();
    EXPECT_EQ(Items(Graph.Objects()), (std::vector<TGraphObject *>{b, c, a}));
    c->SendToBack();
    EXPECT_EQ(Items(Graph.Objects()), (std::vector<TGraphObject *>{c, b, a}));
    EXPECT_EQ(Events.Changes(), 4);
    // Reordering only moves entries in Objects. The application sees no removal or insertion.
    EXPECT_EQ(Events.Count(EventKind::Insert) + Events.Count(EventKind::Remove), 0);
}

// Four nodes take indexes 0 to 3. Any target outside that range ends on top at 3: -5, 7 and 4,
// which equals Count, all do. Targets in range are kept as given.
TEST_F(ObjectModelTest, SetZOrderClampsOutOfRangeIndexesToTheTop)
{
    struct Case {
        int From;
        int To;
        int Expected;
    } cases[] = {
        {1, -5, 3}, {1, 4 + 3, 3}, {0, 4, 3}, {2, 0, 0}, {0, 2, 2}, {3, 1, 1}, {2, 2, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.From << " to " << c.To);
        // Clearing between cases gives each round four fresh nodes in a known order.
        Graph.Clear();
        std::vector<TGraphObject *> model;
        for (int i = 0; i < 4; ++i)
            model.push_back(Node(i * 50, 0));
        TGraphObject *moving = model[c.From];

        moving->SetZOrder(c.To);

        // Builds the expected order by taking the moved object out of the plain vector and putting
        // it in again at the expected index.
        model.erase(model.begin() + c.From);
        model.insert(model.begin() + c.Expected, moving);
        EXPECT_EQ(moving->ZOrder(), c.Expected);
        EXPECT_EQ(Items(Graph.Objects()), model);
    }
}

// --- Life cycle ---

TEST_F(ObjectModelTest, InsertingRunsInitializeOnceAndAnnouncesWhileStillCreating)
{
    // Inserting by class must build a TModelTestNode, run Initialize once and end in osNone. The
    // insert event is sent while the object is still in osCreating.
    auto *node = static_cast<TModelTestNode *>(Graph.InsertNode(Box(0, 0), &TModelTestNode::Class));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->InitializeCount, 1);
    EXPECT_EQ(node->State(), osNone);
    ASSERT_EQ(Events.Count(EventKind::Insert), 1);
    EXPECT_EQ(Events.Events.front().State, osCreating)
        << "the list adds the object before its state changes";

    // Writing leaves and re-enters osNone without building anything again.
    Events.Reset();
    // Leaving osNone for osWriting and coming back must not rebuild the node. A setter used
    // meanwhile raises no report.
    node->SetState(osWriting);
    node->SetText("ignored while writing");
    node->SetState(osNone);
    EXPECT_EQ(node->InitializeCount, 1);
    EXPECT_TRUE(Events.Events.empty());
    EXPECT_EQ(Graph.Objects().Count(), 1);

    // Setting the state it already has neither rebuilds nor reports.
    node->SetState(osNone);
    EXPECT_EQ(node->InitializeCount, 1) << "the same state again does nothing";
}

TEST_F(ObjectModelTest, ReadingPathJoinsOnEnteringReadingAndInitializesOnLeavingIt)
{
    // Built directly, so it is not in Objects until it changes state.
    auto *node = new TModelTestNode(&Graph);
    // Entering osReading adds the object to Objects and announces it, but it leaves Initialize for
    // later.
    node->SetState(osReading);
    EXPECT_EQ(Graph.Objects().Count(), 1);
    EXPECT_EQ(Events.Count(EventKind::Insert), 1);
    EXPECT_EQ(node->InitializeCount, 0);

    // Setters used while reading store their values silently. Only the insertion counts as a
    // change.
    node->SetLeft(30);
    node->SetWidth(5); // stored directly, without the minimum size
    node->SetHeight(20);
    node->SetText("read");
    EXPECT_EQ(Events.Changes(), 1) << "only the insertion itself reported";

    // Leaving osReading runs Initialize once. The geometry is built from the values that were
    // read, and the 5-pixel width survives it.
    node->SetState(osNone);
    EXPECT_EQ(node->InitializeCount, 1);
    EXPECT_EQ(node->Left(), 30);
    EXPECT_EQ(node->Width(), 5);
    // x = 32 lies between Left 30 and Left plus Width 35, so the point can be inside only if
    // Initialize built the region from those values.
    EXPECT_TRUE(node->ContainsPoint(32, 2)) << "region built by Initialize";
}

TEST_F(ObjectModelTest, DestroyingObjectStillCreatingPassesThroughObjects)
{
    TGraphNode *existing = Node(0, 0);
    Events.Reset();
    auto *node = new TRectangularNode(&Graph);
    // The count stays 1, so the new object is not listed while it is still being created.
    EXPECT_EQ(Graph.Objects().Count(), 1);

    // Freeing an object still in creation adds it to Objects and takes it out again. The
    // application sees an insert and a remove, between two graph-change reports.
    node->Free();

    EXPECT_EQ(Events.Events, (std::vector<GraphEvent>{GraphChanged(), Inserted(node), Removed(node),
                                                      GraphChanged()}));
    EXPECT_EQ(Items(Graph.Objects()), (std::vector<TGraphObject *>{existing}));
}

TEST_F(ObjectModelTest, FreeOfLiveObjectRemovesItOnce)
{
    TGraphNode *a = Node(0, 0);
    TGraphNode *b = Node(50, 0);
    Events.Reset();
    // A live object leaves the list once, with a single remove event.
    a->Free();
    EXPECT_EQ(Events.Count(EventKind::Remove), 1);
    EXPECT_EQ(Items(Graph.Objects()), (std::vector<TGraphObject *>{b}));
}

// --- Assign ---

TEST_F(ObjectModelTest, AssignCopiesLooksButNotIdentityOrSymbolFields)
{
    TGraphNode *source = Node(0, 0);
    // The target is elliptic, so Assign works across node classes as long as both are nodes.
    TGraphNode *target = Node(100, 0, &TEllipticNode::Class);
    source->SetText("lamp");
    source->Brush().SetColor(clYellow);
    source->Pen().SetWidth(4);
    source->Font().SetStyle(fsItalic);
    source->SetVisible(false);
    source->SetTag(60001);
    source->SetIconCaption("caption");
    source->SetIconSystem("system");
    source->SetIconType("type");
    source->SetIconSmallImagePath("s.bmp");
    source->SetIconLargeImagePath("l.bmp");
    source->SetIconComment("comment");
    const uint32_t targetID = target->ID();
    Events.Reset();

    // Copies text, brush, pen, font, visibility and tag. It leaves the target's identifier, its
    // symbol fields and its state alone, and all of it counts as one change.
    target->Assign(source);

    EXPECT_EQ(target->Text(), "lamp");
    EXPECT_EQ(target->Brush().Color(), clYellow);
    EXPECT_EQ(target->Pen().Width(), 4);
    EXPECT_TRUE(target->Font() == source->Font());
    // The source's italic font was its own, so the target takes a copy of it and does not follow
    // the owner.
    EXPECT_FALSE(target->ParentFont());
    EXPECT_FALSE(target->Visible());
    EXPECT_EQ(target->Tag(), 60001);
    EXPECT_EQ(target->ID(), targetID);
    EXPECT_EQ(target->IconCaption(), "");
    EXPECT_EQ(target->IconSystem(), "");
    EXPECT_EQ(target->IconType(), "");
    EXPECT_EQ(target->IconSmallImagePath(), "");
    EXPECT_EQ(target->IconLargeImagePath(), "");
    EXPECT_EQ(target->IconComment(), "");
    EXPECT_EQ(target->State(), osNone);
    EXPECT_EQ(Events.Changes(), 1) << "one batch";
}

TEST_F(ObjectModelTest, AssignFromFollowingSourceMakesTargetFollowAgain)
{
    TGraphNode *source = Node(0, 0);
    TGraphNode *target = Node(100, 0);
    // Setting a size detaches the target from the owner's font.
    target->Font().SetSize(30);
    ASSERT_FALSE(target->ParentFont());

    // The source still follows the owner. Assign passes that on, and the target takes the owner's
    // current font again.
    target->Assign(source);

    EXPECT_TRUE(target->ParentFont());
    EXPECT_TRUE(target->Font() == Graph.Font());
}

// Assigning null throws EConvertError, with the target's class name in the message. The update
// batch that Assign opened must still be closed, or later changes would go unreported.
TEST_F(ObjectModelTest, AssignOfNothingIsRefusedAndBatchIsClosed)
{
    TGraphNode *a = Node(0, 0);
    TGraphNode *b = Node(100, 0);
    TGraphLink *link = Graph.LinkNodes(a, b);
    const struct {
        TGraphObject *Target;
        const char *Message;
    } cases[] = {
        {a, "Cannot assign a nil to a TRectangularNode"},
        {link, "Cannot assign a nil to a TGraphLink"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Message);
        try {
            c.Target->Assign(nullptr);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError &e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
        // UpdateCount back at 0 shows that the batch was closed even though the error was thrown.
        EXPECT_EQ(Graph.UpdateCount(), 0);
    }
    Events.Reset();
    // A plain setter reports again, which shows that nothing was left held back.
    a->SetText("after");
    EXPECT_EQ(Events.Changes(), 1) << "changes are reported again";
}

// --- ConvertTo ---

TEST_F(ObjectModelTest, ConvertToOwnClassOrNothingDoesNothing)
{
    TGraphNode *a = Node(0, 0);
    TGraphNode *b = Node(100, 0);
    Graph.LinkNodes(a, b);
    const std::vector<TGraphObject *> before = Items(Graph.Objects());
    Events.Reset();

    // A conversion to the node's own class, to null, or to the abstract TGraphNode returns false
    // without touching anything.
    EXPECT_FALSE(a->ConvertTo(&TRectangularNode::Class));
    EXPECT_FALSE(a->ConvertTo(nullptr));
    EXPECT_FALSE(a->ConvertTo(&TGraphNode::Class)) << "an abstract class cannot be made";
    // Objects()[2] is the link, since a, b and link were added in that order. Converting it to its
    // own class fails too.
    EXPECT_FALSE(Graph.Objects()[2]->ConvertTo(&TGraphLink::Class));

    EXPECT_EQ(Items(Graph.Objects()), before);
    // None of these refusals raises any event.
    EXPECT_TRUE(Events.Events.empty());
}

// A node cannot become a link, and a link cannot become a node. The check happens after the new
// object has been built.
TEST_F(ObjectModelTest, ConvertToOtherFamilyFailsAndLeavesDiagramAsItWas)
{
    TGraphNode *a = Node(0, 0);
    TGraphNode *b = Node(100, 0);
    TGraphLink *link = Graph.LinkNodes(a, b);
    const std::vector<TGraphObject *> before = Items(Graph.Objects());
    const std::vector<TGraphObject *> selectedBefore = Items(Graph.SelectedObjects());

    const struct {
        TGraphObject *Object;
        TGraphObjectClassRef NewClass;
    } cases[] = {{a, &TGraphLink::Class}, {link, &TEllipticNode::Class}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.NewClass->Name);
        Events.Reset();
        // Returns false and leaves the list, the selection and the link's endpoints as they were.
        EXPECT_FALSE(c.Object->ConvertTo(c.NewClass));
        EXPECT_EQ(Items(Graph.Objects()), before);
        EXPECT_EQ(Items(Graph.SelectedObjects()), selectedBefore);
        // The discarded object passed through the list once.
        ASSERT_EQ(Events.Count(EventKind::Insert), 1);
        ASSERT_EQ(Events.Count(EventKind::Remove), 1);
        // The refused conversion changes no selection, so there is no select event.
        EXPECT_EQ(Events.Count(EventKind::Select), 0);
    }
    EXPECT_EQ(link->FromNode(), a);
    EXPECT_EQ(link->ToNode(), b);
}

TEST_F(ObjectModelTest, ConvertNodeKeepsPlaceSelectionAndLinks)
{
    TGraphNode *a = Node(0, 0);
    TGraphNode *b = Node(100, 0);
    TGraphNode *c = Node(0, 100);
    TGraphLink *ab = Graph.LinkNodes(a, b);
    TGraphLink *ca = Graph.LinkNodes(c, a);
    // Clearing the selection and then selecting c before b fixes the selection order that the
    // conversion has to keep.
    Graph.SelectedObjects().Clear();
    c->SetSelected(true);
    b->SetSelected(true);
    b->SetText("to convert");
    b->SetTag(7);
    Events.Reset();

    // The new elliptic node replaces b in its own slot in Objects and in the selection. It takes
    // over b's text, tag, bounds and identifier, and b's links point to it afterwards.
    ASSERT_TRUE(b->ConvertTo(&TEllipticNode::Class));

    TGraphObject *converted = Graph.Objects()[1];
    ASSERT_TRUE(converted->IsKindOf(&TEllipticNode::Class));
    auto *node = static_cast<TGraphNode *>(converted);
    // Index 1 is where b was, so the drawing order is unchanged.
    EXPECT_EQ(Items(Graph.Objects()), (std::vector<TGraphObject *>{a, node, c, ab, ca}));
    EXPECT_EQ(Items(Graph.SelectedObjects()), (std::vector<TGraphObject *>{c, node}));
    EXPECT_TRUE(node->Selected());
    EXPECT_EQ(node->Text(), "to convert");
    EXPECT_EQ(node->Tag(), 7);
    EXPECT_EQ(node->GetBoundsRect(), Box(100, 0));
    EXPECT_EQ(node->State(), osNone);
    EXPECT_EQ(ab->FromNode(), a);
    EXPECT_EQ(ab->ToNode(), node);
    // The link's stored node identifier moves to the new node along with the pointer.
    EXPECT_EQ(ab->ToNodeID(), node->ID());
    EXPECT_NE(a->LinkKindTo(node), 0);
    EXPECT_EQ(Graph.ObjectByID(node->ID()), node);
    EXPECT_TRUE(node->ContainsPoint(120, 20));
    // The application sees only one graph-change report, not a removal and an insertion.
    EXPECT_EQ(Events.Events, std::vector<GraphEvent>{GraphChanged()})
        << "a conversion inserts and removes nothing that the application sees";

    // The links follow the new node out of the diagram too.
    Events.Reset();
    // ab now ends at the new node, so freeing the node takes ab with it: two removes. ca does not
    // touch the freed node and stays.
    node->Free();
    EXPECT_EQ(Items(Graph.Objects()), (std::vector<TGraphObject *>{a, c, ca}));
    EXPECT_EQ(Events.Count(EventKind::Remove), 2);
}

TEST_F(ObjectModelTest, ConvertLinkFindsItsNodesAgain)
{
    TGraphNode *a = Node(0, 0);
    TGraphNode *b = Node(100, 0);
    TGraphLink *link = Graph.LinkNodes(a, b);
    link->SetText("wire");
    link->SetKind(lkDirected);
    Events.Reset();

    // The new link replaces the old one at index 2. It keeps the text, the selection and both
    // endpoints, and it finds its nodes again by their identifiers.
    ASSERT_TRUE(link->ConvertTo(&TModelTestLink::Class));

    ASSERT_EQ(Graph.Objects().Count(), 3);
    TGraphObject *converted = Graph.Objects()[2];
    ASSERT_TRUE(converted->IsKindOf(&TModelTestLink::Class));
    auto *newLink = static_cast<TGraphLink *>(converted);
    EXPECT_EQ(newLink->FromNode(), a);
    EXPECT_EQ(newLink->ToNode(), b);
    EXPECT_EQ(newLink->Text(), "wire");
    EXPECT_TRUE(newLink->Selected());
    // LinkNodes returns null for a pair that is already joined, so a and b must still count as
    // linked.
    EXPECT_EQ(Graph.LinkNodes(a, b), nullptr) << "the pair is still joined";
    EXPECT_EQ(Events.Count(EventKind::Insert) + Events.Count(EventKind::Remove), 0);

    // Freeing a takes the converted link with it, leaving only b.
    a->Free();
    EXPECT_EQ(Items(Graph.Objects()), (std::vector<TGraphObject *>{b}));
}

TEST_F(ObjectModelTest, ConvertLinkThatCannotFindItsNodesKeepsTheOriginal)
{
    TGraphNode *a = Node(0, 0);
    TGraphNode *b = Node(100, 0);
    TGraphLink *link = Graph.LinkNodes(a, b);
    // The new link finds its nodes through the stored identifiers. An identifier naming no node
    // makes the conversion fail.
    link->SetFromNodeID(99); // names a node that does not exist
    const std::vector<TGraphObject *> before = Items(Graph.Objects());
    Events.Reset();

    // On failure, the original link stays in place, still selected and still joined to a and b by
    // its pointers.
    EXPECT_FALSE(link->ConvertTo(&TModelTestLink::Class));

    EXPECT_EQ(Items(Graph.Objects()), before);
    EXPECT_EQ(Items(Graph.SelectedObjects()), std::vector<TGraphObject *>{link});
    EXPECT_TRUE(link->Selected());
    EXPECT_EQ(link->FromNode(), a);
    EXPECT_EQ(link->ToNode(), b);
    EXPECT_EQ(Graph.ObjectByID(link->ID()), link);
    EXPECT_EQ(Events.Count(EventKind::Insert) + Events.Count(EventKind::Remove), 0);

    // The link's pointer to b still holds, so freeing b takes the link with it.
    b->Free();
    EXPECT_EQ(Items(Graph.Objects()), std::vector<TGraphObject *>{a});
}

// --- The object list ---

class ObjectListTest : public ::testing::Test {
protected:
    // One recorded announcement: which object and which action.
    struct Note {
        TGraphObject *Object;
        TGraphListAction Action;
        bool operator==(const Note &o) const { return Object == o.Object && Action == o.Action; }
    };

    void SetUp() override
    {
        // The six nodes are built directly and never inserted, so only the list under test sees
        // them.
        for (int i = 0; i < 6; ++i)
            Pool.push_back(new TRectangularNode(&Graph));
        // The handler checks when each announcement is made. An added object is already in the
        // list, at its last index. A removed object is already out of it.
        List.SetOnChange(
            [this](TGraphObjectList *list, TGraphObject *object, TGraphListAction action) {
                EXPECT_EQ(list, &List);
                // Additions are announced from inside the list, removals from outside.
                EXPECT_EQ(list->Contains(object), action != laRemoved);
                if (action == laAdded) {
                    EXPECT_EQ(list->IndexOf(object), list->Count() - 1);
                }
                Notes.push_back({object, action});
            });
    }
    // The list does not free its entries, so the fixture frees every pool object itself.
    void TearDown() override
    {
        for (TGraphObject *object : Pool)
            object->Free();
    }
    // Adds the first count objects and forgets their announcements, so that each test sees only
    // its own.
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i)
            List.Add(Pool[i]);
        Notes.clear();
    }

    TGraphControl Graph;
    std::vector<TGraphObject *> Pool; // constructed, never part of the diagram
    TGraphObjectList List;
    std::vector<Note> Notes;
};

TEST_F(ObjectListTest, AddAppendsOnceAndAnnounces)
{
    // Add returns the index at which the object now sits.
    EXPECT_EQ(List.Add(Pool[0]), 0);
    EXPECT_EQ(List.Add(Pool[1]), 1);
    EXPECT_EQ(Notes, (std::vector<Note>{{Pool[0], laAdded}, {Pool[1], laAdded}}));

    Notes.clear();
    // Adding an object already listed returns its current index. It neither appends nor announces.
    EXPECT_EQ(List.Add(Pool[0]), 0);
    EXPECT_EQ(List.Count(), 2);
    EXPECT_TRUE(Notes.empty());
}

TEST_F(ObjectListTest, RemoveAndDeleteTakeOutAndAnnounce)
{
    Fill(4);
    // Remove returns the object's former index, or -1 when it is not listed.
    EXPECT_EQ(List.Remove(Pool[1]), 1);
    EXPECT_EQ(List.Remove(Pool[1]), -1);
    EXPECT_EQ(List.Remove(Pool[5]), -1);
    // Delete(2) takes out Pool[3], since Pool[1] was already removed.
    List.Delete(2); // Pool[3]
    EXPECT_EQ(Items(List), (std::vector<TGraphObject *>{Pool[0], Pool[2]}));
    EXPECT_EQ(Notes, (std::vector<Note>{{Pool[1], laRemoved}, {Pool[3], laRemoved}}));
    EXPECT_EQ(List.Last(), Pool[2]);
}

TEST_F(ObjectListTest, MoveAnnouncesObjectAtTarget)
{
    Fill(4);
    // The announcement names the object that ends up at the target index, so Move(1, 1) still
    // announces Pool[1].
    List.Move(0, 2);
    EXPECT_EQ(Items(List), (std::vector<TGraphObject *>{Pool[1], Pool[2], Pool[0], Pool[3]}));
    List.Move(3, 0);
    EXPECT_EQ(Items(List), (std::vector<TGraphObject *>{Pool[3], Pool[1], Pool[2], Pool[0]}));
    List.Move(1, 1);
    EXPECT_EQ(Notes,
              (std::vector<Note>{{Pool[0], laMoved}, {Pool[3], laMoved}, {Pool[1], laMoved}}));
}

TEST_F(ObjectListTest, AnObjectPutBackWhereOneWasTakenOutTakesItsPlace)
{
    // As the undo history does: take objects out, add them again at the
    // end and move each back to its index; the list then has holes to use.
    Fill(5);
    // Trace: [0,2,4], then Add gives [0,2,4,3,1], Move(4,1) gives [0,1,2,4,3] and Move(4,3) gives
    // [0,1,2,3,4].
    List.Remove(Pool[1]);
    List.Remove(Pool[3]);
    List.Add(Pool[3]);
    List.Add(Pool[1]);
    List.Move(4, 1); // Pool[1]
    List.Move(4, 3); // Pool[3]
    EXPECT_EQ(Items(List),
              (std::vector<TGraphObject *>{Pool[0], Pool[1], Pool[2], Pool[3], Pool[4]}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(List.IndexOf(Pool[i]), i);
    EXPECT_TRUE(List.Precedes(Pool[1], Pool[2]));
    EXPECT_TRUE(List.Precedes(Pool[3], Pool[4]));
    // Forwards into a hole as well.
    List.Remove(Pool[3]);
    List.Move(0, 2);
    EXPECT_EQ(Items(List), (std::vector<TGraphObject *>{Pool[1], Pool[2], Pool[0], Pool[4]}));
    EXPECT_EQ(List.IndexOf(Pool[0]), 2);
    EXPECT_EQ(List.IndexOf(Pool[4]), 3);
}

TEST_F(ObjectListTest, ReplaceSwapsInPlaceSilently)
{
    Fill(3);
    // Replace puts the new object into the old one's slot and returns that index, or -1 when the
    // old one is not listed. It announces nothing.
    EXPECT_EQ(List.Replace(Pool[1], Pool[4]), 1);
    EXPECT_EQ(List.Replace(Pool[5], Pool[0]), -1);
    EXPECT_EQ(Items(List), (std::vector<TGraphObject *>{Pool[0], Pool[4], Pool[2]}));
    EXPECT_FALSE(List.Contains(Pool[1]));
    EXPECT_EQ(List.IndexOf(Pool[4]), 1);
    EXPECT_TRUE(Notes.empty());
}

TEST_F(ObjectListTest, ClearRemovesFromTheEnd)
{
    Fill(3);
    // Clear announces each removal, starting with the last entry.
    List.Clear();
    EXPECT_EQ(List.Count(), 0);
    EXPECT_EQ(Notes, (std::vector<Note>{
                         {Pool[2], laRemoved}, {Pool[1], laRemoved}, {Pool[0], laRemoved}}));
    EXPECT_EQ(List.Add(Pool[1]), 0) << "usable after clearing";
}

// An index out of range throws EListError, with that index in the message. For Move, the message
// names whichever index is out of range: Move(0, 3) reports 3 and Move(-2, 0) reports -2.
TEST_F(ObjectListTest, IndexOutsideListIsRefusedWithIndexInMessage)
{
    Fill(3);
    const struct {
        const char *Name;
        std::function<void()> Call;
        const char *Message;
    } cases[] = {
        {"Items(3)", [&] { List.Items(3); }, "List index out of bounds (3)"},
        {"Items(-1)", [&] { List[-1]; }, "List index out of bounds (-1)"},
        {"Delete(7)", [&] { List.Delete(7); }, "List index out of bounds (7)"},
        {"Move(0, 3)", [&] { List.Move(0, 3); }, "List index out of bounds (3)"},
        {"Move(-2, 0)", [&] { List.Move(-2, 0); }, "List index out of bounds (-2)"},
        {"Move(5, 5)", [&] { List.Move(5, 5); }, "List index out of bounds (5)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            c.Call();
            ADD_FAILURE() << "no error";
        } catch (const EListError &e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
    }
    // A refused call leaves the list as it was and announces nothing.
    EXPECT_EQ(Items(List), (std::vector<TGraphObject *>{Pool[0], Pool[1], Pool[2]}));
    EXPECT_TRUE(Notes.empty());

    List.Clear();
    // Last on an empty list throws rather than returning null.
    EXPECT_THROW(List.Last(), EListError);
}

// The list keeps removed slots as holes and counts the filled ones in a
// Fenwick tree; random work against a plain vector shows whether indexes,
// look-ups and order survive holes, trailing trims and compaction.
class ObjectListModelTest : public ::testing::TestWithParam<unsigned> {};

// 400 objects and 4000 random steps, with a plain vector as the model. Every step checks order,
// IndexOf, Precedes and Contains against it.
TEST_P(ObjectListModelTest, BehavesLikeAPlainVector)
{
    TGraphControl graph;
    std::vector<TGraphObject *> pool;
    for (int i = 0; i < 400; ++i)
        pool.push_back(new TRectangularNode(&graph));

    TGraphObjectList list;
    std::vector<TGraphObject *> model;
    TGraphObject *lastNotified = nullptr;
    TGraphListAction lastAction = laAdded;
    int notes = 0;
    list.SetOnChange([&](TGraphObjectList *, TGraphObject *object, TGraphListAction action) {
        lastNotified = object;
        lastAction = action;
        ++notes;
    });

    // Each parameter gives a repeatable sequence.
    std::mt19937 random(GetParam());
    // Returns a value from 0 to n - 1, so n must be at least 1. The first branch runs whenever the
    // model is empty, which keeps the later branches away from n = 0.
    const auto pick = [&](int n) {
        return int(std::uniform_int_distribution<int>(0, n - 1)(random));
    };
    const int steps = 4000;
    for (int step = 0; step < steps; ++step) {
        // Grow first, then churn, then shrink, so that holes pile up.
        const int phase = step * 3 / steps;
        // With roll below 100, phase 0 (weight 60) only adds, removes and deletes: rolls 60 to 84
        // remove and 85 to 99 delete. Phase 2 (weight 12) reaches every branch, with rolls 78 to
        // 99 falling through to the one-in-40 clear.
        const int addWeight = phase == 0 ? 60 : phase == 1 ? 30 : 12;
        const int roll = pick(100);
        std::string op;
        // Reset each step, so that the announcement counts below refer to this step only.
        notes = 0;
        if (roll < addWeight || model.empty()) {
            TGraphObject *object = pool[pick(int(pool.size()))];
            const auto it = std::find(model.begin(), model.end(), object);
            // A listed object must come back at its current index, and an unlisted one at the end.
            const int expected = it == model.end() ? int(model.size()) : int(it - model.begin());
            op = "Add";
            ASSERT_EQ(list.Add(object), expected) << op << " at step " << step;
            if (it == model.end()) {
                model.push_back(object);
                ASSERT_EQ(notes, 1);
                ASSERT_EQ(lastAction, laAdded);
            } else {
                ASSERT_EQ(notes, 0);
            }
        } else if (roll < addWeight + 25) {
            TGraphObject *object = pool[pick(int(pool.size()))];
            const auto it = std::find(model.begin(), model.end(), object);
            const int expected = it == model.end() ? -1 : int(it - model.begin());
            op = "Remove";
            ASSERT_EQ(list.Remove(object), expected) << op << " at step " << step;
            if (it != model.end())
                model.erase(it);
            // Only a removal that found the object announces.
            ASSERT_EQ(notes, expected >= 0 ? 1 : 0);
        } else if (roll < addWeight + 45) {
            const int index = pick(int(model.size()));
            op = "Delete";
            TGraphObject *object = model[index];
            list.Delete(index);
            model.erase(model.begin() + index);
            ASSERT_EQ(lastNotified, object) << op << " at step " << step;
            ASSERT_EQ(lastAction, laRemoved);
        } else if (roll < addWeight + 62) {
            const int from = pick(int(model.size()));
            // Moves to the end (bring to front) keep the holes; other moves
            // compact the list. While shrinking, only the former happen, so
            // that holes pile up to the point of compaction.
            const int to =
                phase == 2 || pick(3) == 0 ? int(model.size()) - 1 : pick(int(model.size()));
            op = "Move";
            list.Move(from, to);
            TGraphObject *object = model[from];
            model.erase(model.begin() + from);
            model.insert(model.begin() + to, object);
            // Move announces the object that now sits at the target index.
            ASSERT_EQ(lastNotified, model[to]) << op << " at step " << step;
            ASSERT_EQ(lastAction, laMoved);
        } else if (roll < addWeight + 66) {
            TGraphObject *fresh = pool[pick(int(pool.size()))];
            if (std::find(model.begin(), model.end(), fresh) != model.end())
                continue;
            const int index = pick(int(model.size()));
            op = "Replace";
            ASSERT_EQ(list.Replace(model[index], fresh), index) << op << " at step " << step;
            model[index] = fresh;
            ASSERT_EQ(notes, 0);
        } else if (pick(40) == 0) {
            op = "Clear";
            list.Clear();
            model.clear();
        } else {
            continue;
        }

        ASSERT_EQ(list.Count(), int(model.size())) << op << " at step " << step;
        for (int i = 0; i < int(model.size()); ++i) {
            ASSERT_EQ(list[i], model[i]) << "item " << i << " after " << op << " at step " << step;
            ASSERT_EQ(list.IndexOf(model[i]), i) << "after " << op << " at step " << step;
        }
        // Precedes must agree with the model's positions for a random pair. When i equals j, it
        // must say false.
        if (model.size() >= 2) {
            const int i = pick(int(model.size()));
            const int j = pick(int(model.size()));
            ASSERT_EQ(list.Precedes(model[i], model[j]), i < j) << "after " << op;
        }
        // Probes a random pool object, so that absent objects are checked as well as listed ones.
        TGraphObject *probe = pool[pick(int(pool.size()))];
        const bool listed = std::find(model.begin(), model.end(), probe) != model.end();
        ASSERT_EQ(list.Contains(probe), listed);
        if (!listed) {
            ASSERT_EQ(list.IndexOf(probe), -1);
        }
    }
    // Snapshot must give the entries in list order.
    EXPECT_EQ(list.Snapshot(), model);

    // The handler is detached before the pool objects are freed.
    list.SetOnChange(nullptr);
    for (TGraphObject *object : pool)
        object->Free();
}

// Runs the whole random test once for each of four seeds.
INSTANTIATE_TEST_SUITE_P(Seeds, ObjectListModelTest, ::testing::Values(1u, 7u, 2024u, 99991u));

// --- Class registries ---

std::vector<std::string> NodeClassNames()
{
    std::vector<std::string> names;
    for (int i = 0; i < TGraphControl::NodeClassCount(); ++i)
        names.push_back(TGraphControl::NodeClasses(i)->Name);
    return names;
}

// Puts the node and link registries back as they were when it was made.
class RegistryRestorer {
public:
    RegistryRestorer()
    {
        for (int i = 0; i < TGraphControl::NodeClassCount(); ++i)
            FNodes.push_back(TGraphControl::NodeClasses(i));
        for (int i = 0; i < TGraphControl::LinkClassCount(); ++i)
            FLinks.push_back(TGraphControl::LinkClasses(i));
    }
    ~RegistryRestorer()
    {
        while (TGraphControl::NodeClassCount() > 0)
            TGraphControl::UnregisterNodeClass(TGraphControl::NodeClasses(0));
        while (TGraphControl::LinkClassCount() > 0)
            TGraphControl::UnregisterLinkClass(TGraphControl::LinkClasses(0));
        for (TGraphObjectClassRef cls : FLinks)
            TGraphControl::RegisterLinkClass(cls);
        for (TGraphObjectClassRef cls : FNodes)
            TGraphControl::RegisterNodeClass(cls);
        TGraphControl::RegisterStandardClasses();
    }

private:
    std::vector<TGraphObjectClassRef> FNodes;
    std::vector<TGraphObjectClassRef> FLinks;
};

// The ten standard node classes must lead the registry in this order, possibly followed by others.
// TGraphLink must be the first link class, and the defaults for new objects must be
// TRectangularNode and TGraphLink.
TEST(ObjectModelRegistry, StandardClassesInTheirFixedOrder)
{
    TGraphControl graph; // the first control registers them
    const std::vector<std::string> expected = {"TRectangularNode", "TRoundRectangularNode",
                                               "TEllipticNode",    "TTriangularNode",
                                               "TRhomboidalNode",  "TPentagonalNode",
                                               "THLineNode",       "TVLineNode",
                                               "TTextNode",        "TIconNode"};
    const std::vector<std::string> names = NodeClassNames();
    ASSERT_GE(names.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + expected.size()), expected);
    ASSERT_GE(TGraphControl::LinkClassCount(), 1);
    EXPECT_EQ(TGraphControl::LinkClasses(0), &TGraphLink::Class);
    EXPECT_EQ(graph.NewNodeClass(), &TRectangularNode::Class);
    EXPECT_EQ(graph.NewLinkClass(), &TGraphLink::Class);
}

TEST(ObjectModelRegistry, RegisteringTwiceKeepsOneEntry)
{
    TGraphControl graph;
    // Taken after the control exists, so the copy includes the standard classes.
    RegistryRestorer restore;
    const int nodes = TGraphControl::NodeClassCount();
    const int links = TGraphControl::LinkClassCount();

    // A second registration of the same class adds nothing. The node class is appended at index
    // nodes.
    TGraphControl::RegisterNodeClass(&TModelTestNode::Class);
    TGraphControl::RegisterNodeClass(&TModelTestNode::Class);
    TGraphControl::RegisterLinkClass(&TModelTestLink::Class);
    TGraphControl::RegisterLinkClass(&TModelTestLink::Class);
    EXPECT_EQ(TGraphControl::NodeClassCount(), nodes + 1);
    EXPECT_EQ(TGraphControl::NodeClasses(nodes), &TModelTestNode::Class);
    EXPECT_EQ(TGraphControl::LinkClassCount(), links + 1);
    // FindClass ignores case, so lower-case and upper-case spellings find the same record.
    EXPECT_EQ(TGraphControl::FindClass("tmodeltestnode"), &TModelTestNode::Class);
    EXPECT_EQ(TGraphControl::FindClass("TMODELTESTLINK"), &TModelTestLink::Class);

    // Unregistering takes a class out of both the count and the look-ups. The parent class is
    // found as before.
    TGraphControl::UnregisterNodeClass(&TModelTestNode::Class);
    TGraphControl::UnregisterLinkClass(&TModelTestLink::Class);
    EXPECT_EQ(TGraphControl::NodeClassCount(), nodes);
    EXPECT_EQ(TGraphControl::LinkClassCount(), links);
    EXPECT_EQ(TGraphControl::FindClass("TModelTestNode"), nullptr);
    EXPECT_EQ(TGraphControl::FindClass("TModelTestLink"), nullptr);
    EXPECT_EQ(TGraphControl::FindClass("TRectangularNode"), &TRectangularNode::Class)
        << "the parent stays known";
}

// FindClass also knows ancestor classes such as TGraphObject and TPolygonalNode, whatever the case
// of the name. An unknown name or an empty one gives null.
TEST(ObjectModelRegistry, AncestorsAreKnownByNameRegardlessOfCase)
{
    TGraphControl graph;
    const struct {
        const char *Name;
        TGraphObjectClassRef Expected;
    } cases[] = {
        {"TGraphNode", &TGraphNode::Class},
        {"tpolygonalnode", &TPolygonalNode::Class},
        {"TGRAPHOBJECT", &TGraphObject::Class},
        {"TGraphLink", &TGraphLink::Class},
        {"tIconNode", &TIconNode::Class},
        {"TNoSuchNode", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(TGraphControl::FindClass(c.Name), c.Expected);
    }
}

TEST(ObjectModelRegistry, UnregisteringEveryNodeClassEmptiesTheRegistry)
{
    TGraphControl graph;
    {
        // Restores the registries when the inner block ends, so that later tests see the standard
        // classes again.
        RegistryRestorer restore;
        const std::vector<std::string> names = NodeClassNames();
        // Program end order: the last registered first.
        for (int i = TGraphControl::NodeClassCount() - 1; i >= 0; --i)
            TGraphControl::UnregisterNodeClass(TGraphControl::NodeClasses(i));
        EXPECT_EQ(TGraphControl::NodeClassCount(), 0);
        for (const std::string &name : names) {
            EXPECT_EQ(TGraphControl::FindClass(QString::fromStdString(name)), nullptr) << name;
        }
        // Emptying the node registry does not affect how link classes are looked up.
        EXPECT_EQ(TGraphControl::FindClass("TGraphLink"), &TGraphLink::Class);

        // TRectangularNode is already unregistered here, so this checks that removing an absent
        // class changes nothing.
        TGraphControl::UnregisterNodeClass(&TRectangularNode::Class);
        EXPECT_EQ(TGraphControl::NodeClassCount(), 0) << "unregistering again is harmless";
    }
    // After the restorer has run, TRectangularNode is back at index 0 and can be found by name
    // again.
    EXPECT_EQ(TGraphControl::NodeClasses(0), &TRectangularNode::Class);
    EXPECT_EQ(TGraphControl::FindClass("TRectangularNode"), &TRectangularNode::Class);
}

} // namespace
