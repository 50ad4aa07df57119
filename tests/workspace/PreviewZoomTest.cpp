/*
 * Exercises TReportPreview's zooming: fitting the page to the width or to the whole room, stepping
 * and wheel zoom between MinZoom and MaxZoom, keyboard shortcuts, and drawing pages at the
 * screen's device pixels only after a pause in size changes. The PreviewZoomTest fixture puts a
 * preview alone in a shown 600 x 500 window and supplies a renderer that records each requested
 * pixel size in Asked, so tests can count renders and compare their sizes. Pages come from SetPage
 * with a renderer or from SetPageImage with a finished image, and Settle waits out the pause
 * before a deferred render runs. Two further tests cover RenderPage on a real TReport and
 * TPreviewPage's zoom buttons and label.
 */
#include "QStringPrinter.h"

#include "GraphControl.h"
#include "PreviewPage.h"
#include "Report.h"
#include "ReportPreview.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The page the preview shows without a printer, 800 x 1152 at 100 %.
const QSize Natural(800, 1152);

// A preview on screen in a window of its own. Its pages are drawn by a
// renderer that records the sizes asked of it and draws one-pixel lines
// every 10 device pixels, which blur as soon as an image is stretched.
class PreviewZoomTest : public ::testing::Test {
protected:
    std::unique_ptr<QWidget> Window;
    TReportPreview *Preview = nullptr;
    // Every pixel size the renderer was asked for, in order; tests clear it to count the renders
    // after a given point.
    std::vector<QSize> Asked;

