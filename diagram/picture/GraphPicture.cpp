/*
 * Holds one picture in its own stored form (BMP, JPEG, icon or metafile bytes) together with the
 * decoded image or metafile, and frames it for the diagram stream. Every load path ends in Set,
 * which replaces all four fields together and reports one change: files go through their
 * extension, SafeFile::Read and LoadFromData, while stream payloads go through DecodeStreamData,
 * optionally shared through TDecodedPictures. StreamData writes the same framing that
 * DecodeStreamData reads. Draw either paints straight onto the painter or, given a
 * TRenderedPictures store and a raster device, renders the picture once at its device-pixel size
 * and places those pixels on later frames.
 */
#include "GraphPicture.h"

#include "BitmapCodec.h"
#include "DecodedPictures.h"
#include "GraphStream.h"
#include "JpegCodec.h"
#include "MetafileImage.h"
#include "PictureLimits.h"
#include "RenderedPictures.h"
#include "SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QPaintEngine>
#include <QPainter>
#include <QtEndian>
#include <cmath>

namespace {

// Indexed by Format, so the order must follow None, Bitmap, Jpeg, Icon, Metafile; None gives the
// empty name.
const char *const ClassNames[] = {"", "TBitmap", "TJPEGImage", "TIcon", "TMetafile"};

// Only the first two header words are checked before decoding; bytes with any other header give a
// null image without reaching the decoder.
QImage DecodeIcon(const QByteArray &bytes)
{
    // An icon file: reserved 0, type 1, then its directory.
    if (bytes.size() < 6 || qFromLittleEndian<quint16>(bytes.constData()) != 0 ||
        qFromLittleEndian<quint16>(bytes.constData() + 2) != 1)
        return QImage();
    return PictureLimits::ReadImage(bytes, "ICO");
}

// The stream's length prefix: the value cast to qint32, written as four little-endian bytes.
QByteArray Int32Bytes(qint64 value)
{
    char bytes[4];
    qToLittleEndian(qint32(value), bytes);
    return QByteArray(bytes, 4);
}

} // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

bool TPicture::Empty() const
{
    // A metafile counts as empty only by its declared size, so one whose records never render
    // still reports non-empty.
    return FMetafile ? FMetafile->Size().isEmpty() : FImage.isNull();
}

int TPicture::Width() const
{
    return FMetafile ? FMetafile->Size().width() : FImage.width();
}

int TPicture::Height() const
{
    return FMetafile ? FMetafile->Size().height() : FImage.height();
}

QString TPicture::GraphicClassName() const
{
    return QString::fromLatin1(ClassNames[FFormat]);
}

QImage TPicture::Image() const
{
    if (!FMetafile)
        return FImage;
    // A metafile that claims a huge frame is rendered smaller.
    QSize size = FMetafile->Size();
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels > PictureLimits::MaxPixels)
        size = size.scaled(QSize(6000, 6000), Qt::KeepAspectRatio);
    if (size.isEmpty())
        return QImage();
    // The image has no alpha channel, so whatever the metafile does not paint stays white.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    FMetafile->Draw(painter, QRectF(QPointF(0, 0), size));
    return image;
}

// The single place where format, bytes, image and metafile change, always together, followed by
// exactly one change report.
void TPicture::Set(Format format, const QByteArray &data, const QImage &image,
                   std::shared_ptr<const TMetafileImage> metafile)
{
    FFormat = format;
    FData = data;
    FImage = image;
    FMetafile = std::move(metafile);
    Changed();
}

void TPicture::LoadFromData(Format format, const QByteArray &bytes)
{
    // Every failing case throws before Set, so invalid bytes leave the holder's previous picture
    // and raise no change.
    switch (format) {
    case None:
        Clear();
        return;
    case Bitmap: {
        const QImage image = BitmapCodec::Decode(bytes);
        if (image.isNull())
            throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
        Set(Bitmap, bytes, image, nullptr);
        return;
    }
    case Jpeg: {
        const QImage image = JpegCodec::Decode(bytes);
        if (image.isNull())
            throw EInvalidGraphic(QStringLiteral("JPEG image is not valid"));
        Set(Jpeg, bytes, image, nullptr);
        return;
    }
    case Icon: {
        const QImage image = DecodeIcon(bytes);
        if (image.isNull())
            throw EInvalidGraphic(QStringLiteral("Icon image is not valid"));
        Set(Icon, bytes, image, nullptr);
        return;
    }
    // A metafile is accepted on its header alone; its records are examined only when it is first
    // drawn.
    case Metafile: {
        auto metafile = TMetafileImage::FromBytes(bytes);
        if (!metafile)
            throw EInvalidGraphic(QStringLiteral("Metafile is not valid"));
        Set(Metafile, bytes, QImage(), std::move(metafile));
        return;
    }
    }
}

