/*
 * Turns a TReport into output: printed pages, a PDF, or one page as PNG, EMF, WMF or SVG, and
 * gives the preview's page size and page count. Each path sets up a painter whose transform maps
 * page units to the device. It then calls Layout with a page rectangle and font size, and DrawPage
 * for each page. PageCount and DrawPage rely on a prior Layout. Files are first built in a byte
 * array and written through Save, and every failure is raised as EReportError.
 */
#include "ReportOutput.h"

#include "GraphMath.h"
#include "MetafileCanvas.h"
#include "Report.h"
#include "ReportPreview.h"
#include "SafeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSvgGenerator>
#include <cmath>
#include <functional>

namespace ReportOutput {

namespace {

constexpr int PreviewWidth = 800;

QString Native(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName);
}

// Maps page units onto a device of the given resolution.
void ScaleToDevice(QPainter &painter, double dpi)
{
    // Example: a 600-dpi printer gets scale 2, so a 300-unit inch covers 600 pixels.
    const double scale = dpi / TReport::UnitsPerInch;
    painter.scale(scale, scale);
}

// Every report file is made whole in memory, then written in one go: a
// failure leaves the old file as it was.
void Save(const QString &fileName, const QByteArray &bytes)
{
    QString problem;
    if (!SafeFile::Write(fileName, bytes, &problem))
        throw EReportError(SafeFile::CannotWrite(Native(fileName), problem));
}

// Draws every page onto a paginated device; newPage starts the next page
// and says whether it could.
void DrawAllPages(TReport &report, QPainter &painter, const QRect &pageRect,
                  const std::function<bool()> &newPage)
{
    // Layout runs on this device's painter before the page count is known, because pagination
    // depends on the measured text.
    report.Layout(painter, pageRect, TReport::PrintFontUnits);
    for (int page = 1; page <= report.PageCount(); ++page) {
        // A new page is requested before every page but the first; a refusal ends the output with
        // an error.
        if (page > 1 && !newPage())
            throw EReportError(QStringLiteral("无法开始新的一页，打印已取消。"));
        report.DrawPage(painter, page, TDrawMode::Printer);
    }
}

// The printable page of a paginated device in page units, less the inset.
QRect InsetPage(const QSizeF &pixels, double dpi)
{
    // Example: a printable area of 4800 x 6600 pixels at 600 dpi is 2400 x 3300 units, and with
    // the inset it gives QRect(70, 70, 2260, 3160).
    const int w = int(std::floor(pixels.width() * TReport::UnitsPerInch / dpi));
    const int h = int(std::floor(pixels.height() * TReport::UnitsPerInch / dpi));
    const int inset = TReport::PrintInset;
    return QRect(inset, inset, std::max(w - 2 * inset, 1), std::max(h - 2 * inset, 1));
}

} // namespace

QSize PreviewPage(QPrinter *printer)
{
    // Without a printer to ask, the fallback page; a PDF "printer" is no printer.
    if (!printer || printer->outputFormat() != QPrinter::NativeFormat ||
        QPrinterInfo::availablePrinters().isEmpty())
        return TReport::FallbackPage;
    const QRectF pixels = printer->pageRect(QPrinter::DevicePixel);
    const double dpi = printer->resolution();
    if (pixels.width() < 1 || pixels.height() < 1 || dpi <= 0)
        return TReport::FallbackPage;
    // The printable area in page units. Example: 4800 x 6600 pixels at 600 dpi gives 2400 x 3300.
    return QSize(int(std::floor(pixels.width() * TReport::UnitsPerInch / dpi)),
                 int(std::floor(pixels.height() * TReport::UnitsPerInch / dpi)));
}

QSize PreviewImageSize(const QSize &page)
{
    // The height-to-width ratio is rounded to hundredths, half to even. Example: the fallback page
    // 2330 x 3358 gives 144, so the image is 800 x 1152.
    const int hundredths =
        GraphMath::RoundHalfEven(100.0 * page.height() / std::max(page.width(), 1));
    return QSize(PreviewWidth, PreviewWidth * hundredths / 100);
}

QImage RenderPreviewPage(TReport &report, const QSize &page, int n)
{
    return TReportPreview::RenderPage(report, page, n, PreviewImageSize(page));
}

