#include "PreviewPage.h"

#include "ReportPreview.h"

#include <QVBoxLayout>

TPreviewPage::TPreviewPage(std::function<void(int page)> render, QWidget *parent)
    : QWidget(parent), FRender(std::move(render))
{
    setObjectName(QStringLiteral("TabSheet4"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

TReportPreview *TPreviewPage::Preview()
{
    if (!FPreview) {
        FPreview = new TReportPreview;
        connect(FPreview, &QTabWidget::currentChanged, this,
                [this](int index) { FRender(index + 1); });
        layout()->addWidget(FPreview);
    }
    return FPreview;
}
