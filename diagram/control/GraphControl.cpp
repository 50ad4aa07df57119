/*
 * Keeps one diagram's object list, selection list and lookup index in step, and turns their
 * changes into edit records, events and repaints. The constructor registers the standard classes
 * once, installs handlers on both lists, and picks the first registered node and link classes as
 * the defaults for new objects. Each addition, removal or reordering passes through
 * ObjectsChanged, which updates the index, tells the edit recorder and calls NotifyChange.
 * Removing a node also removes every link it leaves without an end. NotifyChange reports changes
 * at once, or only when the outermost BeginUpdate/EndUpdate pair closes.
 */
#include "GraphControl.h"

#include "EllipticNode.h"
#include "GraphClassRegistry.h"
#include "GraphLink.h"
#include "GraphNode.h"
#include "LineNode.h"
#include "PolygonalNode.h"
#include "RectangularNode.h"
#include "RoundRectangularNode.h"

#include "GraphMath.h"

#include <QEvent>
#include <algorithm>
#include <mutex>

// --- Class registries ---

void TGraphControl::RegisterNodeClass(TGraphObjectClassRef nodeClass)
{
    TGraphClassRegistry::Instance().RegisterNodeClass(nodeClass);
}

void TGraphControl::UnregisterNodeClass(TGraphObjectClassRef nodeClass)
{
    TGraphClassRegistry::Instance().UnregisterNodeClass(nodeClass);
}

int TGraphControl::NodeClassCount()
{
    return int(TGraphClassRegistry::Instance().NodeClasses().size());
}

TGraphObjectClassRef TGraphControl::NodeClasses(int index)
{
    const auto &classes = TGraphClassRegistry::Instance().NodeClasses();
    // An index outside the registered classes throws rather than returning null.
    if (index < 0 || index >= int(classes.size()))
        throw EListError::OutOfBounds(index);
    return classes[index];
}

void TGraphControl::RegisterLinkClass(TGraphObjectClassRef linkClass)
{
    TGraphClassRegistry::Instance().RegisterLinkClass(linkClass);
}

void TGraphControl::UnregisterLinkClass(TGraphObjectClassRef linkClass)
{
    TGraphClassRegistry::Instance().UnregisterLinkClass(linkClass);
}

int TGraphControl::LinkClassCount()
{
    return int(TGraphClassRegistry::Instance().LinkClasses().size());
}

TGraphObjectClassRef TGraphControl::LinkClasses(int index)
{
    const auto &classes = TGraphClassRegistry::Instance().LinkClasses();
    if (index < 0 || index >= int(classes.size()))
        throw EListError::OutOfBounds(index);
    return classes[index];
}

TGraphObjectClassRef TGraphControl::FindClass(const QString &name)
{
    return TGraphClassRegistry::Instance().FindClass(name);
}

namespace {

// The order of this table is the order in which RegisterStandardClasses registers the node
// classes.
const TGraphObjectClassRef StandardNodeClasses[] = {
    &TRectangularNode::Class, &TRoundRectangularNode::Class,
    &TEllipticNode::Class,    &TTriangularNode::Class,
    &TRhomboidalNode::Class,  &TPentagonalNode::Class,
    &THLineNode::Class,       &TVLineNode::Class,
    &TTextNode::Class,        &TIconNode::Class,
};

} // namespace

void TGraphControl::RegisterStandardClasses()
{
    RegisterLinkClass(&TGraphLink::Class);
    for (TGraphObjectClassRef cls : StandardNodeClasses)
        RegisterNodeClass(cls);
}

// --- Construction ---

