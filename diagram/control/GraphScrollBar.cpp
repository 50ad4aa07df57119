/*
 * Keeps one scroll direction's position, extent and step sizes for a diagram control and mirrors
 * them onto the control's own QScrollBar of that direction. RecalcExtent derives the content size
 * from the background picture and the node index, and SetScrollExtent zooms it and asks the
 * control to update its bars. UpdateBar then sets the maximum position, the Qt bar's range and
 * steps, and shows or hides the bar. Every position change goes through SetPosition, which clamps,
 * repaints, syncs the Qt bar without its signals and tells the control its visible area moved.
 * HandleScroll turns scroll codes into moves, in timed pieces when smooth.
 */
#include "GraphScrollBar.h"

#include "GraphControl.h"
#include "GraphMath.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QStyle>
#include <QThread>

TGraphScrollBar::TGraphScrollBar(TGraphControl *control, bool isVertical)
    : FControl(control), FIsVertical(isVertical)
{
}

QScrollBar *TGraphScrollBar::Bar() const
{
    return FIsVertical ? FControl->verticalScrollBar() : FControl->horizontalScrollBar();
}

void TGraphScrollBar::SetPosition(int value)
{
    // std::clamp needs its upper bound not below 0, so the std::max guards against a negative
    // maximum; the early return skips the repaint and area update when nothing moves.
    value = std::clamp(value, 0, std::max(FMaxPosition, 0));
    if (value == FPosition)
        return;
    FPosition = value;
    FControl->viewport()->update();
    QScrollBar *bar = Bar();
    if (bar->value() != value) {
        // The Qt bar is set with its signals blocked, so this change emits none.
        const QSignalBlocker blocker(bar);
        bar->setValue(value);
    }
    FControl->UpdateVisibleArea();
}

void TGraphScrollBar::SetScrollExtent(int units)
{
    // Content size in zoomed pixels: 1000 units at zoom 150 give 1500; zero or negative units give
    // an extent of 0.
    const int extent = units > 0 ? GraphMath::MulDiv(units, FControl->Zoom(), 100) : 0;
    if (extent == FScrollExtent)
        return;
    FScrollExtent = extent;
    // Only a real change reaches the control, so repeated recalculations with the same result
    // trigger no scroll bar update.
    FControl->UpdateScrollBars();
}

void TGraphScrollBar::RecalcExtent()
{
    const TPicture &background = FControl->Background();
    const bool hidden = FControl->ShowHiddenObjects();
    // The extent is the larger of the background picture's size and the farthest node edge,
    // counting hidden nodes only when they are shown, plus the margin.
    const int picture = background.Empty() ? 0
                        : FIsVertical      ? background.Height()
                                           : background.Width();
    const int nodes =
        FIsVertical ? FControl->Index().MaxBottom(hidden) : FControl->Index().MaxRight(hidden);
    SetScrollExtent(std::max(picture, nodes) + FMargin);
}

bool TGraphScrollBar::IsShown() const
{
    return FVisible && FControl->ScrollBarShown(FIsVertical);
}

int TGraphScrollBar::OtherThickness() const
{
    return FControl->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FControl);
}

int TGraphScrollBar::ViewSize(bool ignoreOther, bool expectOther) const
{
    const QSize client = FControl->ClientSize();
    int size = FIsVertical ? client.height() : client.width();
    // With ignoreOther the raw client size is returned; otherwise it is the size the view would
    // have if the other bar were shown (expectOther) or not: client 500, other bar hidden but
    // expected, thickness 17, gives 483.
    if (!ignoreOther) {
        const bool otherShown =
            FIsVertical ? FControl->HorzScrollBar().IsShown() : FControl->VertScrollBar().IsShown();
        if (expectOther && !otherShown)
            size -= OtherThickness();
        else if (!expectOther && otherShown)
            size += OtherThickness();
    }
    return size;
}

bool TGraphScrollBar::NeedsBar() const
{
    // Asked with the other bar assumed absent, so a bar is needed only when the content overflows
    // the largest possible view.
    return ViewSize(false, false) < FScrollExtent;
}

void TGraphScrollBar::ApplyAppearance()
{
    QScrollBar *bar = Bar();
    if (!FParentColor) {
        QPalette palette = bar->palette();
        palette.setColor(QPalette::Window, GraphColor::ToQColor(FColor));
        bar->setPalette(palette);
    } else {
        bar->setPalette(QPalette());
    }
    FAppearanceChanged = false;
}

