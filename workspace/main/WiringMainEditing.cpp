/*
 * Turns palette drops into nodes on the wiring and distribution-box drawings, and connects the
 * menu and toolbar editing commands to whichever drawing is current. A drop goes from the
 * control's drag-drop event to gcWiringDragDrop. That method snaps the point to the grid and picks
 * DropSymbol, DropTool or ApplyRecommendedScheme by FPaletteTag. The insert handler
 * gcWiringObjectInsert then runs for the new node and reads the same tag. The palettes set
 * FPaletteTag and FDropPending, and placing a node here clears FDropPending. Each command goes
 * through one helper that skips it when no drawing is current and records it as one undo step when
 * given a scope.
 */
#include "WiringMain.h"

#include "GraphControl.h"
#include "GraphHistory.h"
#include "GraphLink.h"
#include "GraphMath.h"
#include "GraphNode.h"
#include "GraphText.h"
#include "LineNode.h"
#include "NavBar.h"
#include "NodePictureTurning.h"
#include "RectangularNode.h"
#include "WorkspaceGraph.h"
#include "iconstore.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <optional>
#include <stdexcept>

// Placing symbols, wire pieces and text by drag and drop, and the editing
// commands, shared by both drawings.

namespace {

// Compared with a node's IconSystem in CanMoveResizeSymbol; only nodes of this system get the
// square rule.
const QString WiringSystem = QStringLiteral("电器线路");
// The one icon type placed 100 wide rather than 40, and scaled by its own ratio when resized
// square.
const QString BreakerType = QStringLiteral("漏电保护器");

// The nodes of a selection, in selection order.
std::vector<TGraphNode *> SelectedNodes(TGraphControl *graph)
{
    std::vector<TGraphNode *> nodes;
    // Links are skipped, and every other selected object is taken as a node, which the static_cast
    // relies on.
    graph->SelectedObjects().ForEach([&](TGraphObject *object) {
        if (!object->IsLink())
            nodes.push_back(static_cast<TGraphNode *>(object));
    });
    return nodes;
}

} // namespace

void TFrmMain::ConnectDiagramEvents()
{
    // Both drawings get the same handlers, so every event below reaches the same methods whichever
    // drawing raised it.
    for (TGraphControl *graph : {FWiring, FGuard}) {
        graph->OnError = [this](TGraphControl *, const QString &message) { ShowError(message); };
        // Only a palette item is placed: files and text dragged in from
        // other programs are refused even while an item is armed.
        graph->OnDragOver = [this](TGraphControl *, QDragMoveEvent *event) {
            int tag = 0;
            // Accepting needs both an armed palette item and palette data on the drag; a drag over
            // the drawing with nothing armed is refused.
            if (FDropPending && TNavBar::TagOf(event->mimeData(), tag))
                event->acceptProposedAction();
            else
                event->ignore();
        };
        graph->OnDragDrop = [this](TGraphControl *target, QDropEvent *event) {
            int tag = 0;
            // The drop is accepted on palette data alone; whether an item is armed is checked
            // later in gcWiringDragDrop, which then places nothing.
            if (!TNavBar::TagOf(event->mimeData(), tag)) {
                event->ignore();
                return;
            }
            event->acceptProposedAction();
            // The point arrives in control coordinates; gcWiringDragDrop snaps and converts it.
            Run([&] { gcWiringDragDrop(target, event->position().toPoint()); });
        };
        graph->OnObjectInsert = [this](TGraphControl *target, TGraphObject *object) {
            Run([&] { gcWiringObjectInsert(target, object); });
        };
        graph->OnObjectSelect = [this](TGraphControl *, TGraphObject *object) {
            // Only nodes become the hint node; selecting a link leaves the previous one in place.
            if (!object->IsLink())
                FHintNode = static_cast<TGraphNode *>(object);
        };
        graph->OnObjectContextPopup = [this](TGraphControl *, TGraphObject *, const QPoint &,
                                             bool &) { CloseHint(); };
        // The command itself, not its action: the object menu of the wiring
        // drawing hides "属性设置" (which disables a hidden action), yet
        // its labels have properties.
        graph->OnObjectDblClick = [this](TGraphControl *, TGraphObject *) {
            if (ProjectOpen())
                Run([this] { actSetPropExecute(); });
        };
        graph->OnCanMoveResizeNode = [](TGraphControl *, TGraphNode *node, int &, int &,
                                        int &newWidth, int &newHeight, bool &canMove,
                                        bool &canResize) {
            // Only the proposed size is adjusted; moving and resizing are never refused.
            CanMoveResizeSymbol(node, newWidth, newHeight);
            canMove = true;
            canResize = true;
        };
    }
    connect(pmObj(), &QMenu::aboutToShow, this, [this] { pmObjPopup(); });
}