TGraphControl::TGraphControl(QWidget *parent) : QAbstractScrollArea(parent)
{
    // The once_flag makes the registration happen a single time per program run, however many
    // controls are built.
    static std::once_flag registered;
    std::call_once(registered, &TGraphControl::RegisterStandardClasses);
    // When no class is registered, the default is null rather than an exception from
    // NodeClasses(0).
    FNewNodeClass = NodeClassCount() > 0 ? NodeClasses(0) : nullptr;
    FNewLinkClass = LinkClassCount() > 0 ? LinkClasses(0) : nullptr;

    // The lambdas capture this, so the destructor removes them only after Clear has gone through
    // these handlers.
    FObjects.SetOnChange([this](TGraphObjectList *list, TGraphObject *object,
                                TGraphListAction action) { ObjectsChanged(list, object, action); });
    FSelectedObjects.SetOnChange(
        [this](TGraphObjectList *list, TGraphObject *object, TGraphListAction action) {
            SelectedObjectsChanged(list, object, action);
        });
    FFont.SetOwner(this);
    FBackground.SetOwner(this);
    setFocusPolicy(Qt::StrongFocus);
    setFrameStyle(QFrame::NoFrame);
    setAcceptDrops(true);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ConnectScrollBar(false);
    ConnectScrollBar(true);
    // An empty diagram scrolls over 800 x 800 units until its first change.
    FHorzScrollBar.SetScrollExtent(800 + FHorzScrollBar.Margin());
    FVertScrollBar.SetScrollExtent(800 + FVertScrollBar.Margin());
    UpdateVisibleArea();
}

TGraphControl::~TGraphControl()
{
    // FDestroying is set first so that NotifyChange and DoCommandModeChange stay silent while
    // Clear empties the lists. Dropping the recorders first keeps the teardown out of the undo
    // history.
    FDestroying = true;
    FEditRecorder = nullptr;
    FDragEdit = nullptr;
    FBackground.SetOwner(nullptr);
    FBackground.Clear();
    Clear();
    FFont.SetOwner(nullptr);
    FObjects.SetOnChange(nullptr);
    FSelectedObjects.SetOnChange(nullptr);
}

// --- List handlers: ownership, events and dependent links ---

void TGraphControl::ObjectsChanged(TGraphObjectList *list, TGraphObject *object,
                                   TGraphListAction action)
{
    // Each action of the object list moves the generation on, so any cached answer stamped with an
    // older generation no longer matches.
    ++FObjectsGeneration;
    switch (action) {
    case laAdded:
        // An object owned by another control is taken out again. The return skips the index, the
        // recorder and the events, and the removal this causes is ignored at the laRemoved case.
        if (object->Owner() != this) {
            list->Remove(object);
            return;
        }
        object->FListed = true;
        FIndex.Added(object);
        if (FEditRecorder)
            FEditRecorder->ObjectAdded(object);
        NotifyChange(object, true);
        DoObjectInsert(object);
        break;
    case laRemoved:
        if (object->Owner() != this)
            break;
        object->FListed = false;
        if (FEditRecorder)
            FEditRecorder->ObjectRemoved(object, list->RemovingIndex());
        // ObjectRemoved may free the object, so nothing after this line uses it.
        ObjectRemoved(object);
        break;
    case laMoved:
        if (FEditRecorder)
            FEditRecorder->ObjectReordered(object);
        NotifyChange(object, true);
        break;
    }
}

void TGraphControl::ObjectRemoved(TGraphObject *object)
{
    // The links that may lose a node with this object, topmost first.
    std::vector<TGraphLink *> dependents = FIndex.LinksReferring(object);
    FIndex.Removed(object, true);
    if (object == FHitObject)
        FHitObject = nullptr;
    if (object == FLinkSourceNode)
        FLinkSourceNode = nullptr;

    object->SetSelected(false);
    DoObjectRemove(object);
    if (!object->IsLink())
        FIndex.DropLinksOf(static_cast<TGraphNode *>(object));
    NotifyChange(object, true);
    // An object already being destroyed is not freed a second time.
    if (object->State() != osDestroying)
        object->Free();

    // Every link left without a node goes as well, the topmost first. The
    // other objects still resolve to what they had, so only these are asked.
    std::erase_if(dependents, [this](TGraphLink *link) { return !FObjects.Contains(link); });
    // Precedes(b, a) puts the later object first. If the links stand at list positions 2 and 7,
    // the one at 7 comes first.
    std::sort(dependents.begin(), dependents.end(),
              [this](TGraphLink *a, TGraphLink *b) { return FObjects.Precedes(b, a); });
    for (TGraphLink *link : dependents) {
        // Freeing one link runs this method again for it, which can already remove a later entry,
        // so each link is checked again before use.
        if (!FObjects.Contains(link) || link->State() == osDestroying)
            continue;
        // A link whose ends no longer resolve is freed. Its own removal comes back through
        // ObjectsChanged.
        if (!link->ResolveReferences())
            link->Free();
    }
}

