/*
 * Implements what nodes and links share: identity, styles, visibility, selection, drawing order,
 * painting and conversion to another class. Setters such as SetText and SetVisible end in Changed,
 * which reports to the owner only in state osNone, so construction, reading and destruction stay
 * silent. SetState drives the life cycle: leaving osCreating puts the object in the owner's
 * Objects list, osDestroying takes it out, and reaching osNone from creating or reading runs
 * Initialize.
 */
#include "GraphObject.h"

#include "GraphCanvas.h"
#include "GraphControl.h"
#include "GraphNode.h"

#include <QPainter>
#include <climits>

const TGraphObjectClass TGraphObject::Class = {"TGraphObject", nullptr, nullptr, nullptr};

TGraphObject::TGraphObject(TGraphControl *owner, bool isLink) : FIsLink(isLink)
{
    FID = owner->UnusedID(1);
    FOwner = owner;
    // The font, brush and pen name this object as owner so their edits reach GraphicsChanged; the
    // state is still osCreating, so the font copy below reports nothing.
    FFont.SetOwner(this);
    FBrush.SetOwner(this);
    FPen.SetOwner(this);
    FVisible = true;
    SyncFontFromOwner();
}

TGraphObject::~TGraphObject()
{
    FFont.SetOwner(nullptr);
    FBrush.SetOwner(nullptr);
    FPen.SetOwner(nullptr);
}

void TGraphObject::Free()
{
    SetState(osDestroying);
    delete this;
}

void TGraphObject::SetID(uint32_t value)
{
    if (FID == value)
        return;
    // The value is not stored here; the change goes through the owner's ObjectIDChanging, which
    // sees the old and the new ID together.
    FOwner->ObjectIDChanging(this, value);
}

void TGraphObject::SetStoredID(uint32_t value)
{
    if (FStoredID == value)
        return;
    FOwner->ObjectStoredIDChanging(this, value);
}

void TGraphObject::SetText(const QString &value)
{
    if (FText == value)
        return;
    FText = value;
    UpdateTextLayout(true, 0, 0);
    Changed(true);
}

const TGraphObject::TSymbolFields &TGraphObject::Symbol() const
{
    static const TSymbolFields none;
    return FSymbol ? *FSymbol : none;
}

void TGraphObject::SetSymbolField(QString TSymbolFields::*field, const QString &value)
{
    if (!FSymbol) {
        // Clearing a field that was never set allocates nothing; a non-empty value makes the
        // record, and a field emptied later keeps it.
        if (value.isEmpty())
            return;
        FSymbol = std::make_unique<TSymbolFields>();
    }
    (*FSymbol).*field = value;
}

void TGraphObject::SetParentFont(bool value)
{
    if (FParentFont == value)
        return;
    FParentFont = value;
    if (value)
        SyncFontFromOwner();
    Changed(true);
}

void TGraphObject::SetVisible(bool value)
{
    if (FVisible == value)
        return;
    FVisible = value;
    // Only nodes report their extent to the owner, so a link's visibility change skips that step.
    if (!FIsLink)
        FOwner->NodeExtentChanged(static_cast<TGraphNode *>(this));
    Changed(true);
}

void TGraphObject::SetSelected(bool value)
{
    if (FSelected == value)
        return;
    FSelected = value;
    if (value)
        FOwner->SelectedObjects().Add(this);
    else
        FOwner->SelectedObjects().Remove(this);
}

void TGraphObject::SetDragging(bool value)
{
    if (FDragging == value)
        return;
    FDragging = value;
    Changed(false);
}

void TGraphObject::SetState(TGraphObjectState value)
{
    if (FState == value)
        return;
    const TGraphObjectState old = FState;
    // The object joins the Objects list whenever it leaves osCreating, whatever the new state, so
    // one freed while still being created is added and at once removed again.
    if (old == osCreating)
        FOwner->Objects().Add(this);
    FState = value;
    if (!FIsLink)
        FOwner->NodeExtentChanged(static_cast<TGraphNode *>(this));
    if (value == osDestroying)
        FOwner->Objects().Remove(this);
    else if (value == osNone && (old == osCreating || old == osReading))
        Initialize();
}

int TGraphObject::ZOrder() const
{
    return FOwner->Objects().IndexOf(this);
}

void TGraphObject::SetZOrder(int index)
{
    TGraphObjectList &objects = FOwner->Objects();
    const int current = objects.IndexOf(this);
    if (current < 0)
        return;
    // Any index out of range goes to the last place: BringToFront passes INT_MAX to get there.
    if (index < 0 || index >= objects.Count())
        index = objects.Count() - 1;
    objects.Move(current, index);
}

