#include "PageTour.h"

#include "ReportPreview.h"
#include "WiringMain.h"

#include <QTabWidget>
#include <QTimer>

namespace {

// The pages after the first, then the preview's second and third pages.
constexpr int PageCount = 4;
constexpr int PreviewPages = 2;
// Time for each page to be laid out and painted.
constexpr int PaintWait = 100;

} // namespace

void TPageTour::Run(TFrmMain &window, std::function<void()> done)
{
    auto *tour = new TPageTour(window, std::move(done));
    QTimer::singleShot(0, tour, [tour] { tour->Next(); });
}

TPageTour::TPageTour(TFrmMain &window, std::function<void()> done)
    : QObject(&window), FWindow(window), FDone(std::move(done))
{
}

void TPageTour::Next()
{
    ++FStep;
    if (FStep <= PageCount)
        FWindow.PageControl()->setCurrentIndex(FStep);
    else if (FStep <= PageCount + PreviewPages)
        FWindow.Preview()->setCurrentIndex(FStep - PageCount);
    else {
        deleteLater();
        FDone();
        return;
    }
    QTimer::singleShot(PaintWait, this, [this] { Next(); });
}