void TGraphControl::SelectedObjectsChanged(TGraphObjectList *list, TGraphObject *object,
                                           TGraphListAction action)
{
    switch (action) {
    case laAdded:
        if (object->Owner() != this) {
            list->Remove(object);
            return;
        }
        object->SetSelected(true);
        NotifyChange(object, false);
        DoObjectSelect(object);
        break;
    case laRemoved:
        if (object->Owner() != this)
            return;
        object->SetSelected(false);
        NotifyChange(object, false);
        DoObjectSelect(object);
        break;
    case laMoved:
        break;
    }
}

void TGraphControl::ReplaceObject(TGraphObject *oldObject, TGraphObject *newObject)
{
    const bool listed = oldObject->FListed;
    // The index forgets the old object before the list swap and takes the new one after it, so it
    // never holds both. No events and no edit records are raised.
    if (listed)
        FIndex.Removed(oldObject);
    FObjects.Replace(oldObject, newObject);
    oldObject->FListed = false;
    newObject->FListed = listed;
    // The new object counts as selected exactly when the old one was found in the selection.
    newObject->FSelected = FSelectedObjects.Replace(oldObject, newObject) >= 0;
    ++FObjectsGeneration;
    if (listed)
        FIndex.Added(newObject);
}

void TGraphControl::ObjectIDChanging(TGraphObject *object, uint32_t newID)
{
    // The new ID is stored before the index is told, and the old one is passed so the index can
    // find its earlier entry.
    const uint32_t oldID = object->FID;
    object->FID = newID;
    if (object->FListed)
        FIndex.IDChanged(object, oldID);
}

void TGraphControl::ObjectStoredIDChanging(TGraphObject *object, uint32_t newStoredID)
{
    object->FStoredID = newStoredID;
    // A stored ID is not kept in FIndex. Only the generation moves on, so stored-ID lookups built
    // earlier are out of date.
    ++FObjectsGeneration;
}

void TGraphControl::LinkEndsChanging(TGraphLink *)
{
    // The index compares the new ends with those it recorded.
}

void TGraphControl::LinkEndsChanged(TGraphLink *link)
{
    if (link->FListed)
        FIndex.LinkEnds(link);
}

void TGraphControl::NodeExtentChanged(TGraphNode *node)
{
    FIndex.NodeExtentChanged(node, node->FListed);
}

// --- Change batching ---

void TGraphControl::BeginUpdate()
{
    ++FUpdateCount;
}

void TGraphControl::EndUpdate()
{
    --FUpdateCount;
    // Only the outermost EndUpdate reports. After Begin, Begin, a change, and End, the count is 1
    // and nothing happens. The second End reaches 0 and calls NotifyChange(nullptr, pending).
    if (FUpdateCount == 0)
        NotifyChange(nullptr, FChangePending);
}

void TGraphControl::NotifyChange(TGraphObject *object, bool contentChanged)
{
    // The recorder hears of each content change at once, also inside a batch. Only the
    // graph-change event and the repaint wait.
    if (object && contentChanged && FEditRecorder)
        FEditRecorder->ObjectChanged(object);
    // A content change seen inside a batch stays pending until the batch ends. A change that is
    // not content, such as selection, only repaints.
    FChangePending = FChangePending || contentChanged;
    if (FUpdateCount > 0 || FDestroying)
        return;
    if (FChangePending) {
        FChangePending = false;
        FGraphModified = true;
        UpdateScrollRanges();
        DoGraphChange();
    }
    Invalidate();
}

