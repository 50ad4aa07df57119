#pragma once

#include <QImage>
#include <QSize>
#include <QTabWidget>
#include <functional>
#include <vector>

class QLabel;
class QScrollArea;
class QTimer;
class TReport;

// The pages of the output preview: one tab a page ("第一页", "第二页", ...,
// tabs at the bottom), each a scroll box with the page's image. Three tabs
// unless the report has more pages.
//
// All pages share one zoom: fitting the width (the default), fitting the
// whole page, or a percentage of the page's natural size. A page is drawn
// for the screen's own pixels at the size it is shown, and only when that
// size changes, after a short pause so that dragging a window edge or
// turning the wheel draws it once; painting only copies the image. Until
// then the old image is stretched. Ctrl+wheel and Ctrl++ / Ctrl+- zoom.
class TReportPreview : public QTabWidget {
    Q_OBJECT
public:
    // Draws the page into an image of the given size in device pixels; a
    // null image keeps what is shown.
    using TPageRenderer = std::function<QImage(const QSize &pixels)>;
    enum class TFit { None, Width, Page };

    static constexpr int MinZoom = 25;
    static constexpr int MaxZoom = 400;

    explicit TReportPreview(QWidget *parent = nullptr);
    ~TReportPreview() override;

    // Makes it n tabs (at least three); images of kept tabs stay.
    void SetPageCount(int n);
    int PageCount() const { return count(); }
    // Page n (1-based) drawn by render at whatever size the zoom asks for;
    // natural is its size at 100 % in logical pixels. Drawn at once.
    void SetPage(int page, const QSize &natural, TPageRenderer render);
    // A finished image of page n: its size is the natural one, and other
    // zooms show it scaled.
    void SetPageImage(int page, const QImage &image);
    // The image control of page n (1-based).
    QLabel *ImagePage(int page) const;
    // Every image emptied, three tabs again; the zoom stays.
    void Clear();

    TFit Fit() const { return FFit; }
    // The zoom in percent of the natural size, as shown on the current page.
    int ZoomPercent() const;
    void FitWidth();
    void FitPage();
    void ZoomIn();
    void ZoomOut();
    void SetZoomPercent(int percent);
    // Device pixels per logical pixel of the pages' images; 0 (the
    // default) takes the screen's.
    void SetDevicePixelRatio(qreal ratio);
    // Draws what the pause would draw, now.
    void RenderPending();

    // Page n of the report in an image of the given pixels: laid out on the
    // page (in page units) as the preview lays it out, stretched over the image.
    static QImage RenderPage(TReport &report, const QSize &page, int n, const QSize &pixels);

signals:
    // The zoom, the fit or the room changed what ZoomPercent() says.
    void ZoomChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TPageView {
        QScrollArea *Scroll = nullptr;
        QLabel *Image = nullptr;
        QSize Natural;        // empty: nothing to show
        TPageRenderer Render; // null: Source is scaled
        QImage Source;        // the finished image, without a renderer
        QSize RenderedPixels; // the pixels of the image shown
        qreal RenderedRatio = 0;
    };

    void AddPage();
    TPageView *View(int page);
    const TPageView *View(int page) const;
    TPageView *Current();
    // The logical size page v takes at the zoom in its scroll box now.
    QSize ShownSize(const TPageView &v) const;
    qreal Ratio() const;
    QSize PixelsFor(const QSize &shown, qreal ratio) const;
    // Gives v its size at the zoom; draws it now, or after the pause.
    void Update(TPageView &v, bool now);
    void Draw(TPageView &v);
    // The zoom becomes scale (fit none), keeping the page point under
    // anchor (viewport coordinates) where it is.
    void ZoomTo(double scale, const QPoint *anchor);
    void Rezoom(const QPoint *anchor);
    // One step of ZoomSteps up (direction 1) or down (-1).
    void Step(int direction, const QPoint *anchor);
    double CurrentScale() const;

    std::vector<TPageView> FPages;
    TFit FFit = TFit::Width;
    double FScale = 1; // the zoom when not fitting
    qreal FRatio = 0;
    int FWheel = 0; // wheel turn not yet taken, in eighths of a degree
    bool FDrawing = false;
    QTimer *FPause;
};
