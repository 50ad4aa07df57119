/*
 * Shows the report's pages as tabs, each tab a scroll area holding a label, never fewer than three
 * tabs. SetPage gives a page its natural size and a renderer, and SetPageImage gives it a fixed
 * image; both draw at once. Update sizes the label straight away from the zoom mode (a fixed
 * scale, fit to width or fit to page). It then either draws or restarts a short single-shot pause,
 * and only the current tab is redrawn when the pause ends. Buttons, Ctrl+plus/minus and Ctrl+wheel
 * all go through Rezoom, which keeps the page point under an anchor in place and emits
 * ZoomChanged. RenderedPixels and RenderedRatio record what a label holds, so an unchanged size is
 * not drawn again.
 */
#include "ReportPreview.h"

#include "Report.h"
#include "ReportTexts.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// SetPageCount and Clear never go below this many tabs.
constexpr int SpecifiedPages = 3;
// Long enough to take a window edge drag or a wheel turn as one change.
constexpr int PauseMs = 120;
// The zooms that 放大 and 缩小 step through, in percent.
constexpr int ZoomSteps[] = {25, 33, 50, 67, 75, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400};
// A page image of more device pixels than this (96 MB) is drawn coarser and
// stretched: the memory of one page stays bounded at any zoom.
constexpr double PixelBudget = 24e6;
// One wheel notch in angleDelta units, which are eighths of a degree; 120 is 15 degrees.
constexpr int WheelStep = 120;

bool IsZoomKey(const QKeyEvent &key, int *direction)
{
    if (!(key.modifiers() & Qt::ControlModifier))
        return false;
    switch (key.key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: // the plus key without Shift
        *direction = 1;
        return true;
    case Qt::Key_Minus:
        *direction = -1;
        return true;
    default:
        return false;
    }
}

} // namespace

TReportPreview::TReportPreview(QWidget *parent) : QTabWidget(parent), FPause(new QTimer(this))
{
    setObjectName(QStringLiteral("PageControlSub"));
    setTabPosition(QTabWidget::South);
    // Restarting a single-shot timer on each change postpones the drawing until changes stop for
    // PauseMs.
    FPause->setSingleShot(true);
    FPause->setInterval(PauseMs);
    connect(FPause, &QTimer::timeout, this, &TReportPreview::RenderPending);
    SetPageCount(SpecifiedPages);
    // A newly chosen tab is resized at once and drawn after the pause. ZoomChanged is sent because
    // in a fit mode the percentage depends on the page.
    connect(this, &QTabWidget::currentChanged, this, [this] {
        if (TPageView *v = Current())
            Update(*v, false);
        emit ZoomChanged();
    });
    // Ctrl++ and Ctrl+- of the page's own keyboard focus go before the
    // window's zoom commands of the drawings.
    tabBar()->installEventFilter(this);
}

TReportPreview::~TReportPreview() = default;

void TReportPreview::AddPage()
{
    const int page = count() + 1;
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("ScrollBox%1").arg(page));
    // The label keeps the fixed size Update gives it, and the scroll bars cover any excess.
    scroll->setWidgetResizable(false);
    // A page narrower than the room stands in the middle, as on a desk.
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll->setBackgroundRole(QPalette::Dark);
    auto *image = new QLabel;
    image->setObjectName(QStringLiteral("ImagePage%1").arg(page));
    // Between a change of zoom and the new drawing the old one is
    // stretched; the label keeps the stretched copy between paints.
    image->setScaledContents(true);
    scroll->setWidget(image);
    // The scroll area's filter catches the zoom keys; the viewport's catches Ctrl+wheel and
    // resizes, which eventFilter tells apart by the watched object.
    scroll->installEventFilter(this);
    scroll->viewport()->installEventFilter(this);
    TPageView view;
    view.Scroll = scroll;
    view.Image = image;
    FPages.push_back(std::move(view));
    addTab(scroll, ReportTexts::PageTabCaption(page));
}

void TReportPreview::SetPageCount(int n)
{
    n = std::max(n, SpecifiedPages);
    // Blocks currentChanged while tabs are added or removed, so no half-built tab is updated.
    const QSignalBlocker quiet(this);
    while (count() < n)
        AddPage();
    while (count() > n) {
        // removeTab does not delete the widget, so the page is deleted here. FPages shrinks in
        // step, so FPages[i] always belongs to tab i.
        QWidget *page = widget(count() - 1);
        removeTab(count() - 1);
        FPages.pop_back();
        delete page;
    }
}