void TFrmMain::CanMoveResizeSymbol(const TGraphNode *node, int &newWidth, int &newHeight)
{
    // Symbols of the wiring palette stay square; a breaker keeps its shape.
    if (node->IconSystem() != WiringSystem)
        return;
    // Example: a wiring symbol dragged to 60×50 becomes 60×60.
    if (newWidth != newHeight)
        newHeight = newWidth;
    else if (node->IconType() == BreakerType && node->Width() != 0)
        newHeight = GraphMath::MulDiv(node->Height(), newWidth, node->Width());
}

// --- Dropping ---

void TFrmMain::gcWiringDragDrop(TGraphControl *target, const QPoint &controlPoint)
{
    // The current drawing takes the drop, not necessarily the one the pointer was over.
    TGraphControl *graph = FActiveGraph ? FActiveGraph : target;
    const int grid = graph->GridSize();
    // Integer division rounds down to the grid in control coordinates before conversion: with grid
    // 10, a drop at (57, 123) snaps to (50, 120).
    const QPoint dropPoint =
        graph->ClientToGraph(grid * (controlPoint.x() / grid), grid * (controlPoint.y() / grid));
    if (!FDropPending)
        return;
    // Scheme items carry tags above 60000; applying one returns before the placement step below is
    // opened.
    if (FPaletteTag > 60000)
        return ApplyRecommendedScheme();
    // A drop, with the companion symbol and its link, is one step.
    const TGraphEdit edit(graph, QStringLiteral("放置"));
    // Tags 0–9998 index the icon library and 9999–59999 are drawing tools; a tag of exactly 60000
    // places nothing.
    if (FPaletteTag >= 0 && FPaletteTag <= 9998)
        DropSymbol(graph, dropPoint);
    else if (FPaletteTag >= 9999 && FPaletteTag < 60000)
        DropTool(graph, dropPoint);
}

namespace {

// Back in select mode however a drop ends.
class TEditModeAtEnd {
public:
    explicit TEditModeAtEnd(TGraphControl *graph) : FGraph(graph) {}
    // Runs on every exit from the scope, including an exception from an insert, so the drawing is
    // not left in insert or link mode.
    ~TEditModeAtEnd() { FGraph->SetCommandMode(cmEdit); }
    TEditModeAtEnd(const TEditModeAtEnd &) = delete;
    TEditModeAtEnd &operator=(const TEditModeAtEnd &) = delete;

private:
    // Not owned; the drawing must outlive the guard.
    TGraphControl *FGraph;
};

} // namespace