void TGraphScrollBar::UpdateBar(bool ignoreOther, bool expectOther)
{
    const int view = ViewSize(ignoreOther, expectOther);
    // Extent 1500 with view 483 allows positions 0 to 1017; an invisible bar gets 0, which pins
    // the position to 0.
    FMaxPosition = FVisible ? std::max(FScrollExtent - view, 0) : 0;
    if (FAppearanceChanged)
        ApplyAppearance();
    QScrollBar *bar = Bar();
    {
        const QSignalBlocker blocker(bar);
        bar->setRange(0, FMaxPosition);
        bar->setPageStep(std::max(view + 1, 1));
        bar->setSingleStep(FIncrement);
        bar->setValue(FPosition);
    }
    // The bar shows only when there is at least one pixel to scroll; SetPosition then re-clamps
    // the old position to the new maximum.
    FControl->ShowScrollBar(FIsVertical, FVisible && FMaxPosition >= 1);
    SetPosition(FPosition);
    // The page step is 90% of the raw client size, e.g. 500 gives 450, and a smooth bar's line
    // step becomes a tenth of that, 45.
    FPageStep = uint16_t(std::max(ViewSize(true, false) * 9 / 10, 0));
    if (FSmooth)
        SetIncrement(std::max(FPageStep / 10, 1));
}

void TGraphScrollBar::MoveBy(int delta)
{
    SetPosition(FPosition + delta);
}

void TGraphScrollBar::HandleScroll(int code, int thumbPosition)
{
    // Smooth moves go in pieces with a repaint after each: a 450 page step in 12 pieces moves 37
    // each, then the remainder 6. Each pause is the delay minus the time the last piece took, so
    // slow drawing shortens the sleep; the thread sleeps between pieces.
    if (FSmooth && code >= LineUp && code <= PageDown) {
        const bool line = code == LineUp || code == LineDown;
        const int distance = line ? FIncrement : FPageStep;
        const int pieces = line ? FLineSubsteps : FPageSubsteps;
        const int sign = (code == LineUp || code == PageUp) ? -1 : 1;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < pieces; ++i) {
            const qint64 wait = FSmoothDelay - timer.elapsed();
            if (i > 0 && wait > 0)
                QThread::msleep(static_cast<unsigned long>(wait));
            timer.restart();
            MoveBy(sign * (distance / pieces));
            FControl->viewport()->repaint();
        }
        if (distance % pieces >= 1)
            MoveBy(sign * (distance % pieces));
        return;
    }
    switch (code) {
    case LineUp:
        MoveBy(-FIncrement);
        break;
    case LineDown:
        MoveBy(FIncrement);
        break;
    case PageUp:
        // Without smooth scrolling a page moves by the whole view size, not by FPageStep.
        MoveBy(-ViewSize(true, false));
        break;
    case PageDown:
        MoveBy(ViewSize(true, false));
        break;
    case ThumbPosition:
        SetPosition(thumbPosition);
        break;
    case ThumbTrack:
        // Dragging the thumb moves the view only while tracking is on; otherwise only the final
        // ThumbPosition does.
        if (FTracking)
            SetPosition(thumbPosition);
        break;
    case Top:
        SetPosition(0);
        break;
    case Bottom:
        SetPosition(FMaxPosition);
        break;
    default:
        break;
    }
}

void TGraphScrollBar::SetVisible(bool value)
{
    FVisible = value;
    FControl->UpdateScrollBars();
}

void TGraphScrollBar::SetTracking(bool value)
{
    FTracking = value;
    Bar()->setTracking(value);
}

void TGraphScrollBar::SetColor(TColor value)
{
    FColor = value;
    FParentColor = false;
    FAppearanceChanged = true;
    FControl->UpdateScrollBars();
}

void TGraphScrollBar::SetSize(int value)
{
    // FSize holds the value only while the control updates its bars and is reset to 0 afterwards,
    // so Size() reads 0 once this returns.
    FSize = value;
    FAppearanceChanged = true;
    FControl->UpdateScrollBars();
    FSize = 0;
}

void TGraphScrollBar::SetStyle(TScrollBarStyle value)
{
    FStyle = value;
    FAppearanceChanged = true;
    FControl->UpdateScrollBars();
}

void TGraphScrollBar::Assign(const TGraphScrollBar &source)
{
    // Visibility is applied first, then the position, which is clamped against the current
    // maximum, and the extent last.
    SetVisible(source.FVisible);
    SetPosition(source.FPosition);
    FIncrement = source.FIncrement;
    SetScrollExtent(source.FScrollExtent);
}