void TPicture::LoadFromFile(const QString &fileName)
{
    // The form is chosen by extension only, lowercased so ".BMP" also works; a ".jpg" file holding
    // other data fails in the JPEG decoder.
    const QString extension = QFileInfo(fileName).suffix().toLower();
    Format format = None;
    if (extension == u"bmp")
        format = Bitmap;
    else if (extension == u"jpg" || extension == u"jpeg")
        format = Jpeg;
    else if (extension == u"ico")
        format = Icon;
    else if (extension == u"emf" || extension == u"wmf")
        format = Metafile;
    else
        throw EInvalidGraphic(
            QStringLiteral("Unknown picture file extension (.%1)").arg(extension));
    // Read problems, including a file over SafeFile::PictureLimit, become EInvalidGraphic with the
    // reader's explanation.
    QString problem;
    const std::optional<QByteArray> bytes =
        SafeFile::Read(fileName, SafeFile::PictureLimit, &problem);
    if (!bytes)
        throw EInvalidGraphic(SafeFile::CannotRead(fileName, problem));
    LoadFromData(format, *bytes);
}

void TPicture::SetImage(const QImage &image)
{
    if (image.isNull()) {
        Clear();
        return;
    }
    // Alpha is dropped and the pixels are stored as 24-bit BMP bytes, so the picture streams out
    // as a TBitmap.
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    Set(Bitmap, BitmapCodec::Encode24(pixels), pixels, nullptr);
}

void TPicture::Clear()
{
    // Clearing an already empty holder returns early so that no change is reported.
    if (FFormat == None && FData.isEmpty())
        return;
    Set(None, QByteArray(), QImage(), nullptr);
}

void TPicture::Assign(const TPicture &source)
{
    // Without this guard, assigning a picture to itself would report a change.
    if (&source == this)
        return;
    // The metafile pointer is shared rather than decoded again, so both holders draw through one
    // TMetafileImage and its converted renderer.
    Set(source.FFormat, source.FData, source.FImage, source.FMetafile);
}

// Layout: one length byte, the class name, then the form. A 1000-byte bitmap, for example, becomes
// 1 + 7 + 4 + 1000 = 1012 bytes: 7, "TBitmap", the length 1000, then the BMP bytes.
QByteArray TPicture::StreamData() const
{
    if (FFormat == None)
        return QByteArray();
    const QByteArray name(ClassNames[FFormat]);
    QByteArray out;
    out.append(char(name.size()));
    out.append(name);
    switch (FFormat) {
    case Bitmap:
    case Jpeg:
        out.append(Int32Bytes(FData.size()));
        out.append(FData);
        break;
    // Icons carry no length; DecodeStreamData takes every byte left in the payload.
    case Icon:
        out.append(FData);
        break;
    // The metafile's length counts its own four bytes, which DecodeStreamData subtracts again.
    case Metafile:
        out.append(Int32Bytes(FData.size() + 4));
        out.append(FData);
        break;
    case None:
        break;
    }
    return out;
}

// Identical payloads decoded earlier are shared through Assign. A payload whose decoding throws is
// never stored in the decoded pictures.
void TPicture::LoadStreamData(const QByteArray &payload, TDecodedPictures *decoded)
{
    if (!decoded)
        return DecodeStreamData(payload);
    if (const TPicture *same = decoded->Find(payload))
        return Assign(*same);
    DecodeStreamData(payload);
    decoded->Keep(payload, *this);
}