void TFrmMain::DropSymbol(TGraphControl *graph, const QPoint &dropPoint)
{
    if (!Library())
        return;
    // The palette tag is the icon's index in the library, as FillPalettes assigns it.
    const IXMLIconType *icon = FIconStore->Icon(FPaletteTag);
    // An appliance or a lamp brings the switch or socket it is used with.
    int companion = -1;
    if (icon->Type() == QStringLiteral("家用电器") || icon->Type() == QStringLiteral("灯"))
        companion = FIconStore->IndexOfCaption(icon->Ref());
    // Both pictures load before anything is placed: a picture that fails
    // is reported once and leaves the drawing as it was.
    TPicture picture1, picture2;
    picture1.LoadFromFile(LibraryPicturePath("20", icon->SmallImage()));
    if (companion >= 0)
        picture2.LoadFromFile(LibraryPicturePath("20", FIconStore->Icon(companion)->SmallImage()));

    // Constructed after loading, so a picture that throws leaves the command mode untouched; from
    // here on every exit restores edit mode.
    TEditModeAtEnd editMode(graph);
    TGraphNode *node1 = InsertSymbolNode(graph, icon, dropPoint, picture1);
    if (companion < 0)
        return;
    // Set before inserting the companion because both InsertSymbolNode and the insert handler read
    // FPaletteTag for the node's tag; it stays set to the companion afterwards.
    FPaletteTag = companion;
    TGraphNode *node2 = InsertSymbolNode(graph, FIconStore->Icon(companion), dropPoint, picture2);
    // The companion is placed 80 below the dropped symbol.
    node2->SetTop(node2->Top() + 80);
    // LinkNodes is called in link mode, and the mode is put back straight after.
    graph->SetCommandMode(cmLinkNodes);
    graph->LinkNodes(node1, node2, graph->NewLinkClass());
    graph->SetCommandMode(cmEdit);
}

TGraphNode *TFrmMain::InsertSymbolNode(TGraphControl *graph, const IXMLIconType *icon,
                                       const QPoint &dropPoint)
{
    // Loads its own picture; callers that already have one use the overload below.
    TPicture picture;
    picture.LoadFromFile(LibraryPicturePath("20", icon->SmallImage()));
    TEditModeAtEnd editMode(graph);
    return InsertSymbolNode(graph, icon, dropPoint, picture);
}

TGraphNode *TFrmMain::InsertSymbolNode(TGraphControl *graph, const IXMLIconType *icon,
                                       const QPoint &dropPoint, const TPicture &picture)
{
    graph->SetNewNodeClass(&TIconNode::Class);
    graph->SetCommandMode(cmInsertNode);
    // The insert event leaves the picture to this drop, which has it.
    TGraphNode *node = nullptr;
    {
        // While this is set, gcWiringObjectInsert skips loading the background; the rollback
        // clears it even if InsertNode throws.
        const QScopedValueRollback<bool> placing(FPlacingSymbol, true);
        node = graph->InsertNode(nullptr);
    }
    // The values below come after the insert handler's, so its 40×40 size and tag are overridden
    // here.
    node->SetBackground(picture);
    // Breakers are 100×40, and every other symbol is 40×40.
    node->SetWidth(icon->Type() == BreakerType ? 100 : 40);
    node->SetHeight(40);
    node->SetTag(FPaletteTag);
    node->SetLeft(dropPoint.x());
    node->SetTop(dropPoint.y());
    node->SetIsCodeNode(true);
    node->SetText(GraphText::Narrow(icon->Code()));
    TFont font;
    font.Assign(node->Font());
    font.SetSize(10);
    font.SetStyle(fsBold);
    font.SetColor(0x00FF0000);
    node->SetFont(font);
    node->SetAlignment(taCenter);
    node->SetMargin(3);
    graph->SetCommandMode(cmEdit);
    // Clearing this ends the armed drop: drag-over is refused until a palette item is picked
    // again.
    FDropPending = false;
    node->SetIconCaption(GraphText::Narrow(icon->Caption()));
    node->SetIconSystem(GraphText::Narrow(icon->System()));
    node->SetIconType(GraphText::Narrow(icon->Type()));
    node->SetIconComment(GraphText::Narrow(icon->Comment()));
    node->SetIconSmallImagePath(GraphText::Narrow(icon->SmallImage()));
    node->SetIconLargeImagePath(GraphText::Narrow(icon->LargeImage()));
    return node;
}

