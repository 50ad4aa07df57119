#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;
class TReportPreview;

// The page "输出预览": a row of zoom buttons over the report's pages in tabs
// of their own, made the first time the page is shown.
class TPreviewPage : public QWidget {
public:
    // render draws report page n (1 to 3) into the preview when its tab is chosen.
    explicit TPreviewPage(std::function<void(int page)> render, QWidget *parent = nullptr);

    TReportPreview *Preview();
    bool Made() const { return FPreview != nullptr; }

    // The zoom buttons "适合宽度", "适合页面", "放大", "缩小" and the zoom shown.
    QToolButton *FitWidthButton() const { return FFitWidth; }
    QToolButton *FitPageButton() const { return FFitPage; }
    QToolButton *ZoomInButton() const { return FZoomIn; }
    QToolButton *ZoomOutButton() const { return FZoomOut; }
    QLabel *ZoomLabel() const { return FZoomShown; }

private:
    void MakeTools();
    void ShowZoom();

    std::function<void(int page)> FRender;
    TReportPreview *FPreview = nullptr;
    QToolButton *FFitWidth = nullptr;
    QToolButton *FFitPage = nullptr;
    QToolButton *FZoomIn = nullptr;
    QToolButton *FZoomOut = nullptr;
    QLabel *FZoomShown = nullptr;
};