TReportPreview::TPageView *TReportPreview::View(int page)
{
    // Pages are 1-based; any page out of range gives nullptr.
    return page >= 1 && page <= int(FPages.size()) ? &FPages[size_t(page - 1)] : nullptr;
}

const TReportPreview::TPageView *TReportPreview::View(int page) const
{
    return page >= 1 && page <= int(FPages.size()) ? &FPages[size_t(page - 1)] : nullptr;
}

TReportPreview::TPageView *TReportPreview::Current()
{
    return View(currentIndex() + 1);
}

QLabel *TReportPreview::ImagePage(int page) const
{
    const TPageView *v = View(page);
    return v ? v->Image : nullptr;
}

void TReportPreview::SetPage(int page, const QSize &natural, TPageRenderer render)
{
    TPageView *v = View(page);
    if (!v || natural.isEmpty())
        return;
    v->Natural = natural;
    v->Render = std::move(render);
    // The old image and the record of what was drawn are cleared, so Update cannot take the new
    // page for one already drawn.
    v->Source = QImage();
    v->RenderedPixels = QSize();
    Update(*v, true);
}

void TReportPreview::SetPageImage(int page, const QImage &image)
{
    TPageView *v = View(page);
    if (!v || image.isNull())
        return;
    v->Natural = image.size();
    v->Render = nullptr;
    v->Source = image;
    v->RenderedPixels = QSize();
    Update(*v, true);
}

void TReportPreview::Clear()
{
    SetPageCount(SpecifiedPages);
    FPause->stop();
    for (TPageView &v : FPages) {
        v.Natural = QSize();
        v.Render = nullptr;
        v.Source = QImage();
        v.RenderedPixels = QSize();
        v.Image->clear();
        v.Image->setFixedSize(0, 0);
    }
}

qreal TReportPreview::Ratio() const
{
    // An explicit ratio above zero wins; otherwise the widget's own device pixel ratio is used.
    return FRatio > 0 ? FRatio : devicePixelRatioF();
}

void TReportPreview::SetDevicePixelRatio(qreal ratio)
{
    FRatio = ratio;
    if (TPageView *v = Current())
        Update(*v, false);
}

QSize TReportPreview::PixelsFor(const QSize &shown, qreal ratio) const
{
    // Example: 2000 × 2828 shown at ratio 2 is 4000 × 5656, 22.6 million pixels, and is kept. At
    // ratio 3 it is 6000 × 8484, 50.9 million, and is scaled by √(24/50.9) ≈ 0.687 to about 4120 ×
    // 5825.
    QSize pixels = shown * ratio;
    const double area = double(pixels.width()) * pixels.height();
    if (area > PixelBudget)
        pixels = (pixels * std::sqrt(PixelBudget / area)).expandedTo(QSize(1, 1));
    return pixels;
}

QSize TReportPreview::ShownSize(const TPageView &v) const
{
    const QSize natural = v.Natural;
    if (natural.isEmpty())
        return QSize();
    const auto scaled = [&](double scale) {
        return QSize(std::max(1, int(std::lround(natural.width() * scale))),
                     std::max(1, int(std::lround(natural.height() * scale))));
    };
    // Fixed zoom: the natural size times FScale, each side at least 1.
    if (FFit == TFit::None)
        return scaled(FScale);
    // A hidden scroll box has no room to fit to yet: the page keeps its
    // natural size until it is shown.
    if (!v.Scroll->isVisible())
        return natural;
    // The room the viewport would have with no scroll bars.
    const QSize room = v.Scroll->maximumViewportSize();
    if (FFit == TFit::Width) {
        int width = room.width();
        // Example: a natural page of 800 × 1131 in a room of 1000 × 700 would be 1414 high at full
        // width. That is more than 700, so the vertical scroll bar's width is taken off.
        if (double(natural.height()) * width / natural.width() > room.height()) {
            // Taller than the room: the vertical scroll bar takes its share.
            width -= v.Scroll->verticalScrollBar()->sizeHint().width();
            if (style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr,
                                   v.Scroll))
                width -=
                    style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, nullptr, v.Scroll);
        }
        width = std::max(width, 1);
        return QSize(width, std::max(1, int(std::lround(double(natural.height()) * width /
                                                        natural.width()))));
    }
    // Fit to page: the smaller of the two ratios, truncated so the page never exceeds the room.
    // For 800 × 1131 in 1000 × 700 the scale is about 0.619, giving about 495 × 700.
    const double scale =
        std::min(double(room.width()) / natural.width(), double(room.height()) / natural.height());
    return QSize(std::max(1, int(natural.width() * scale)),
                 std::max(1, int(natural.height() * scale)));
}