void TFrmMain::DropTool(TGraphControl *graph, const QPoint &dropPoint)
{
    TGraphObjectClassRef cls = nullptr;
    int width = 100, height = 40;
    // Only these three tool tags are placed; any other tag in the tool range returns without
    // inserting and leaves FDropPending set.
    if (FPaletteTag == 10000) {
        cls = &THLineNode::Class;
    } else if (FPaletteTag == 20000) {
        // Vertical wires swap the default 100×40 for 40×100.
        cls = &TVLineNode::Class;
        width = 40;
        height = 100;
    } else if (FPaletteTag == 50000) {
        cls = &TTextNode::Class;
    } else {
        return;
    }
    graph->SetNewNodeClass(cls);
    graph->SetCommandMode(cmInsertNode);
    // If the insert handler runs for a vertical wire, it sets 40×40 and the tag; the sizes set
    // after this call replace that.
    TGraphNode *node = graph->InsertNode(nullptr);
    node->SetWidth(width);
    node->SetHeight(height);
    node->SetTag(FPaletteTag);
    node->SetLeft(dropPoint.x());
    node->SetTop(dropPoint.y());
    graph->SetCommandMode(cmEdit);
    FDropPending = false;
}

void TFrmMain::gcWiringObjectInsert(TGraphControl *, TGraphObject *object)
{
    // Links, horizontal wires and text keep the size their creator gives; every other inserted
    // node is forced to 40×40 below.
    if (object->IsLink() || object->IsKindOf(&THLineNode::Class) ||
        object->IsKindOf(&TTextNode::Class))
        return;
    auto *node = static_cast<TGraphNode *>(object);
    // The picture is loaded only when no symbol drop is placing this node, since that drop
    // supplies its own, and only when the tag indexes the library.
    if (!FPlacingSymbol && FIconStore && FPaletteTag >= 0 &&
        FPaletteTag < FIconStore->IconCount()) {
        TPicture picture;
        picture.LoadFromFile(LibraryPicturePath("20", FIconStore->Icon(FPaletteTag)->SmallImage()));
        node->SetBackground(picture);
    }
    node->SetWidth(40);
    node->SetHeight(40);
    node->SetTag(FPaletteTag);
    // Any insert that gets this far ends the armed drop.
    FDropPending = false;
}

void TFrmMain::ApplyRecommendedScheme()
{
    // The default answer is No; anything but Yes leaves the drawing untouched.
    if (FDialogs->Ask(this, QStringLiteral("你确定要使用该推荐方案吗？"), IUserDialogs::Information,
                      IUserDialogs::No) != IUserDialogs::Yes)
        return;
    // Read whole before the drawing changes: a damaged scheme leaves it as it was.
    const QString path = SchemePath(FSchemeFileName);
    QByteArray scheme;
    try {
        // A throwaway control parses the file and only its saved bytes go on, so a file that fails
        // to load throws here before FGuard is touched.
        TGraphControl read;
        read.LoadFromFile(path);
        scheme = read.SaveToBytes();
    } catch (const std::exception &error) {
        // Rethrown with the path in native separators plus the loader's message.
        throw std::runtime_error(
            QStringLiteral("推荐方案 %1 无法读取：\n%2")
                .arg(QDir::toNativeSeparators(path), QString::fromStdString(error.what()))
                .toStdString());
    }
    // Risky: what is unsaved is kept for recovery first.
    if (Modified())
        KeepForRecovery();
    // The step covers the whole drawing and lives across the load, so the scheme's load falls
    // inside one named step.
    const TGraphHistoryStep step(HistoryOf(FGuard), QStringLiteral("应用推荐方案"),
                                 TGraphEditScope::WholeDrawing);
    // Always the distribution-box drawing, whichever drawing got the drop.
    FGuard->LoadFromBytes(scheme);
}

// --- The object menu ---