    void SetUp() override
    {
        Window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(Window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        Preview = new TReportPreview;
        layout->addWidget(Preview);
        Window->resize(600, 500);
        Window->show();
        // Fitting depends on a real viewport size, so the window must be exposed before any test
        // measures it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    }

    TReportPreview::TPageRenderer Lines()
    {
        // Lines start at x = 0 every 10 pixels, so at exact device size pixel column 10 is black
        // and column 11 white.
        return [this](const QSize &pixels) {
            Asked.push_back(pixels);
            QImage image(pixels, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setPen(Qt::black);
            for (int x = 0; x < pixels.width(); x += 10)
                painter.drawLine(x, 0, x, pixels.height());
            return image;
        };
    }
    void ShowPage(int page = 1) { Preview->SetPage(page, Natural, Lines()); }

    QScrollArea *Scroll() const { return qobject_cast<QScrollArea *>(Preview->currentWidget()); }
    // ImagePage counts pages from 1 and tab indexes count from 0, hence the + 1.
    QLabel *Image() const { return Preview->ImagePage(Preview->currentIndex() + 1); }
    // The pixmap's size is in device pixels, while the label's size is in logical pixels.
    QSize Pixels() const { return Image()->pixmap().size(); }
    // Waits for the pause after a change of size to end.
    void Settle()
    {
        QApplication::processEvents();
        // The 300 ms wait must be longer than the preview's pause before it renders; shortening
        // the pause's margin here would make the render checks flaky.
        QTest::qWait(300);
    }
};

TEST_F(PreviewZoomTest, FitsTheWidthOfTheRoomByDefaultAndFollowsIt)
{
    ShowPage();
    Settle();
    EXPECT_EQ(Preview->Fit(), TReportPreview::TFit::Width);
    EXPECT_EQ(Image()->width(), Scroll()->viewport()->width()) << "the page fills the width";
    EXPECT_EQ(Scroll()->horizontalScrollBar()->maximum(), 0) << "nothing to scroll across";
    EXPECT_GT(Scroll()->verticalScrollBar()->maximum(), 0) << "the page is taller than the room";
    // For example, a 580-pixel viewport gives a height of round(1152 * 580 / 800) = 835 and a zoom
    // of qRound(72.5) = 73 %.
    EXPECT_EQ(Image()->height(), qRound(1152.0 * Image()->width() / 800));
    EXPECT_EQ(Preview->ZoomPercent(), qRound(100.0 * Image()->width() / 800));

    Window->resize(900, 500);
    Settle();
    EXPECT_EQ(Image()->width(), Scroll()->viewport()->width()) << "a wider window, a wider page";
    // Once settled, the page is redrawn at its logical size times the device pixel ratio, not
    // stretched.
    EXPECT_EQ(Pixels(), Image()->size() * Image()->pixmap().devicePixelRatio());
}

TEST_F(PreviewZoomTest, DrawsOnlyAfterAPauseInChangesNeverWhenPainting)
{
    ShowPage();
    Settle();
    Asked.clear();
    // Ten resizes from 610 to 700 with events processed but no wait, as when a window edge is
    // dragged.
    for (int width = 610; width <= 700; width += 10) {
        Window->resize(width, 500);
        QApplication::processEvents();
    }
    EXPECT_TRUE(Asked.empty()) << "dragging a window edge draws nothing yet";
    // The label follows the new width at once, showing the old image stretched until the pause
    // ends.
    EXPECT_EQ(Image()->width(), Scroll()->viewport()->width()) << "the old image is stretched";
    Settle();
    // A single render, for the final size only.
    ASSERT_EQ(Asked.size(), 1u) << "drawn once, for the last size";
    EXPECT_EQ(Asked.back(), Image()->size() * Image()->pixmap().devicePixelRatio());

    Asked.clear();
    // Repaints only copy the stored image and never call the renderer.
    for (int i = 0; i < 3; ++i)
        Image()->repaint();
    Settle();
    EXPECT_TRUE(Asked.empty()) << "painting copies the image";
}

TEST_F(PreviewZoomTest, DrawsForTheScreensPixelsSharply)
{
    ShowPage();
    for (const qreal ratio : {1.0, 1.5, 2.0}) {
        // RenderPending draws at once instead of waiting for the pause, so each ratio can be
        // checked without Settle.
        Preview->SetDevicePixelRatio(ratio);
        Preview->RenderPending();
        const QSize logical = Image()->size();
        // At 1.5, a 580-pixel-wide label needs an 870-pixel-wide pixmap.
        EXPECT_EQ(Pixels(), logical * ratio) << ratio;
        EXPECT_EQ(Image()->pixmap().devicePixelRatio(), ratio);
        EXPECT_EQ(Asked.back(), Pixels()) << "drawn at that size, not stretched";
        // The lines are one device pixel wide: no grey from stretching.
        const QImage shown = Image()->pixmap().toImage();
        // Pixel (10, 5) lies on a line and (11, 5) beside it; any stretching would turn either one
        // grey.
        EXPECT_EQ(shown.pixelColor(10, 5), QColor(Qt::black)) << ratio;
        EXPECT_EQ(shown.pixelColor(11, 5), QColor(Qt::white)) << ratio;
    }
}

TEST_F(PreviewZoomTest, ZoomsInAndOutByStepsWithinItsLimits)
{
    ShowPage();
    Settle();
    const int fitted = Image()->width();
    const int fittedPercent = Preview->ZoomPercent();
    // Zooming in leaves fit mode, and the width then follows the percentage: round(800 * percent /
    // 100).
    Preview->ZoomIn();
    EXPECT_EQ(Preview->Fit(), TReportPreview::TFit::None);
    EXPECT_GT(Preview->ZoomPercent(), fittedPercent);
    EXPECT_GT(Image()->width(), fitted) << "zooming in grows the page";
    EXPECT_EQ(Image()->width(), qRound(800 * Preview->ZoomPercent() / 100.0));
    EXPECT_GT(Scroll()->horizontalScrollBar()->maximum(), 0) << "now wider than the room";
    Settle();
    EXPECT_EQ(Pixels(), Image()->size() * Image()->pixmap().devicePixelRatio());

    Preview->ZoomOut();
    // One step back need not land exactly on the fitted percentage, so the check only asks that it
    // is not above it.
    EXPECT_LT(Preview->ZoomPercent(), fittedPercent + 1);
    // Twenty steps either way are enough to reach each limit and show the zoom holds there.
    for (int i = 0; i < 20; ++i)
        Preview->ZoomIn();
    EXPECT_EQ(Preview->ZoomPercent(), TReportPreview::MaxZoom);
    for (int i = 0; i < 20; ++i)
        Preview->ZoomOut();
    EXPECT_EQ(Preview->ZoomPercent(), TReportPreview::MinZoom);
    // At MinZoom the page is 200 pixels wide, a quarter of the natural 800.
    EXPECT_EQ(Image()->width(), 800 / 4);

    Preview->FitPage();
    Settle();
    const QSize room = Scroll()->viewport()->size();
    EXPECT_TRUE(Image()->width() <= room.width() && Image()->height() <= room.height())
        << "the whole page in sight";
    // The whole page fits, and at least one side touches the room's edge, so the page is as large
    // as it can be.
    EXPECT_TRUE(Image()->width() == room.width() || Image()->height() == room.height());
    EXPECT_EQ(Scroll()->verticalScrollBar()->maximum(), 0);
}

TEST_F(PreviewZoomTest, CtrlAndTheWheelZoomAboutThePointUnderTheMouse)
{
    ShowPage();
    Settle();
    QWidget *viewport = Scroll()->viewport();
    // Sends a vertical wheel event with the given angle delta straight to the viewport, where the
    // preview handles it.
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers, QPointF at) {
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    };
    const QPointF at(200, 150);
    // The point is kept as a fraction of the image width, so positions before and after zooming
    // can be compared.
    const QPointF underMouse = QPointF(Image()->mapFrom(viewport, at.toPoint())) / Image()->width();

    const int before = Preview->ZoomPercent();
    wheel(120, Qt::ControlModifier, at);
    EXPECT_GT(Preview->ZoomPercent(), before);
    const QPointF nowUnder = QPointF(Image()->mapFrom(viewport, at.toPoint())) / Image()->width();
    EXPECT_NEAR(nowUnder.x(), underMouse.x(), 0.01) << "the point under the mouse stays there";
    EXPECT_NEAR(nowUnder.y(), underMouse.y(), 0.01);

    const int zoomed = Preview->ZoomPercent();
    // 60 is half of a 120 notch; the first half changes nothing and the second, added to it, makes
    // a full step.
    wheel(60, Qt::ControlModifier, at);
    EXPECT_EQ(Preview->ZoomPercent(), zoomed) << "half a notch of a fine wheel waits";
    wheel(60, Qt::ControlModifier, at);
    EXPECT_GT(Preview->ZoomPercent(), zoomed);

    const int scrolled = Scroll()->verticalScrollBar()->value();
    const int percent = Preview->ZoomPercent();
    // A negative delta without Ctrl moves the vertical scroll bar down the page and leaves the
    // zoom as it was.
    wheel(-120, Qt::NoModifier, at);
    EXPECT_EQ(Preview->ZoomPercent(), percent) << "without Ctrl the wheel scrolls";
    EXPECT_GT(Scroll()->verticalScrollBar()->value(), scrolled);
    wheel(-240, Qt::ControlModifier, at);
    EXPECT_LT(Preview->ZoomPercent(), percent);
}

TEST_F(PreviewZoomTest, CtrlPlusAndMinusZoomThePreviewBeforeTheWindowsCommands)
{
    // The window's zoom commands of the drawings have the same keys.
    QAction drawingZoomIn(Window.get());
    drawingZoomIn.setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)});
    QAction drawingZoomOut(Window.get());
    drawingZoomOut.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    Window->addAction(&drawingZoomIn);
    Window->addAction(&drawingZoomOut);
    int windowZooms = 0;
    QObject::connect(&drawingZoomIn, &QAction::triggered, [&] { ++windowZooms; });
    QObject::connect(&drawingZoomOut, &QAction::triggered, [&] { ++windowZooms; });

    ShowPage();
    Settle();
    Window->activateWindow();
    Scroll()->setFocus();
    // Without keyboard focus the key presses would not reach the preview, so the test is skipped.
    if (!QTest::qWaitFor([this] { return Scroll()->hasFocus(); }, 1000))
        GTEST_SKIP() << "the platform gives no focus";
    const struct {
        Qt::Key key;
        int direction;
    } keys[] = {{Qt::Key_Plus, 1}, {Qt::Key_Equal, 1}, {Qt::Key_Minus, -1}};
    for (const auto &press : keys) {
        const int before = Preview->ZoomPercent();
        QTest::keyClick(Scroll(), press.key, Qt::ControlModifier);
        // Each key must change the zoom, upward for Plus and Equal, downward for Minus.
        EXPECT_EQ(press.direction > 0, Preview->ZoomPercent() > before) << press.key;
        EXPECT_NE(Preview->ZoomPercent(), before) << press.key;
    }
    EXPECT_EQ(windowZooms, 0);
}

