/*
 * Maps between client pixels and diagram units through the zoom percentage and the two scroll
 * settings, and keeps the Qt scroll area's bars, the visible diagram rectangle and the painting in
 * step with them. A diagram point is scaled by FZoom/100 and shifted by the scroll positions, and
 * paintEvent gives the painter the same transform, so objects draw in diagram units. Qt's bar
 * actions go into FHorzScrollBar and FVertScrollBar, whose positions the mapping reads.
 * UpdateScrollBars then refreshes FVisibleGraphRect. DrawDiagram and GetAsMetafile draw the whole
 * diagram unzoomed and unscrolled for export.
 */
#include "GraphControl.h"

#include "GraphCanvas.h"
#include "GraphLink.h"
#include "GraphMath.h"
#include "GraphNode.h"
#include "MetafileCanvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <vector>

// The view: coordinates, zoom, painting and the scroll bars.

using GraphMath::MulDiv;

namespace {

// The most metafile units per diagram unit; GetAsMetafile lowers it for large drawings.
constexpr int MetafileUnitsPerPixel = 16;

} // namespace

QPoint TGraphControl::ClientToGraph(int x, int y) const
{
    // Adds the scroll offset, then scales by 100/FZoom: at zoom 200 with horizontal position 50,
    // client x 10 gives (10 + 50) * 100 / 200 = 30.
    return QPoint(MulDiv(x + FHorzScrollBar.Position(), 100, FZoom),
                  MulDiv(y + FVertScrollBar.Position(), 100, FZoom));
}

QPoint TGraphControl::GraphToClient(int x, int y) const
{
    // The inverse of ClientToGraph, scaling first and then subtracting the scroll position:
    // diagram x 30 at zoom 200 and position 50 gives 60 - 50 = 10.
    return QPoint(MulDiv(x, FZoom, 100) - FHorzScrollBar.Position(),
                  MulDiv(y, FZoom, 100) - FVertScrollBar.Position());
}

QSize TGraphControl::ClientSize() const
{
    // Index 1 of FBarShown is the vertical bar, as ShowScrollBar indexes it by its vertical flag,
    // so a shown vertical bar narrows the width and a shown horizontal one lowers the height;
    // neither size goes below zero.
    const int thickness = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QRect contents = contentsRect();
    return QSize(std::max(contents.width() - (FBarShown[1] ? thickness : 0), 0),
                 std::max(contents.height() - (FBarShown[0] ? thickness : 0), 0));
}

void TGraphControl::UpdateVisibleArea()
{
    const QSize client = ClientSize();
    // The client area mapped back to diagram units, so it must be recomputed whenever the zoom,
    // the scroll positions or the client size change.
    const QPoint topLeft = ClientToGraph(0, 0);
    const QPoint bottomRight = ClientToGraph(client.width(), client.height());
    FVisibleGraphRect = TRect(topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y());
}

TRect TGraphControl::GraphBounds(bool selectedOnly) const
{
    TRect bounds;
    bool any = false;
    const auto add = [&](const TGraphObject *object) {
        // Hidden objects never count; with selectedOnly the walk goes over FSelectedObjects and
        // still skips any not flagged Selected.
        if (!object->Visible() || (selectedOnly && !object->Selected()))
            return;
        const TRect r = object->GetBoundsRect();
        // The first matching rectangle seeds the union, so with no match the result stays the
        // default TRect rather than growing from it.
        if (!any) {
            bounds = r;
            any = true;
        } else {
            bounds = TRect(std::min(bounds.Left, r.Left), std::min(bounds.Top, r.Top),
                           std::max(bounds.Right, r.Right), std::max(bounds.Bottom, r.Bottom));
        }
    };
    (selectedOnly ? FSelectedObjects : FObjects).ForEach(add);
    return bounds;
}