void TGraphControl::Invalidate()
{
    // Inside a batch the request is dropped, because EndUpdate's NotifyChange repaints anyway.
    if (FUpdateCount == 0)
        viewport()->update();
}

void TGraphControl::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        // The reading order changes how every text is laid out.
        TGraphUpdateGuard batch(this);
        FObjects.ForEach([](TGraphObject *object) { object->UpdateTextLayout(true, 0, 0); });
    }
}

void TGraphControl::GraphicsChanged(TGraphicsObject *sender)
{
    if (sender == &FFont) {
        FontChanged();
        return;
    }
    // Clearing the cached image makes the floor plan get converted again from the changed picture.
    FBackgroundImage = QImage();
    viewport()->update();
}

void TGraphControl::FontChanged()
{
    for (TGraphObject *object : FObjects.Snapshot())
        if (object->ParentFont())
            object->SyncFontFromOwner();
}

// --- Events ---

void TGraphControl::DoObjectInsert(TGraphObject *object)
{
    // Insert, remove and select events are held back while events are suppressed, as in a
    // TQuietGraphBatch. The double-click and graph-change events are not.
    if (OnObjectInsert && !FObjectEventsSuppressed)
        OnObjectInsert(this, object);
}

void TGraphControl::DoObjectRemove(TGraphObject *object)
{
    if (OnObjectRemove && !FObjectEventsSuppressed)
        OnObjectRemove(this, object);
}

void TGraphControl::DoObjectSelect(TGraphObject *object)
{
    if (OnObjectSelect && !FObjectEventsSuppressed)
        OnObjectSelect(this, object);
}

void TGraphControl::DoObjectDblClick(TGraphObject *object)
{
    if (OnObjectDblClick)
        OnObjectDblClick(this, object);
}

void TGraphControl::DoGraphChange()
{
    if (OnGraphChange)
        OnGraphChange(this);
}

void TGraphControl::DoCommandModeChange()
{
    if (OnCommandModeChange && !FDestroying)
        OnCommandModeChange(this);
}

bool TGraphControl::DoCanLinkNodes(TGraphNode *fromNode, TGraphNode *toNode)
{
    // Without a handler, linking is allowed.
    bool canLink = true;
    if (OnCanLinkNodes)
        OnCanLinkNodes(this, fromNode, toNode, canLink);
    return canLink;
}

void TGraphControl::DoCanMoveResizeNode(TGraphNode *node, int &newLeft, int &newTop, int &newWidth,
                                        int &newHeight, bool &canMove, bool &canResize)
{
    // The clamp runs before the handler, so the handler sees the clamped values. A proposed left
    // of -5 arrives as 0.
    if (FFreezeTopLeft) {
        newLeft = std::max(newLeft, 0);
        newTop = std::max(newTop, 0);
    }
    if (OnCanMoveResizeNode)
        OnCanMoveResizeNode(this, node, newLeft, newTop, newWidth, newHeight, canMove, canResize);
}

bool TGraphControl::CanMoveResizeNode(TGraphNode *node, int &newLeft, int &newTop, int &newWidth,
                                      int &newHeight, bool &canMove, bool &canResize)
{
    canMove = true;
    canResize = true;
    // The minimum size is applied before the handler, which may still change the values. The
    // result is true when either moving or resizing stays permitted.
    newWidth = std::max(newWidth, int(FMinNodeSize));
    newHeight = std::max(newHeight, int(FMinNodeSize));
    DoCanMoveResizeNode(node, newLeft, newTop, newWidth, newHeight, canMove, canResize);
    return canMove || canResize;
}