int PreviewPageCount(TReport &report, const QSize &page)
{
    // The 1 x 1 image only gives the painter a raster device; scaled as a PreviewImageSize image
    // would be, Layout paginates with the preview's font.
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter painter(&probe);
    const QSize size = PreviewImageSize(page);
    painter.scale(double(size.width()) / page.width(), double(size.height()) / page.height());
    report.Layout(painter, QRect(QPoint(0, 0), page), TReport::PreviewFontUnits);
    return report.PageCount();
}

void Print(TReport &report, QPrinter &printer)
{
    printer.setDocName(report.Title());
    QPainter painter;
    if (!painter.begin(&printer))
        throw EReportError(QStringLiteral("打印机无法开始打印：%1").arg(printer.printerName()));
    try {
        // The scale is set before Layout so that text is measured through the device's transform.
        ScaleToDevice(painter, printer.resolution());
        const QRect page =
            InsetPage(printer.pageRect(QPrinter::DevicePixel).size(), printer.resolution());
        DrawAllPages(report, painter, page, [&printer] { return printer.newPage(); });
    } catch (...) {
        printer.abort();
        painter.end();
        throw;
    }
    // A failure that shows only when the job ends is still reported.
    if (!painter.end() || printer.printerState() == QPrinter::Error ||
        printer.printerState() == QPrinter::Aborted)
        throw EReportError(QStringLiteral("打印失败：%1").arg(printer.printerName()));
}

void WritePdf(TReport &report, const QString &fileName)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        // At 300 dpi a PDF pixel is one page unit, so no ScaleToDevice is needed.
        pdf.setResolution(TReport::UnitsPerInch);
        // A4 portrait without margins; the inset from InsetPage provides the margin.
        pdf.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        pdf.setTitle(report.Title());
        pdf.setCreator(QStringLiteral("Varneth电气线路设计系统"));
        QPainter painter;
        if (!painter.begin(&pdf))
            throw EReportError(
                SafeFile::CannotWrite(Native(fileName), QStringLiteral("无法生成 PDF")));
        const QRect page = InsetPage(pdf.pageLayout().fullRectPixels(TReport::UnitsPerInch).size(),
                                     TReport::UnitsPerInch);
        try {
            DrawAllPages(report, painter, page, [&pdf] { return pdf.newPage(); });
        } catch (...) {
            painter.end();
            throw;
        }
        // Ending the painter completes the PDF; the block then destroys the writer and buffer
        // before the bytes are saved.
        painter.end();
    }
    Save(fileName, bytes);
}

void WritePage(TReport &report, const QSize &page, int n, const QString &fileName)
{
    // The extension is compared in lower case, so ".PNG" is accepted.
    const QString extension = QFileInfo(fileName).suffix().toLower();
    const QRect pageRect(QPoint(0, 0), page);
    QByteArray bytes;
    if (extension == u"png") {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // PNG pages are the preview rendering, 800 pixels wide.
        if (!RenderPreviewPage(report, page, n).save(&buffer, "PNG"))
            throw EReportError(
                SafeFile::CannotWrite(Native(fileName), QStringLiteral("无法生成 PNG")));
    } else if (extension == u"emf" || extension == u"wmf") {
        TMetafile metafile(page.width(), page.height());
        {
            QPainter painter(metafile.Device());
            // The metafile is sized in page units, so the painter gets no scale, and the preview's
            // font size is used.
            report.Layout(painter, pageRect, TReport::PreviewFontUnits);
            // Printer mode plays the drawing as its vector picture.
            report.DrawPage(painter, n, TDrawMode::Printer);
        }
        bytes = extension == u"wmf" ? metafile.WmfBytes() : metafile.EmfBytes();
    } else if (extension == u"svg") {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(page);
        // The view box is in page units at 300 dpi, matching the layout.
        svg.setViewBox(pageRect);
        svg.setResolution(TReport::UnitsPerInch);
        // This painter is destroyed at the end of the branch, before the generator and buffer, so
        // the SVG is complete when Save runs.
        QPainter painter(&svg);
        report.Layout(painter, pageRect, TReport::PreviewFontUnits);
        report.DrawPage(painter, n, TDrawMode::Printer);
    } else {
        // An unrecognised extension throws before any file is touched.
        throw EReportError(QStringLiteral("Unknown report file extension (.%1)").arg(extension));
    }
    Save(fileName, bytes);
}

} // namespace ReportOutput