bool TGraphControl::ZoomToRect(const TRect &rect)
{
    // An empty or inverted rectangle would divide by zero or give a negative zoom, so it is
    // refused.
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return false;
    const int thickness = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    QSize client = ClientSize();
    // Room is kept for a bar that isn't shown yet, since the new zoom may bring it up and shrink
    // the client area.
    if (!FVertScrollBar.IsShown())
        client.rwidth() -= thickness;
    if (!FHorzScrollBar.IsShown())
        client.rheight() -= thickness;
    // Zoom percentages that fit the rectangle's width and its height: for a client of 800 x 600
    // and a rectangle 400 x 600, a = 200 and b = 100, and the smaller, 100, is taken so both fit.
    const int a = MulDiv(100, client.width(), rect.Width());
    const int b = MulDiv(100, client.height(), rect.Height());
    SetZoom(std::min(a, b));
    MakeRectVisible(rect);
    // True when the zoom SetZoom kept equals one of the fitting values; false when it differs from
    // both.
    return a == FZoom || b == FZoom;
}

// --- Scroll bars ---

void TGraphControl::ShowScrollBar(bool vertical, bool shown)
{
    // FBarShown records the state ClientSize reads; an unchanged request returns before the policy
    // is touched.
    if (FBarShown[vertical] == shown)
        return;
    FBarShown[vertical] = shown;
    const Qt::ScrollBarPolicy policy = shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (vertical)
        setVerticalScrollBarPolicy(policy);
    else
        setHorizontalScrollBarPolicy(policy);
}

void TGraphControl::UpdateScrollRanges()
{
    FHorzScrollBar.RecalcExtent();
    FVertScrollBar.RecalcExtent();
}

void TGraphControl::UpdateScrollBars()
{
    // A call reached while the bars are being updated returns at once, so the bars are set in one
    // pass.
    if (FScrollBarsUpdating)
        return;
    FScrollBarsUpdating = true;
    // Whether one bar is needed depends on whether the other takes space. With a vertical bar the
    // horizontal one is updated first. Otherwise the vertical one is updated first, given the
    // horizontal bar's need.
    if (FVertScrollBar.NeedsBar()) {
        FHorzScrollBar.UpdateBar(false, true);
        FVertScrollBar.UpdateBar(true, false);
    } else {
        FVertScrollBar.UpdateBar(false, FHorzScrollBar.NeedsBar());
        FHorzScrollBar.UpdateBar(true, false);
    }
    FScrollBarsUpdating = false;
    // Runs after the flag is cleared, so the visible rectangle uses the bars as finally set.
    UpdateVisibleArea();
}

void TGraphControl::MakePointVisible(const QPoint &point)
{
    const QSize client = ClientSize();
    // The point in zoomed pixels, comparable with the scroll position; an axis whose bar is hidden
    // is never scrolled here.
    const int x = MulDiv(point.x(), FZoom, 100);
    if (FHorzScrollBar.IsShown()) {
        // Scrolls only as far as needed: a point before the view becomes its left edge, one past
        // it its right edge; with position 100 and width 500, x 700 moves the position to 200.
        if (x < FHorzScrollBar.Position())
            FHorzScrollBar.SetPosition(x);
        else if (x > FHorzScrollBar.Position() + client.width())
            FHorzScrollBar.SetPosition(x - client.width());
    }
    const int y = MulDiv(point.y(), FZoom, 100);
    if (FVertScrollBar.IsShown()) {
        if (y < FVertScrollBar.Position())
            FVertScrollBar.SetPosition(y);
        else if (y > FVertScrollBar.Position() + client.height())
            FVertScrollBar.SetPosition(y - client.height());
    }
}

void TGraphControl::MakeRectVisible(const TRect &rect)
{
    // The top-left corner goes second so it wins when the rectangle is larger than the view.
    MakePointVisible(rect.BottomRight());
    MakePointVisible(rect.TopLeft());
}

void TGraphControl::MakeObjectVisible(const TGraphObject *object)
{
    if (object)
        MakeRectVisible(object->GetBoundsRect());
}