void TFrmMain::pmObjPopup()
{
    // The five picture-turning commands, shown or hidden together.
    const QStringList turning = {"actObjRight", "actObjLeft", "actObjRound", "actObjH", "actObjV"};
    const auto show = [this](const QString &name, bool visible) {
        Action(name)->setVisible(visible);
    };
    if (FActiveGraph == FGuard) {
        for (const QString &name : turning)
            show(name, false);
        show(QStringLiteral("actSetProp"), false);
        // Also true with nothing selected, since both counts are then 0, so an empty selection
        // shows the mirror commands.
        const bool allSymbols = FGuard->SelectedCount(&TIconNode::Class) == FGuard->SelectedCount();
        // An all-symbol selection gets only the two mirror commands; any other selection gets
        // properties instead.
        if (allSymbols) {
            show(QStringLiteral("actObjH"), true);
            show(QStringLiteral("actObjV"), true);
        } else {
            show(QStringLiteral("actSetProp"), true);
        }
        return;
    }
    // On the wiring drawing every turning command shows and properties stay hidden; a double-click
    // still opens properties because it calls the command directly.
    show(QStringLiteral("actSetProp"), false);
    for (const QString &name : turning)
        show(name, true);
}

// --- Editing commands ---

void TFrmMain::ConnectEditingCommands()
{
    // A command that changes the drawing is one undo step, named by its caption.
    const auto on = [this](const char *name, std::function<void(TGraphControl *)> command,
                           std::optional<TGraphEditScope> step = std::nullopt) {
        QAction *action = Action(QLatin1String(name));
        connect(action, &QAction::triggered, this, [this, command, action, step] {
            // With no current drawing nothing runs; a checkable action has already toggled its
            // tick, so the tick is turned back.
            if (!FActiveGraph) {
                if (action->isCheckable())
                    RevertCheck(action); // nothing was shown or hidden
                return;
            }
            Run([&] {
                // A step gets a history only when a scope was given; commands without one, such as
                // copy, zoom or grid, pass null. The step is named by the action's current text.
                const TGraphHistoryStep recorded(step ? HistoryOf(FActiveGraph) : nullptr,
                                                 action->text(),
                                                 step.value_or(TGraphEditScope::Objects));
                command(FActiveGraph);
            });
        });
    };
    const auto objects = TGraphEditScope::Objects;
    const auto batch = [](TGraphControl *graph, const std::function<void()> &work) {
        // The update guard spans the whole loop, so the drawing takes all the changes as one
        // batch.
        TGraphUpdateGuard guard(graph);
        work();
    };
    const auto checked = [this](const char *name) {
        return Action(QLatin1String(name))->isChecked();
    };
    // Copy does not change the drawing and is not recorded.
    on("actEditCopy", [](TGraphControl *g) { g->CopyToClipboard(); });
    on(
        "actEditCut",
        [this](TGraphControl *g) {
            g->CopyToClipboard();
            // DeleteSelection asks first; a No still leaves the clipboard copy and the modified
            // mark.
            DeleteSelection(g);
            SetModified(true);
        },
        objects);
    on(
        "actEditPaste",
        [this](TGraphControl *g) {
            static_cast<TWorkspaceGraph *>(g)->PasteInView();
            SetModified(true);
        },
        objects);
    on(
        "actEditDel", [this](TGraphControl *g) { DeleteSelection(g); }, objects);
    on("actEditSelAll", [batch](TGraphControl *g) {
        batch(g, [g] {
            for (TGraphObject *object : g->Objects().Snapshot())
                object->SetSelected(true);
        });
    });
    const auto reorder = [batch](TGraphControl *g, bool front) {
        batch(g, [g, front] {
            const std::vector<TGraphObject *> selected = g->SelectedObjects().Snapshot();
            // Walked from last to first selected. With BringToFront the first selected ends
            // topmost; with SendToBack it ends at the very back.
            for (auto it = selected.rbegin(); it != selected.rend(); ++it)
                front ? (*it)->BringToFront() : (*it)->SendToBack();
        });
    };
    on(
        "actEditFront", [reorder](TGraphControl *g) { reorder(g, true); }, objects);
    on(
        "actEditBack", [reorder](TGraphControl *g) { reorder(g, false); }, objects);
    on(
        "actEditLock", [checked](TGraphControl *g) { g->SetLockNodes(checked("actEditLock")); },
        TGraphEditScope::Settings);
    // Not recorded: it only switches the control into link mode.
    on("actEditLink", [](TGraphControl *g) { g->SetCommandMode(cmLinkNodes); });
    on(
        "actEditClear",
        [this](TGraphControl *g) {
            // The default answer is No; declining changes nothing and leaves the modified mark as
            // it was.
            if (FDialogs->Ask(this, QStringLiteral("你确定要清除所有图例吗？"),
                              IUserDialogs::Information, IUserDialogs::No) != IUserDialogs::Yes)
                return;
            g->Clear();
            SetModified(true);
        },
        TGraphEditScope::WholeDrawing);
    on(
        "actDisplayAll",
        [batch, checked](TGraphControl *g) {
            // One tick shows or hides every object, which is why the whole drawing is the recorded
            // scope.
            const bool visible = checked("actDisplayAll");
            batch(g, [g, visible] {
                for (TGraphObject *object : g->Objects().Snapshot())
                    object->SetVisible(visible);
            });
        },
        TGraphEditScope::WholeDrawing);
    on("actDisplayGrid",
       [checked](TGraphControl *g) { g->SetShowGrid(checked("actDisplayGrid")); });
    // Zooming in has no upper bound here. Zooming out stops at ZoomMin: zoom 30, step 25 and
    // minimum 10 give 10.
    on("actDisplayZoonIn", [](TGraphControl *g) { g->SetZoom(g->Zoom() + g->ZoomStep()); });
    on("actDisplayZoomOut",
       [](TGraphControl *g) { g->SetZoom(std::max(g->Zoom() - g->ZoomStep(), g->ZoomMin())); });
    on("actDisplayZoom", [](TGraphControl *g) { g->SetZoom(100); });
    const auto turn = [](TGraphControl *g, const std::function<void(TGraphNode &)> &what) {
        // Only nodes are turned; selected links are passed over.
        for (TGraphNode *node : SelectedNodes(g))
            what(*node);
    };
    on(
        "actObjRight",
        [turn](TGraphControl *g) {
            // Right turns by 270, left by 90 and round by 180, as NodePictureTurning takes the
            // angle.
            turn(g, [](TGraphNode &n) { NodePictureTurning::Rotate(n, 270); });
        },
        objects);
    on(
        "actObjLeft",
        [turn](TGraphControl *g) {
            turn(g, [](TGraphNode &n) { NodePictureTurning::Rotate(n, 90); });
        },
        objects);
    on(
        "actObjRound",
        [turn](TGraphControl *g) {
            turn(g, [](TGraphNode &n) { NodePictureTurning::Rotate(n, 180); });
        },
        objects);
    on(
        "actObjH", [turn](TGraphControl *g) { turn(g, NodePictureTurning::MirrorLeftRight); },
        objects);
    on(
        "actObjV", [turn](TGraphControl *g) { turn(g, NodePictureTurning::MirrorTopBottom); },
        objects);
    // Panning follows the tick through toggled rather than triggered, so it is never recorded or
    // checked against a current drawing.
    connect(Action(QStringLiteral("actDisplayMove")), &QAction::toggled, this,
            [this](bool on) { SetPanTool(on); });
}

void TFrmMain::DeleteSelection(TGraphControl *graph)
{
    // Asked even when nothing is selected; Yes then only marks the change.
    if (FDialogs->Ask(this, QStringLiteral("你确定要删除选中的图例吗？"), IUserDialogs::Information,
                      IUserDialogs::Yes) != IUserDialogs::Yes)
        return;
    {
        // All the frees fall inside one update batch.
        TGraphUpdateGuard batch(graph);
        // Frees from the end; the loop ends only once freeing has emptied the selection.
        while (!graph->SelectedObjects().IsEmpty())
            graph->SelectedObjects().Last()->Free();
    }
    // Marked modified after a Yes, whether or not anything was selected.
    SetModified(true);
}