void TReportPreview::Update(TPageView &v, bool now)
{
    const QSize shown = ShownSize(v);
    if (shown.isEmpty())
        return;
    // The label takes the new size at once. Its old pixmap is stretched over it until the new
    // drawing arrives.
    if (v.Image->size() != shown)
        v.Image->setFixedSize(shown);
    const qreal ratio = Ratio();
    // Nothing to draw when the label already holds this pixel size at this ratio.
    if (v.RenderedPixels == PixelsFor(shown, ratio) && v.RenderedRatio == ratio)
        return;
    if (now)
        Draw(v);
    else
        FPause->start();
}

void TReportPreview::Draw(TPageView &v)
{
    const QSize shown = ShownSize(v);
    // A renderer that reports an error runs a message loop, in which the
    // pause may end: that drawing waits for this one.
    if (shown.isEmpty() || FDrawing)
        return;
    // FDrawing is set for this scope only and reset on every return.
    const QScopedValueRollback drawing(FDrawing, true);
    const qreal ratio = Ratio();
    const QSize pixels = PixelsFor(shown, ratio);
    // A renderer draws at the pixel size. A fixed image is scaled smoothly to it, ignoring its
    // aspect ratio, which follows from the shown size anyway.
    QImage image = v.Render
                       ? v.Render(pixels)
                       : v.Source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (image.isNull())
        return;
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    // When the budget cut the pixels, the ratio becomes pixels per shown unit, so the pixmap still
    // covers the shown size. For example, 4120 pixels over 2000 gives 2.06.
    pixmap.setDevicePixelRatio(pixels == shown * ratio ? ratio
                                                       : double(pixels.width()) / shown.width());
    v.Image->setPixmap(pixmap);
    v.Image->setFixedSize(shown);
    v.RenderedPixels = pixels;
    v.RenderedRatio = ratio;
}

void TReportPreview::RenderPending()
{
    FPause->stop();
    // Only the current tab is drawn here. Another tab is updated when it is chosen.
    if (TPageView *v = Current(); v && !v->Natural.isEmpty()) {
        const QSize shown = ShownSize(*v);
        if (v->RenderedPixels != PixelsFor(shown, Ratio()) || v->RenderedRatio != Ratio())
            Draw(*v);
    }
}

double TReportPreview::CurrentScale() const
{
    const TPageView *v = View(currentIndex() + 1);
    if (FFit == TFit::None || !v || v->Natural.isEmpty())
        return FScale;
    // In a fit mode the scale is read back from the shown width: 495 shown over 800 natural is
    // about 62 %.
    return double(ShownSize(*v).width()) / v->Natural.width();
}

int TReportPreview::ZoomPercent() const
{
    return int(std::lround(100 * CurrentScale()));
}

void TReportPreview::Rezoom(const QPoint *anchor)
{
    TPageView *v = Current();
    if (!v || v->Natural.isEmpty()) {
        emit ZoomChanged();
        return;
    }
    QScrollBar *across = v->Scroll->horizontalScrollBar();
    QScrollBar *down = v->Scroll->verticalScrollBar();
    const QSize viewport = v->Scroll->viewport()->size();
    // With no anchor, the middle of the viewport stays in place.
    const QPoint at = anchor ? *anchor : QPoint(viewport.width() / 2, viewport.height() / 2);
    // The page point under the anchor, as a share of the page.
    const QSize before = v->Image->size();
    // The label's position in the viewport is negative when scrolled, so this is the share of the
    // page under the anchor. For an empty label it is 0.
    const QPointF share(before.width() > 0 ? double(at.x() - v->Image->x()) / before.width() : 0,
                        before.height() > 0 ? double(at.y() - v->Image->y()) / before.height() : 0);
    Update(*v, false);
    const QSize after = v->Image->size();
    // Scrolls so the same share lies under the anchor again. A share of 0.5 on a new width of
    // 2000, with the anchor at x 400, scrolls to 600; the scroll bar clamps values outside its
    // range.
    across->setValue(int(std::lround(share.x() * after.width() - at.x())));
    down->setValue(int(std::lround(share.y() * after.height() - at.y())));
    emit ZoomChanged();
}

