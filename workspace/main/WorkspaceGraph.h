#pragma once

#include "GraphControl.h"

#include <functional>

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

// A drawing of the main window. It reports every object that leaves it,
// also while clearing and loading, where the diagram's own removal event
// stays silent: the window keeps plain references to objects (the node
// whose details are shown) that must not outlive them.
//
// It also pans: a middle drag always, a left drag while PanWithLeft is on
// (the "移动" tool); and it reports each change of its zoom, wherever the
// change came from (wheel, keypad, commands).
class TWorkspaceGraph : public TGraphControl {
public:
    using TGraphControl::TGraphControl;

    std::function<void(TGraphControl *graph, TGraphObject *object)> OnObjectGone;
    std::function<void(TGraphControl *graph)> OnZoomChange;
    // The editing keys run the window's commands instead of the control's
    // own, so that a key does what its menu item does (asks before deleting,
    // pastes where the designer looks): "actEditDel" for Delete and
    // "actEditCut" for Ctrl+X on a selection, "actEditPaste" for Ctrl+V.
    std::function<void(const QString &command)> OnEditKey;

    void DoObjectRemove(TGraphObject *object) override;

    bool PanWithLeft() const { return FPanWithLeft; }
    void SetPanWithLeft(bool value);
    bool Panning() const { return FPanButton != Qt::NoButton; }
    // Calls OnZoomChange when the zoom differs from the one last reported.
    void CheckZoom();
    // Zooms so that the whole drawing, floor plan and objects, fits the view.
    bool ZoomToFit();
    // Pastes the clipboard's objects under the pointer when it is over the
    // drawing, else into the middle of the view, keeping their layout.
    void PasteInView();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QString EditCommandOf(const QKeyEvent *event) const;

    bool StartsPan(const QMouseEvent *event) const;
    void ShowPanCursor();

    bool FPanWithLeft = false;
    Qt::MouseButton FPanButton = Qt::NoButton;
    QPoint FPanStart;
    QPoint FPanOrigin;
    int FReportedZoom = 100;
};