void TPicture::DecodeStreamData(const QByteArray &payload)
{
    TValueReader reader(payload);
    const QByteArray name = reader.ReadShortString();
    if (name.size() > 63)
        throw EStreamError(QStringLiteral("Stream read error"));
    // The bytes are kept as they are even when they cannot be decoded, so
    // that saving gives the file back unchanged.
    if (name == "TBitmap") {
        // An empty bitmap is accepted; undecodable bytes that do start with "BM" are kept with a
        // null image.
        const QByteArray bmp = reader.ReadBytes(uint32_t(reader.ReadInt32()));
        if (!bmp.isEmpty() && !bmp.startsWith("BM"))
            throw EStreamError(QStringLiteral("Bitmap image is not valid"));
        Set(Bitmap, bmp, BitmapCodec::Decode(bmp), nullptr);
    } else if (name == "TJPEGImage") {
        const QByteArray jpeg = reader.ReadBytes(uint32_t(reader.ReadInt32()));
        Set(Jpeg, jpeg, JpegCodec::Decode(jpeg), nullptr);
    } else if (name == "TIcon") {
        const QByteArray icon = reader.ReadBytes(reader.Remaining());
        Set(Icon, icon, DecodeIcon(icon), nullptr);
    } else if (name == "TMetafile") {
        const qint64 size = reader.ReadInt32();
        // A length of 4 or less gives no bytes. FromBytes then yields no metafile, and the holder
        // keeps the Metafile format with nothing to draw.
        const QByteArray bytes = size > 4 ? reader.ReadBytes(size - 4) : QByteArray();
        Set(Metafile, bytes, QImage(), TMetafileImage::FromBytes(bytes));
    } else {
        // An unrecognised class name clears the holder instead of throwing.
        Clear();
    }
}

namespace {

// The whole device pixels a rectangle covers under a plain scale and move,
// rounded as the raster engine rounds a rectangle's edges; false for other
// devices and transforms.
bool DevicePixels(const QPainter &painter, const QRect &rect, QRect &pixels)
{
    // Only the raster engine under a positive scale and translation qualifies; rotation, shear or
    // mirroring fall back to direct drawing.
    const QPaintEngine *engine = painter.paintEngine();
    const QTransform &transform = painter.transform();
    if (!engine || engine->type() != QPaintEngine::Raster ||
        transform.type() > QTransform::TxScale || transform.m11() <= 0 || transform.m22() <= 0)
        return false;
    const QRectF device = transform.mapRect(QRectF(rect));
    // Edges are rounded and right and bottom made inclusive. For example, rect (10,10) 20x20 at
    // scale 1.5 maps to 15..45, giving QRect from (15,15) to (44,44), which is 30 pixels wide.
    pixels =
        QRect(QPoint(int(std::lround(device.left())), int(std::lround(device.top()))),
              QPoint(int(std::lround(device.right())) - 1, int(std::lround(device.bottom())) - 1));
    // A picture larger than the screen is not worth keeping.
    return !pixels.isEmpty() && qint64(pixels.width()) * pixels.height() <= 4096 * 4096;
}

} // namespace

void TPicture::Draw(QPainter &painter, const QRect &rect, TRenderedPictures *rendered) const
{
    // Also covers a metafile holder without a metafile, such as one read from a truncated stream.
    if (rect.isEmpty() || (!FMetafile && FImage.isNull()))
        return;
    QRect pixels;
    // Without a store, or when DevicePixels refuses, the picture is drawn through the painter's
    // own transform on every call.
    if (!rendered || !DevicePixels(painter, rect, pixels)) {
        if (FMetafile)
            FMetafile->Draw(painter, QRectF(rect));
        else
            painter.drawImage(rect, FImage);
        return;
    }
    // A metafile is named by its address and a bitmap by its image cache key. The weak pointer to
    // the metafile, empty for a bitmap, travels with that name to Find and Insert. Because Assign
    // shares the metafile, copies of a picture find the same rendered pixels.
    const std::weak_ptr<const void> keeper = FMetafile;
    const quint64 identity = FMetafile ? quint64(quintptr(FMetafile.get())) : FImage.cacheKey();
    const QImage *image = rendered->Find(identity, pixels.size(), keeper);
    if (!image) {
        QImage pixelsOf;
        if (FMetafile) {
            pixelsOf = FMetafile->Render(pixels.size());
        } else {
            // Stretched as the painter stretches it, from the corner; kept
            // premultiplied, which the raster engine places fastest.
            pixelsOf = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
            pixelsOf.fill(Qt::transparent);
            QPainter stretch(&pixelsOf);
            // Source mode writes the stretched pixels as they are, without blending them onto the
            // transparent fill.
            stretch.setCompositionMode(QPainter::CompositionMode_Source);
            stretch.drawImage(QRect(QPoint(0, 0), pixels.size()), FImage);
        }
        image = &rendered->Insert(identity, pixels.size(), std::move(pixelsOf), keeper);
    }
    const QTransform transform = painter.transform();
    // The identity transform places the pre-rendered pixels one-to-one at their device position;
    // the caller's transform is restored afterwards.
    painter.setTransform(QTransform());
    painter.drawImage(pixels.topLeft(), *image);
    painter.setTransform(transform);
}