void TGraphObject::BringToFront()
{
    SetZOrder(INT_MAX);
}

void TGraphObject::SendToBack()
{
    SetZOrder(0);
}

bool TGraphObject::Showing() const
{
    return FState == osNone && (FVisible || FOwner->ShowHiddenObjects());
}

bool TGraphObject::NeedsPaint(const QPainter &canvas) const
{
    if (!Showing())
        return false;
    if (!FOwner->IsWindowCanvas(canvas))
        return true;
    // The bounds grow by the pen width and, when selected, the marker size, so a stroke or handle
    // reaching into view still paints: pen 2 with markers 6 tests bounds inflated by 8.
    int grow = FPen.Width();
    if (FSelected)
        grow += FOwner->MarkerSize();
    return GetBoundsRect().Inflated(grow, grow).Intersects(FOwner->VisibleGraphRect());
}

void TGraphObject::PrepareCanvas(QPainter &canvas) const
{
    GraphCanvas::SelectBrush(canvas, FBrush);
    GraphCanvas::SelectPen(canvas, FPen);
}

void TGraphObject::Draw(QPainter &canvas)
{
    if (NeedsPaint(canvas))
        DrawInView(canvas);
}

void TGraphObject::DrawInView(QPainter &canvas)
{
    PrepareCanvas(canvas);
    DrawBody(canvas);
    if (!FText.isEmpty()) {
        GraphCanvas::ClearBrush(canvas);
        GraphCanvas::SelectFont(canvas, FFont);
        DrawText(canvas);
    }
}

void TGraphObject::SyncFontFromOwner()
{
    // The guard clears FSyncingFont even if the assignment throws; while it is set,
    // GraphicsChanged treats the font change as the owner's.
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{FSyncingFont};
    FSyncingFont = true;
    FFont.Assign(FOwner->Font());
}

void TGraphObject::GraphicsChanged(TGraphicsObject *sender)
{
    if (sender == &FFont) {
        // Every font change relays the text; a copy from the owner keeps ParentFont on and reports
        // nothing, while any other font edit turns ParentFont off.
        UpdateTextLayout(true, 0, 0);
        if (FSyncingFont) {
            FParentFont = true;
            return;
        }
        FParentFont = false;
    }
    Changed(true);
}

void TGraphObject::Changed(bool contentChanged)
{
    if (FState == osNone)
        FOwner->NotifyChange(this, contentChanged);
}

void TGraphObject::UpdateTextLayout(bool, int, int) {}

void TGraphObject::RemapStoredReferences(int) {}

bool TGraphObject::ReplaceReference(TGraphObject *, TGraphObject *)
{
    return true;
}

void TGraphObject::Assign(const TGraphObject *source)
{
    if (!source)
        throw EConvertError(QStringLiteral("Cannot assign a nil to a %1")
                                .arg(ClassType()->ClassName())
                                .toStdString());
    // SetParentFont follows SetFont so the flag ends as the source's whatever the font copy did to
    // it, and a true flag copies the owner's font again.
    TGraphUpdateGuard batch(FOwner);
    SetText(source->FText);
    SetBrush(source->FBrush);
    SetPen(source->FPen);
    SetFont(source->FFont);
    SetParentFont(source->FParentFont);
    SetVisible(source->FVisible);
    FTag = source->FTag;
}

bool TGraphObject::ConvertTo(TGraphObjectClassRef newClass)
{
    if (!newClass || newClass == ClassType() || newClass->IsAbstract())
        return false;
    TGraphControl *owner = FOwner;
    TGraphUpdateGuard batch(owner);
    TGraphObject *converted = newClass->Create(owner);
    // A node cannot become a link or the reverse; the new object is freed unused.
    if (converted->IsLink() != IsLink()) {
        converted->Free();
        return false;
    }
    converted->Assign(this);
    // The new object takes the old one's place and reaches osNone, running its Initialize; then
    // every object, walked back to front over a snapshot, redirects its references from this
    // object to it.
    owner->ReplaceObject(this, converted);
    converted->SetState(osNone);
    const std::vector<TGraphObject *> objects = owner->Objects().Snapshot();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        (*it)->ReplaceReference(this, converted);
    if (!converted->ResolveReferences()) {
        // Only a link whose nodes cannot be found gets here; nothing refers
        // to a link, so the original simply takes its place back.
        owner->ReplaceObject(converted, this);
        converted->Free();
        return false;
    }
    Free();
    owner->NotifyChange(converted, true);
    return true;
}
