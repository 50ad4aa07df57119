/*
 * Exports the control's diagram to PNG, SVG, PDF or a metafile, picking the format from the file
 * name's extension. Every format draws the area MetafileFrame reports, either through DrawDiagram
 * or from the control's metafile. PNG, SVG and PDF are built in memory and written in one go, and
 * a failed write throws EStreamError.
 */
#include "GraphExport.h"

#include "GraphControl.h"
#include "GraphErrors.h"
#include "GraphFont.h"
#include "MetafileCanvas.h"
#include "PngEncoder.h"
#include "SafeFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <future>

namespace GraphExport {

namespace {

constexpr int BandRows = 256;
// Drawings are laid out at a fixed 96 dpi.
constexpr int PixelsPerInch = 96;

void Write(const QString &fileName, const QByteArray &bytes)
{
    QString problem;
    // The problem SafeFile reports goes into the thrown message.
    if (!SafeFile::Write(fileName, bytes, &problem))
        throw EStreamError(SafeFile::CannotWrite(fileName, problem));
}

QSize FrameSize(const TRect &frame)
{
    // Never zero, so an empty diagram still yields a 1 x 1 output.
    return QSize(std::max(frame.Width(), 1), std::max(frame.Height(), 1));
}

} // namespace

void SavePng(TGraphControl &graph, int zoom, const QString &fileName)
{
    const TRect frame = graph.MetafileFrame();
    // Zoom is a percentage of at least 1: zoom 150 on a frame 400 wide gives 600 pixels.
    const double scale = std::max(zoom, 1) / 100.0;
    const int width = std::max(int(std::lround(frame.Width() * scale)), 1);
    const int height = std::max(int(std::lround(frame.Height() * scale)), 1);
    TPngEncoder encoder(width, height);
    // Two bands: one is drawn while the other is compressed, which costs
    // about as much as the drawing.
    QImage bands[2];
    std::future<void> encoding;
    for (int top = 0, k = 0; top < height; top += BandRows, ++k) {
        QImage &band = bands[k % 2];
        // Each buffer is allocated once and then refilled with white, since it still holds an
        // older band's pixels.
        if (band.isNull())
            band = QImage(width, std::min(BandRows, height), QImage::Format_RGB32);
        band.fill(Qt::white);
        {
            QPainter canvas(&band);
            canvas.setRenderHint(QPainter::Antialiasing);
            canvas.setRenderHint(QPainter::TextAntialiasing);
            canvas.setClipRect(band.rect());
            // Shifts the band's top to row 0 before scaling, so the band holds output rows top to
            // top + 255.
            canvas.translate(0, -top);
            canvas.scale(scale, scale);
            graph.DrawDiagram(canvas, frame);
        }
        // Waits for the previous band's encoding before handing over this one, so rows reach the
        // encoder in order. The buffer drawn next was encoded two bands ago and is free by then.
        // get also rethrows any error from the encoder.
        if (encoding.valid())
            encoding.get();
        // The last band may be partly used: for a height of 600, bands start at 0, 256 and 512,
        // and the last passes 88 rows.
        const int rows = std::min(band.height(), height - top);
        encoding = std::async(std::launch::async,
                              [&encoder, &band, rows] { encoder.AddRows(band, rows); });
    }
    encoding.get();
    const QByteArray png = encoder.Finish();
    Write(fileName, png);
}

void SaveSvg(TGraphControl &graph, const QString &fileName)
{
    const TRect frame = graph.MetafileFrame();
    const QSize size = FrameSize(frame);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        // A view box the size of the frame keeps one SVG unit per drawing pixel.
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setResolution(PixelsPerInch);
        QPainter canvas(&svg);
        graph.DrawDiagram(canvas, frame);
    }
    Write(fileName, bytes);
}

MetafileRecord::TRecording WithPdfFace(const MetafileRecord::TRecording &drawing)
{
    MetafileRecord::TRecording copy = drawing;
    for (MetafileRecord::TOp &op : copy.Ops) {
        if (op.Kind != MetafileRecord::TOpKind::Text)
            continue;
        // Text counts as Latin when every character is below U+0100. Any other character, or a
        // Song face, switches the op to the PDF face, so text holding Ω always switches.
        const bool latin = std::all_of(op.Text.begin(), op.Text.end(),
                                       [](QChar c) { return c.unicode() < 0x100; });
        if (TFont::IsSongFace(op.Font.Face) || !latin)
            op.Font.Face = TFont::PdfFace();
    }
    return copy;
}

void SavePdf(TGraphControl &graph, const QString &fileName)
{
    // Played from the drawing's metafile with the PDF face, so that its text
    // reads back from the PDF as typed.
    const std::unique_ptr<TMetafile> metafile = graph.GetAsMetafile();
    const QSize size(std::max(metafile->Width(), 1), std::max(metafile->Height(), 1));
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("Varneth电气线路设计系统"));
        pdf.setTitle(QFileInfo(fileName).completeBaseName());
        // At 96 dpi one painter unit on the page is one drawing pixel.
        pdf.setResolution(PixelsPerInch);
        // One page the size of the drawing, without margins.
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(size) * 72.0 / PixelsPerInch,
                                                QPageSize::Point, QString(), QPageSize::ExactMatch),
                                      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter canvas(&pdf);
        // Only the copy is changed; the metafile keeps its own faces.
        WithPdfFace(metafile->Recording()).Play(canvas, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    Write(fileName, bytes);
}

bool IsExportType(const QString &extension)
{
    static const QStringList types = {QStringLiteral("emf"), QStringLiteral("wmf"),
                                      QStringLiteral("svg"), QStringLiteral("png"),
                                      QStringLiteral("pdf")};
    // Compared in lower case, so PNG and png both match; the extension is expected without the
    // dot.
    return types.contains(extension.toLower());
}

void Save(TGraphControl &graph, const QString &fileName, int zoom)
{
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (extension == u"emf" || extension == u"wmf")
        graph.SaveAsMetafile(fileName);
    else if (extension == u"svg")
        SaveSvg(graph, fileName);
    else if (extension == u"png")
        SavePng(graph, zoom, fileName);
    else if (extension == u"pdf")
        SavePdf(graph, fileName);
    else
        throw EStreamError(
            QStringLiteral("不能导出为“.%1”文件：可以导出 EMF、WMF、SVG、PNG 和 PDF。")
                .arg(extension));
}

} // namespace GraphExport