TEST_F(PreviewZoomTest, AFinishedImageIsScaledAndAHiddenPreviewKeepsTheNaturalSize)
{
    QImage page(Natural, QImage::Format_RGB32);
    page.fill(Qt::white);
    // A finished image is fitted to the width like a rendered page, and scaled to the device
    // pixels after the pause.
    Preview->SetPageImage(1, page);
    Settle();
    EXPECT_EQ(Image()->width(), Scroll()->viewport()->width());
    EXPECT_EQ(Pixels(), Image()->size() * Image()->pixmap().devicePixelRatio());

    // Never shown, this preview has no viewport to fit, so the page is drawn at once at 800 x
    // 1152.
    TReportPreview hidden;
    hidden.SetPage(1, Natural, Lines());
    EXPECT_EQ(hidden.ImagePage(1)->pixmap().size(), Natural)
        << "no room to fit to yet: drawn at once, at 100 %";
    // Clear empties the pictures but keeps the three page tabs.
    hidden.Clear();
    EXPECT_TRUE(hidden.ImagePage(1)->pixmap().isNull());
    EXPECT_EQ(hidden.PageCount(), 3);
}

// The report's own pages, drawn at any size: the same page, only finer.
TEST(PreviewRenderTest, DrawsTheWholeReportPageAtTheSizeAsked)
{
    TGraphControl wiring;
    TGraphControl guard;
    TReportInput input;
    input.Wiring = &wiring;
    input.Guard = &guard;
    // The report is given a temporary folder as its application path.
    input.AppPath = QDir::tempPath() + u'/';
    input.Scheme.ProjectName = QStringLiteral("缩放");
    TReport report(input);
    // The first row below the page's frame, along the middle column, that is not white.
    const auto firstInk = [](const QImage &image) {
        // Scanning starts at a fiftieth of the height to pass the page frame: row 23 for the
        // 1152-pixel image, row 46 for the doubled one.
        for (int y = image.height() / 50; y < image.height(); ++y)
            if (image.pixelColor(image.width() / 2, y).lightness() < 200)
                return y;
        return -1;
    };
    const QImage small = TReportPreview::RenderPage(report, TReport::FallbackPage, 1, Natural);
    const QImage large = TReportPreview::RenderPage(report, TReport::FallbackPage, 1, Natural * 2);
    ASSERT_EQ(small.size(), Natural);
    ASSERT_EQ(large.size(), Natural * 2);
    ASSERT_GT(firstInk(small), 0);
    // Twice the resolution puts the first ink at about twice the row, within 2 rows of rounding.
    EXPECT_NEAR(firstInk(large), 2 * firstInk(small), 2) << "the same page, twice as fine";
}

