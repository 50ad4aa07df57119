/*
 * Builds the output-preview page lazily: the first Preview call makes the report preview, a row of
 * zoom buttons above it, and the connections between them. Tab changes call the render callback
 * with a page number. Every zoom change refreshes the percentage label and button states through
 * ShowZoom.
 */
#include "PreviewPage.h"

#include "ReportPreview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

TPreviewPage::TPreviewPage(std::function<void(int page)> render, QWidget *parent)
    : QWidget(parent), FRender(std::move(render))
{
    setObjectName(QStringLiteral("TabSheet4"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

TReportPreview *TPreviewPage::Preview()
{
    if (!FPreview) {
        FPreview = new TReportPreview;
        // MakeTools must come after the preview exists, because the buttons connect to FPreview.
        // It must also come before addWidget, so the tool row sits above the tabs.
        MakeTools();
        connect(FPreview, &QTabWidget::currentChanged, this,
                [this](int index) { FRender(index + 1); });
        connect(FPreview, &TReportPreview::ZoomChanged, this, [this] { ShowZoom(); });
        layout()->addWidget(FPreview);
        // Shows the starting zoom before any ZoomChanged arrives.
        ShowZoom();
    }
    return FPreview;
}

void TPreviewPage::MakeTools()
{
    auto *tools = new QWidget;
    tools->setObjectName(QStringLiteral("PreviewTools"));
    auto *row = new QHBoxLayout(tools);
    row->setContentsMargins(4, 2, 4, 2);
    const auto button = [&](QToolButton *&field, const char *name, const QString &caption,
                            const QString &tip, void (TReportPreview::*zoom)()) {
        field = new QToolButton;
        field->setObjectName(QLatin1String(name));
        field->setText(caption);
        field->setToolTip(tip);
        field->setAutoRaise(true);
        // Each button calls the given TReportPreview member on FPreview directly.
        connect(field, &QToolButton::clicked, FPreview, zoom);
        row->addWidget(field);
    };
    button(FFitWidth, "btnFitWidth", QStringLiteral("适合宽度"),
           QStringLiteral("页面宽度与窗口相同"), &TReportPreview::FitWidth);
    button(FFitPage, "btnFitPage", QStringLiteral("适合页面"), QStringLiteral("整页显示在窗口内"),
           &TReportPreview::FitPage);
    button(FZoomIn, "btnZoomIn", QStringLiteral("放大"), QStringLiteral("放大 (Ctrl++)"),
           &TReportPreview::ZoomIn);
    button(FZoomOut, "btnZoomOut", QStringLiteral("缩小"), QStringLiteral("缩小 (Ctrl+-)"),
           &TReportPreview::ZoomOut);
    FFitWidth->setCheckable(true);
    FFitPage->setCheckable(true);
    FZoomShown = new QLabel;
    FZoomShown->setObjectName(QStringLiteral("lblZoom"));
    FZoomShown->setToolTip(QStringLiteral("显示比例（按住 Ctrl 转动滚轮也可缩放）"));
    // Wide enough for "400%", so that the row does not shift while zooming.
    FZoomShown->setMinimumWidth(
        FZoomShown->fontMetrics().horizontalAdvance(QStringLiteral("400%")));
    FZoomShown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(FZoomShown);
    row->addStretch();
    layout()->addWidget(tools);
}

void TPreviewPage::ShowZoom()
{
    FZoomShown->setText(QStringLiteral("%1%").arg(FPreview->ZoomPercent()));
    // The checkable fit buttons mirror the fit mode, so zooming by hand leaves both unchecked.
    FFitWidth->setChecked(FPreview->Fit() == TReportPreview::TFit::Width);
    FFitPage->setChecked(FPreview->Fit() == TReportPreview::TFit::Page);
    // 放大 is disabled once ZoomPercent reaches MaxZoom, and 缩小 once it reaches MinZoom.
    FZoomIn->setEnabled(FPreview->ZoomPercent() < TReportPreview::MaxZoom);
    FZoomOut->setEnabled(FPreview->ZoomPercent() > TReportPreview::MinZoom);
}
