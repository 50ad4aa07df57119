/*
 * A Qt paint device that records painting into a TRecording through its own paint engine, then
 * writes that recording out as enhanced or placeable metafile bytes, saves it to a file, or plays
 * it into another painter. The engine is given FRecording when constructed, before the constructor
 * body sets its size and units. Metrics describe a 96-dpi, 24-bit device of the recording's pixel
 * size.
 */
#include "MetafileCanvas.h"

#include "GraphErrors.h"
#include "MetafilePaintEngine.h"
#include "MetafileWriter.h"
#include "SafeFile.h"

namespace {

constexpr int PixelsPerInch = 96;

} // namespace

TMetafile::TMetafile(int width, int height, int unitsPerPixel)
    : FEngine(std::make_unique<TMetafilePaintEngine>(FRecording))
{
    FRecording.Width = std::max(0, width);
    FRecording.Height = std::max(0, height);
    FRecording.UnitsPerPixel = std::max(1, unitsPerPixel);
}

TMetafile::~TMetafile() = default;

QPaintEngine *TMetafile::paintEngine() const
{
    return FEngine.get();
}

int TMetafile::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return Width();
    case PdmHeight:
        return Height();
    case PdmWidthMM:
        // Millimetres at 96 dpi: 960 pixels give 254.
        return Width() * 254 / (PixelsPerInch * 10);
    case PdmHeightMM:
        return Height() * 254 / (PixelsPerInch * 10);
    case PdmNumColors:
        return 1 << 24;
    case PdmDepth:
        return 24;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return PixelsPerInch;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return 0;
}

QByteArray TMetafile::EmfBytes() const
{
    return WriteEnhancedMetafile(FRecording);
}

QByteArray TMetafile::WmfBytes() const
{
    return WritePlaceableMetafile(FRecording);
}

void TMetafile::SaveToFile(const QString &fileName) const
{
    // Only a ".wmf" ending, in any case, picks the placeable format; every other name gets an
    // enhanced metafile.
    const QByteArray bytes =
        fileName.endsWith(QLatin1String(".wmf"), Qt::CaseInsensitive) ? WmfBytes() : EmfBytes();
    QString problem;
    // A write failure becomes an EStreamError naming the file and the problem SafeFile reported.
    if (!SafeFile::Write(fileName, bytes, &problem))
        throw EStreamError(SafeFile::CannotWrite(fileName, problem));
}

void TMetafile::Draw(QPainter &painter, const QRectF &target) const
{
    FRecording.Play(painter, target);
}