void TGraphControl::ConnectScrollBar(bool vertical)
{
    QScrollBar *bar = vertical ? verticalScrollBar() : horizontalScrollBar();
    // The lambdas hold references to the control's own bar settings and are connected with this as
    // context, so they end with the control.
    TGraphScrollBar &settings = vertical ? FVertScrollBar : FHorzScrollBar;
    // The window's bar tracks by default; without Tracking the view follows
    // the thumb only when it is released.
    bar->setTracking(settings.Tracking());
    // Steps and pages go through the settings (smooth scrolling, clamping);
    // the thumb reports its position as the bar's tracking allows.
    connect(bar, &QAbstractSlider::actionTriggered, this, [bar, &settings](int action) {
        // Other actions, such as thumb moves, are left to valueChanged.
        int code = -1;
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            code = TGraphScrollBar::LineUp;
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            code = TGraphScrollBar::LineDown;
            break;
        case QAbstractSlider::SliderPageStepSub:
            code = TGraphScrollBar::PageUp;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            code = TGraphScrollBar::PageDown;
            break;
        case QAbstractSlider::SliderToMinimum:
            code = TGraphScrollBar::Top;
            break;
        case QAbstractSlider::SliderToMaximum:
            code = TGraphScrollBar::Bottom;
            break;
        default:
            return;
        }
        // When actionTriggered fires, Qt has already moved the slider by its own step and applies
        // that position as the value afterwards. Setting it back to the settings' position cancels
        // that step, so only HandleScroll takes the step.
        bar->setSliderPosition(settings.Position());
        settings.HandleScroll(code, 0);
    });
    connect(bar, &QAbstractSlider::valueChanged, this, [&settings](int value) {
        settings.HandleScroll(TGraphScrollBar::ThumbPosition, value);
    });
}

void TGraphControl::scrollContentsBy(int, int)
{
    // Positions are kept by the scroll bar settings; the view repaints whole.
    viewport()->update();
}

// --- Zoom ---

void TGraphControl::ZoomIn()
{
    SetZoom(FZoom + FZoomStep);
}

void TGraphControl::ZoomOut()
{
    // A step that would reach zero or below goes to FZoomMin instead of being subtracted.
    SetZoom(FZoomStep < FZoom ? FZoom - FZoomStep : FZoomMin);
}

void TGraphControl::wheelEvent(QWheelEvent *event)
{
    event->accept();
    // Deltas add up across events, 120 units making one notch: three events of 40 from a
    // fine-grained wheel give one ZoomIn, and any remainder waits for the next event.
    FPendingWheelDelta += event->angleDelta().y();
    while (std::abs(FPendingWheelDelta) >= 120) {
        if (FPendingWheelDelta > 0) {
            ZoomIn();
            FPendingWheelDelta -= 120;
        } else {
            ZoomOut();
            FPendingWheelDelta += 120;
        }
    }
}

void TGraphControl::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The ranges are recomputed with the flag raised so that any UpdateScrollBars reached
    // meanwhile returns at once; the bars are updated once afterwards.
    FScrollBarsUpdating = true;
    UpdateScrollRanges();
    FScrollBarsUpdating = false;
    // With neither bar enabled only the visible rectangle needs recomputing for the new size.
    if (FHorzScrollBar.Visible() || FVertScrollBar.Visible())
        UpdateScrollBars();
    else
        UpdateVisibleArea();
}

// --- Painting ---

void TGraphControl::paintEvent(QPaintEvent *)
{
    // Painted straight into the window's backing store, which already shows
    // a frame in one piece; a buffer of our own would only copy it again.
    if (viewport()->size().isEmpty())
        return;
    QPainter canvas(viewport());
    // Translate before scale, so diagram point p lands at p * FZoom / 100 minus the scroll
    // position, matching GraphToClient.
    canvas.translate(-FHorzScrollBar.Position(), -FVertScrollBar.Position());
    canvas.scale(FZoom / 100.0, FZoom / 100.0);
    // FWindowCanvas points at this stack painter only while painting and is cleared before the
    // painter is destroyed.
    FWindowCanvas = &canvas;
    PaintBackground(canvas);
    DrawObjects(canvas);
    FWindowCanvas = nullptr;
}

