/*
 * Extends the diagram control with the main window's needs: pasting at the pointer, reporting each
 * removed object and each zoom change, and panning by dragging. Panning is kept in FPanButton. A
 * press of a pan button records the button, the start point and the scroll positions; moves scroll
 * by the pointer's offset; releasing that same button ends the pan. While a pan is active, every
 * other press and release is swallowed. FReportedZoom is compared after each handler that can
 * zoom, so OnZoomChange fires once for each real change. Ctrl+X, Ctrl+V and Delete are handed to
 * OnEditKey before the control sees them.
 */
#include "WorkspaceGraph.h"

#include "GraphMath.h"
#include "GraphNode.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

void TWorkspaceGraph::PasteInView()
{
    if (!PasteFromClipboard())
        return;
    // The pasted objects keep their layout and land where the designer
    // looks: under the pointer, else in the middle of the view.
    bool any = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    std::vector<TGraphNode *> nodes;
    // Right after a paste, the selection holds the pasted objects. Links are left out of both the
    // bounding box and the move.
    for (TGraphObject *object : SelectedObjects().Snapshot()) {
        if (object->IsLink())
            continue;
        const TRect r = object->GetBoundsRect();
        // The first node seeds the bounding box and each later node widens it. The flag any tells
        // these cases apart, because 0 is not a neutral start value for min and max.
        left = any ? std::min(left, r.Left) : r.Left;
        top = any ? std::min(top, r.Top) : r.Top;
        right = any ? std::max(right, r.Right) : r.Right;
        bottom = any ? std::max(bottom, r.Bottom) : r.Bottom;
        any = true;
        nodes.push_back(static_cast<TGraphNode *>(object));
    }
    if (!any)
        return;
    // QCursor::pos is in global coordinates; it is mapped into the viewport, and ClientToGraph
    // then turns it into drawing coordinates.
    const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
    const QPoint target =
        ClientToGraph(viewport()->rect().contains(pointer) ? pointer : viewport()->rect().center());
    // Never above or left of the drawing's origin.
    const int dx = std::max(target.x() - GraphMath::Mid(left, right), -left);
    const int dy = std::max(target.y() - GraphMath::Mid(top, bottom), -top);
    // If the objects are already at the target, nothing is moved.
    if (dx == 0 && dy == 0)
        return;
    TGraphUpdateGuard batch(this);
    for (TGraphNode *node : nodes)
        node->MoveResizeByMarker(mkNodeBody, dx, dy);
}

void TWorkspaceGraph::DoObjectRemove(TGraphObject *object)
{
    // The base handler runs first; the callback then fires for every removal that reaches this
    // override.
    TGraphControl::DoObjectRemove(object);
    if (OnObjectGone)
        OnObjectGone(this, object);
}

void TWorkspaceGraph::SetPanWithLeft(bool value)
{
    FPanWithLeft = value;
    ShowPanCursor();
}

void TWorkspaceGraph::ShowPanCursor()
{
    // During a pan the cursor is a closed hand, with the 移动 tool on it is an open hand, and
    // otherwise unsetCursor hands the choice back.
    if (Panning())
        viewport()->setCursor(Qt::ClosedHandCursor);
    else if (FPanWithLeft)
        viewport()->setCursor(Qt::OpenHandCursor);
    else
        viewport()->unsetCursor();
}

void TWorkspaceGraph::CheckZoom()
{
    // FReportedZoom starts at 100, so the first report happens only when the zoom first moves away
    // from 100.
    if (Zoom() == FReportedZoom)
        return;
    FReportedZoom = Zoom();
    if (OnZoomChange)
        OnZoomChange(this);
}

bool TWorkspaceGraph::ZoomToFit()
{
    // Uses the union of the floor-plan frame and the objects' bounds, or whichever of the two is
    // non-empty. When both are empty, the method returns false and leaves the view unchanged.
    TRect frame = MetafileFrame();
    const TRect objects = GraphBounds(false);
    if (frame.Width() <= 0 || frame.Height() <= 0)
        frame = objects;
    else if (objects.Width() > 0 && objects.Height() > 0)
        frame = TRect(std::min(frame.Left, objects.Left), std::min(frame.Top, objects.Top),
                      std::max(frame.Right, objects.Right), std::max(frame.Bottom, objects.Bottom));
    if (frame.Width() <= 0 || frame.Height() <= 0)
        return false;
    ZoomToRect(frame);
    // Show the drawing from its top left corner, not wherever the view was.
    HorzScrollBar().SetPosition(GraphMath::MulDiv(frame.Left, Zoom(), 100));
    VertScrollBar().SetPosition(GraphMath::MulDiv(frame.Top, Zoom(), 100));
    CheckZoom();
    return true;
}

