#pragma once

#include <QWidget>
#include <functional>

class TReportPreview;

// The page "输出预览": the report's pages in tabs of their own, made the
// first time the page is shown.
class TPreviewPage : public QWidget {
public:
    // render draws report page n (1 to 3) into the preview when its tab is chosen.
    explicit TPreviewPage(std::function<void(int page)> render, QWidget *parent = nullptr);

    TReportPreview *Preview();
    bool Made() const { return FPreview != nullptr; }

private:
    std::function<void(int page)> FRender;
    TReportPreview *FPreview = nullptr;
};