void TGraphControl::PaintBackground(QPainter &canvas)
{
    // The viewport mapped back into diagram units: the area in view, which is all that needs
    // filling.
    const QRectF clip = canvas.transform().inverted().mapRect(QRectF(canvas.viewport()));
    canvas.fillRect(clip, GraphColor::ToQColor(FColor));
    if (FShowBackground && FBackground.HasGraphic() && !FBackground.Empty()) {
        // The converted picture is cached and rebuilt only when FBackgroundImage is null.
        if (FBackgroundImage.isNull()) {
            // Shared with the picture when it is already in a fast format,
            // so a large floor plan is held once.
            const QImage image = FBackground.Image();
            const bool fast = image.format() == QImage::Format_RGB32 ||
                              image.format() == QImage::Format_ARGB32_Premultiplied;
            FBackgroundImage =
                fast ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
        // Only the part of the floor plan in view is scaled.
        const QRectF source = clip.intersected(QRectF(FBackgroundImage.rect()));
        if (!source.isEmpty()) {
            // Widened to whole pixels, then clipped to the image again, since rounding outwards
            // may step past its edge.
            const QRect pixels = source.toAlignedRect().intersected(FBackgroundImage.rect());
            canvas.drawImage(QRectF(pixels), FBackgroundImage, QRectF(pixels));
        }
    }
    if (FShowGrid)
        PaintGrid(canvas);
}

void TGraphControl::PaintGrid(QPainter &canvas)
{
    const QColor color = GraphColor::ToQColor(GraphColor::ColorToRGB(FGridColor));
    const QTransform transform = canvas.transform();
    const QRectF area = transform.inverted().mapRect(QRectF(canvas.viewport()));
    const int step = FGridSize;
    // The first grid point at or before the view's edge, never below zero: with step 10, a left
    // edge of 37 gives 30 and one of -25 gives 0.
    const int firstX = std::max(0, int(std::floor(area.left() / step)) * step);
    const int firstY = std::max(0, int(std::floor(area.top() / step)) * step);
    // A dot is one device pixel at every zoom: a dot of one diagram unit
    // falls between pixels when zoomed out and grows into a square when
    // zoomed in. Points closer than a pixel share it.
    const auto devicePixels = [](int first, double end, int step, double scale, double offset) {
        std::vector<int> pixels;
        for (int at = first; at < end; at += step) {
            // Maps a grid point through the painter's scale and offset to a device pixel: at zoom
            // 25 with step 2, points 0, 2 and 4 fall at 0, 0.5 and 1, giving pixels 0, 0 and 1,
            // stored as 0 and 1.
            const int pixel = int(std::floor(at * scale + offset));
            if (pixels.empty() || pixel != pixels.back())
                pixels.push_back(pixel);
        }
        return pixels;
    };
    const std::vector<int> xs =
        devicePixels(firstX, area.right(), step, transform.m11(), transform.dx());
    const std::vector<int> ys =
        devicePixels(firstY, area.bottom(), step, transform.m22(), transform.dy());
    QVector<QRect> dots;
    dots.reserve(qsizetype(xs.size() * ys.size()));
    for (int y : ys)
        for (int x : xs)
            dots.append(QRect(x, y, 1, 1));
    canvas.save();
    // Dots are rectangles in device pixels, so the transform is dropped while they are drawn and
    // restored after.
    canvas.resetTransform();
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(color);
    canvas.drawRects(dots);
    canvas.restore();
}

void TGraphControl::DrawObjects(QPainter &canvas)
{
    // One walk over the objects draws the links and picks out the nodes to
    // paint, so the nodes' turn visits only those: in a large drawing most
    // objects lie out of view, and visiting each costs a cache miss.
    std::vector<TGraphObject *> nodes;
    FObjects.ForEach([&canvas, &nodes](TGraphObject *object) {
        // Links are drawn during the walk, before any node, so nodes paint over them.
        if (object->IsLink())
            object->Draw(canvas);
        else if (object->NeedsPaint(canvas))
            nodes.push_back(object);
    });
    // A draft link is drawn while a link point is dragged, or in link mode once a source node is
    // set.
    const bool linking = FCommandMode == cmLinkNodes && FLinkSourceNode;
    if (FDragLineVisible && (FDragState == dragLinkPoint || linking) && FNewLinkClass) {
        TPen pen;
        pen.SetMode(pmNot);
        GraphCanvas::SelectPen(canvas, pen);
        FNewLinkClass->DrawDraft(canvas, TRect(FDragSourcePoint.x(), FDragSourcePoint.y(),
                                               FDragTargetPoint.x(), FDragTargetPoint.y()));
        // The composition mode left by the draft's pen is put back to normal, so the nodes that
        // follow paint as usual.
        canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    for (TGraphObject *node : nodes)
        node->DrawInView(canvas);
    // The source node's markers come after the nodes so no node covers them.
    if (FDragLineVisible && linking)
        FLinkSourceNode->DrawMarkers(canvas);
    // Selection markers are hidden only when FHideSelection is set and the control lacks focus.
    if (!FHideSelection || hasFocus())
        FSelectedObjects.ForEach([&canvas](TGraphObject *object) { object->DrawMarkers(canvas); });
    // The rubber band while selecting by dragging, or the draft of the node to insert; both use
    // the pmNot pen and then restore normal composition.
    if (FDragState == dragSelectRect || FCommandMode == cmInsertNode) {
        GraphCanvas::ClearBrush(canvas);
        TPen pen;
        pen.SetMode(pmNot);
        if (FCommandMode == cmInsertNode) {
            pen.SetStyle(psInsideFrame);
            GraphCanvas::SelectPen(canvas, pen);
            if (FNewNodeClass && FNewNodeClass->DrawDraft && !FDragRect.IsEmpty())
                FNewNodeClass->DrawDraft(canvas, FDragRect);
        } else {
            pen.SetWidth(0);
            pen.SetStyle(psDot);
            GraphCanvas::SelectPen(canvas, pen);
            if (!FDragRect.IsEmpty())
                GraphCanvas::Rectangle(canvas, FDragRect);
        }
        canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

// --- Metafile ---

TRect TGraphControl::MetafileFrame() const
{
    // With a background the frame is the picture's own size at the origin; otherwise it is the
    // bounds of all visible objects.
    if (FBackground.HasGraphic() && !FBackground.Empty())
        return TRect(0, 0, FBackground.Width(), FBackground.Height());
    return GraphBounds(false);
}

void TGraphControl::DrawDiagram(QPainter &canvas, const TRect &frame)
{
    canvas.save();
    // Moves the frame's top-left corner to the painter origin; no zoom or scroll is applied.
    canvas.translate(-frame.Left, -frame.Top);
    if (FBackground.HasGraphic() && !FBackground.Empty())
        FBackground.Draw(canvas, QRect(0, 0, FBackground.Width(), FBackground.Height()));
    // Two passes, links then nodes, so nodes cover links; every object is drawn, not only those in
    // view.
    FObjects.ForEach([&canvas](TGraphObject *object) {
        if (object->IsLink())
            object->Draw(canvas);
    });
    FObjects.ForEach([&canvas](TGraphObject *object) {
        if (!object->IsLink())
            object->Draw(canvas);
    });
    canvas.restore();
}

std::unique_ptr<TMetafile> TGraphControl::GetAsMetafile()
{
    const TRect frame = MetafileFrame();
    const int width = std::max(frame.Width(), 0), height = std::max(frame.Height(), 0);
    // Units finer than a pixel keep the symbols' own shapes sharp when the
    // picture is shown larger; a Windows metafile's coordinates must still
    // fit in 16 bits.
    const int units = std::clamp(32767 / std::max({width, height, 1}), 1, MetafileUnitsPerPixel);
    auto metafile = std::make_unique<TMetafile>(width, height, units);
    {
        // The painter is scoped so it ends on the metafile's device before the metafile is
        // returned.
        QPainter canvas(metafile->Device());
        DrawDiagram(canvas, frame);
    }
    return metafile;
}

void TGraphControl::SaveAsMetafile(const QString &fileName)
{
    GetAsMetafile()->SaveToFile(fileName);
}