void TReportPreview::ZoomTo(double scale, const QPoint *anchor)
{
    FFit = TFit::None;
    // Any requested scale is held between MinZoom and MaxZoom percent, and fitting is turned off.
    FScale = std::clamp(scale, MinZoom / 100.0, MaxZoom / 100.0);
    Rezoom(anchor);
}

void TReportPreview::FitWidth()
{
    FFit = TFit::Width;
    Rezoom(nullptr);
}

void TReportPreview::FitPage()
{
    FFit = TFit::Page;
    Rezoom(nullptr);
}

void TReportPreview::SetZoomPercent(int percent)
{
    ZoomTo(percent / 100.0, nullptr);
}

void TReportPreview::Step(int direction, const QPoint *anchor)
{
    // From a fitted zoom such as 163 % the steps go on from the next one
    // beyond it, 175 % or 150 %.
    const double now = CurrentScale() * 100;
    // With no step beyond the current zoom, the zoom goes to the limit in that direction.
    int percent = direction > 0 ? MaxZoom : MinZoom;
    if (direction > 0) {
        const auto *next = std::find_if(std::begin(ZoomSteps), std::end(ZoomSteps),
                                        [now](int step) { return step > now + 0.5; });
        if (next != std::end(ZoomSteps))
            percent = *next;
    } else {
        const auto next = std::find_if(std::rbegin(ZoomSteps), std::rend(ZoomSteps),
                                       [now](int step) { return step < now - 0.5; });
        if (next != std::rend(ZoomSteps))
            percent = *next;
    }
    ZoomTo(percent / 100.0, anchor);
}

void TReportPreview::ZoomIn()
{
    Step(1, nullptr);
}

void TReportPreview::ZoomOut()
{
    Step(-1, nullptr);
}

bool TReportPreview::eventFilter(QObject *watched, QEvent *event)
{
    int direction = 0;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Taken here, the keys come back as key presses instead of
        // running the window's commands.
        if (IsZoomKey(*static_cast<QKeyEvent *>(event), &direction)) {
            // Accepting the override keeps the window's shortcut from firing, and the same keys
            // then arrive as a KeyPress.
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (IsZoomKey(*static_cast<QKeyEvent *>(event), &direction)) {
            direction > 0 ? ZoomIn() : ZoomOut();
            return true;
        }
        break;
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(event);
        TPageView *v = Current();
        // Only Ctrl+wheel over the current page's viewport zooms. Any other wheel event goes on to
        // the base class and scrolls.
        if (!(wheel->modifiers() & Qt::ControlModifier) || !v || watched != v->Scroll->viewport())
            break;
        // FWheel keeps the remainder between events, so three 40-unit touchpad steps make one
        // notch.
        FWheel += wheel->angleDelta().y();
        const QPoint at = wheel->position().toPoint();
        // A fine-grained wheel or touchpad zooms once a notch's worth has come.
        for (; FWheel >= WheelStep; FWheel -= WheelStep)
            Step(1, &at);
        for (; FWheel <= -WheelStep; FWheel += WheelStep)
            Step(-1, &at);
        return true;
    }
    case QEvent::Resize:
        // A resize only changes the shown size in a fit mode; a fixed zoom keeps its size.
        if (TPageView *v = Current(); v && watched == v->Scroll->viewport() && FFit != TFit::None) {
            Update(*v, false);
            emit ZoomChanged();
        }
        break;
    default:
        break;
    }
    return QTabWidget::eventFilter(watched, event);
}

QImage TReportPreview::RenderPage(TReport &report, const QSize &page, int n, const QSize &pixels)
{
    // A white background behind the page.
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The whole page, stretched over the whole image.
    painter.scale(double(pixels.width()) / page.width(), double(pixels.height()) / page.height());
    // The report is laid out on this same scaled painter before drawing, so text is measured as it
    // will be drawn into the image. DrawPage uses that layout's page count.
    report.Layout(painter, QRect(QPoint(0, 0), page), TReport::PreviewFontUnits);
    report.DrawPage(painter, n, TDrawMode::Preview);
    return image;
}