bool TWorkspaceGraph::event(QEvent *event)
{
    // The control's own zoom keys (keypad + and -, also with Ctrl) stay its
    // own: the window's zoom shortcuts must not take them while it has the focus.
    if (event->type() == QEvent::ShortcutOverride && DefaultKeyMap()) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->modifiers() & Qt::KeypadModifier) &&
            (key->key() == Qt::Key_Plus || key->key() == Qt::Key_Minus)) {
            // Accepting a ShortcutOverride makes Qt deliver the key to this widget as a key press
            // instead of firing a window shortcut. This happens only while DefaultKeyMap() is
            // true.
            event->accept();
            return true;
        }
    }
    return TGraphControl::event(event);
}

bool TWorkspaceGraph::StartsPan(const QMouseEvent *event) const
{
    return event->button() == Qt::MiddleButton ||
           (FPanWithLeft && event->button() == Qt::LeftButton);
}

void TWorkspaceGraph::mousePressEvent(QMouseEvent *event)
{
    // Once a pan has started, presses of other buttons are swallowed so they cannot begin a
    // selection or a drag during the pan.
    if (Panning()) {
        event->accept();
        return;
    }
    if (!StartsPan(event)) {
        TGraphControl::mousePressEvent(event);
        return;
    }
    event->accept();
    // Takes the focus so that the drawing receives later keys, as it would after an ordinary
    // click.
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    FPanButton = event->button();
    FPanStart = event->position().toPoint();
    // The scroll positions at the press are kept so that each move is computed from the start, not
    // added up step by step.
    FPanOrigin = QPoint(HorzScrollBar().Position(), VertScrollBar().Position());
    ShowPanCursor();
}

void TWorkspaceGraph::mouseMoveEvent(QMouseEvent *event)
{
    if (!Panning()) {
        TGraphControl::mouseMoveEvent(event);
        // Without this call, the control's cursor for the object under the pointer would stay
        // after the pointer moves on.
        if (FPanWithLeft) // the control shows its own cursors over objects
            ShowPanCursor();
        return;
    }
    event->accept();
    // The drawing follows the pointer, as if held by it.
    const QPoint moved = event->position().toPoint() - FPanStart;
    // Example: origin 300 and a pointer moved 40 to the right give position 260, so the drawing
    // shifts right with the pointer.
    HorzScrollBar().SetPosition(FPanOrigin.x() - moved.x());
    VertScrollBar().SetPosition(FPanOrigin.y() - moved.y());
}

void TWorkspaceGraph::mouseReleaseEvent(QMouseEvent *event)
{
    if (!Panning()) {
        TGraphControl::mouseReleaseEvent(event); // may zoom to a dragged rectangle
        CheckZoom();
        return;
    }
    event->accept();
    // Only the button that started the pan ends it; releasing any other button is swallowed.
    if (event->button() == FPanButton) {
        FPanButton = Qt::NoButton;
        ShowPanCursor();
    }
}

void TWorkspaceGraph::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A quick second press of the panning button pans again; it opens nothing.
    if (Panning() || StartsPan(event)) {
        mousePressEvent(event);
        return;
    }
    TGraphControl::mouseDoubleClickEvent(event);
}

QString TWorkspaceGraph::EditCommandOf(const QKeyEvent *event) const
{
    // Requires exactly Ctrl, so Ctrl+Shift+X or Ctrl+Alt+V stay with the control.
    const bool ctrl = event->modifiers() == Qt::ControlModifier;
    const bool selected = !SelectedObjects().IsEmpty();
    // Delete counts even when it comes from the keypad, but not with any other modifier. Delete
    // and cut need a selection; paste does not.
    if (event->key() == Qt::Key_Delete && !(event->modifiers() & ~Qt::KeypadModifier) && selected)
        return QStringLiteral("actEditDel");
    if (event->key() == Qt::Key_X && ctrl && selected)
        return QStringLiteral("actEditCut");
    if (event->key() == Qt::Key_V && ctrl)
        return QStringLiteral("actEditPaste");
    return QString();
}

void TWorkspaceGraph::keyPressEvent(QKeyEvent *event)
{
    // If no handler is set or the key is not an editing key, the control handles the key as usual
    // and the zoom is checked afterwards, since keypad + and - can zoom.
    if (const QString command = EditCommandOf(event); OnEditKey && !command.isEmpty()) {
        OnEditKey(command);
        event->accept();
        return;
    }
    TGraphControl::keyPressEvent(event);
    CheckZoom();
}

void TWorkspaceGraph::wheelEvent(QWheelEvent *event)
{
    TGraphControl::wheelEvent(event);
    CheckZoom();
}