// The zoom row over the pages of "输出预览".
TEST(PreviewPageToolsTest, TheButtonsZoomAndTheRowShowsThePercentage)
{
    std::vector<int> rendered;
    // The page calls back with a page number whenever a page tab needs drawing; the calls are
    // collected in rendered.
    TPreviewPage page([&](int n) { rendered.push_back(n); });
    TReportPreview *preview = page.Preview();
    page.resize(700, 600);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    preview->SetPage(1, Natural, [](const QSize &pixels) {
        QImage image(pixels, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    });
    QApplication::processEvents();

    const struct {
        QToolButton *button;
        const char16_t *caption;
    } buttons[] = {{page.FitWidthButton(), u"适合宽度"},
                   {page.FitPageButton(), u"适合页面"},
                   {page.ZoomInButton(), u"放大"},
                   {page.ZoomOutButton(), u"缩小"}};
    for (const auto &button : buttons) {
        ASSERT_NE(button.button, nullptr);
        EXPECT_EQ(button.button->text(), QString::fromUtf16(button.caption));
        EXPECT_TRUE(button.button->isVisible());
        // Each button's top must be above the preview's top within the page.
        EXPECT_LT(button.button->mapTo(&page, QPoint()).y(), preview->mapTo(&page, QPoint()).y())
            << "above the pages";
    }
    EXPECT_TRUE(page.FitWidthButton()->isChecked()) << "fitting the width at first";
    // The percentage is captured in fit-width mode so that returning to fit width can be shown to
    // restore it.
    const QString percent = QStringLiteral("%1%").arg(preview->ZoomPercent());
    EXPECT_EQ(page.ZoomLabel()->text(), percent);

    page.ZoomInButton()->click();
    EXPECT_EQ(preview->Fit(), TReportPreview::TFit::None);
    EXPECT_FALSE(page.FitWidthButton()->isChecked());
    EXPECT_NE(page.ZoomLabel()->text(), percent);
    EXPECT_EQ(page.ZoomLabel()->text(), QStringLiteral("%1%").arg(preview->ZoomPercent()));
    page.FitPageButton()->click();
    EXPECT_EQ(preview->Fit(), TReportPreview::TFit::Page);
    EXPECT_TRUE(page.FitPageButton()->isChecked());
    page.FitWidthButton()->click();
    EXPECT_EQ(page.ZoomLabel()->text(), percent);

    preview->setCurrentIndex(2);
    // Tab index 2 asks for page 3, the only page drawn through the callback.
    EXPECT_EQ(rendered, std::vector<int>{3}) << "a page tab shown is drawn";
}

} // namespace
