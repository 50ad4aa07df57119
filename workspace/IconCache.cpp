/*
 * Stores rendered SVG pictures as raw premultiplied ARGB pixels, one file for each SVG path and
 * size. Each entry starts with a header holding a magic number, the SVG file's length and time of
 * change, and the width and height. Read accepts the pixels only when every header field matches
 * the file as it is now. Write writes through QSaveFile, so an entry is replaced whole or not at
 * all. A cache made with no folder reads and writes nothing.
 */
#include "IconCache.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <filesystem>

namespace {

constexpr quint32 Magic = 0x56494331; // "VIC1"

// What identifies the SVG file as it is now: its length and time of change.
struct TStamp {
    // -1 marks a file whose stamp could not be read. Write keeps nothing for such a file, and Read
    // never matches it, because every written entry has a length of zero or more.
    qint64 Length = -1;
    qint64 Changed = -1;
    bool operator==(const TStamp &) const = default;
};

// Read without local time: the first conversion to it reads the time zone.
TStamp StampOf(const QString &file)
{
    // encodeName gives the file name in the bytes the system uses for it.
    const std::filesystem::path path(QFile::encodeName(file).toStdString());
    std::error_code error;
    const auto length = std::filesystem::file_size(path, error);
    if (error)
        return {};
    const auto changed = std::filesystem::last_write_time(path, error);
    if (error)
        return {};
    // The count is in ticks of the file clock. It is only ever compared for equality, so its unit
    // does not matter.
    return {qint64(length), qint64(changed.time_since_epoch().count())};
}

} // namespace

TIconCache::TIconCache(const QString &folder) : FFolder(folder) {}

TIconCache TIconCache::ForUser()
{
    // When no cache location is known, this returns the empty cache, which keeps nothing.
    const QString root = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return root.isEmpty() ? TIconCache() : TIconCache(root + QStringLiteral("/varneth/icons"));
}

QString TIconCache::EntryOf(const QString &svgFile, const QSize &size) const
{
    // The entry name is the first 20 hex digits of the SHA-1 of the absolute path, followed by the
    // size, as in ...-24x24.pixels. The same file at two sizes makes two entries.
    const QByteArray path = QFileInfo(svgFile).absoluteFilePath().toUtf8();
    const QByteArray name = QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex();
    return FFolder + u'/' + QString::fromLatin1(name.left(20)) +
           QStringLiteral("-%1x%2.pixels").arg(size.width()).arg(size.height());
}

QImage TIconCache::Read(const QString &svgFile, const QSize &size) const
{
    if (FFolder.isEmpty() || size.isEmpty())
        return {};
    QFile file(EntryOf(svgFile, size));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QDataStream in(&file);
    quint32 magic = 0;
    TStamp stamp;
    qint32 width = 0, height = 0;
    in >> magic >> stamp.Length >> stamp.Changed >> width >> height;
    // A stream that runs short, or any header field that does not match, sends the caller back to
    // drawing the SVG.
    if (in.status() != QDataStream::Ok || magic != Magic || width != size.width() ||
        height != size.height() || !(stamp == StampOf(svgFile)))
        return {};
    // The byte count is the one Write wrote for the same size and format.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const auto bytes = int(image.sizeInBytes());
    // A short file gives a null image rather than a half-filled picture.
    if (in.readRawData(reinterpret_cast<char *>(image.bits()), bytes) != bytes)
        return {};
    return image;
}

void TIconCache::Write(const QString &svgFile, const QSize &size, const QImage &image) const
{
    const TStamp stamp = StampOf(svgFile);
    // Nothing is kept without a folder, for an image whose size differs from the one named, for an
    // SVG that cannot be stamped, or when the folder cannot be made.
    if (FFolder.isEmpty() || image.size() != size || stamp.Length < 0 || !QDir().mkpath(FFolder))
        return;
    // Converted so that the bytes match the format Read puts them back into.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QSaveFile file(EntryOf(svgFile, size));
    if (!file.open(QIODevice::WriteOnly))
        return;
    QDataStream out(&file);
    out << Magic << stamp.Length << stamp.Changed << qint32(size.width()) << qint32(size.height());
    out.writeRawData(reinterpret_cast<const char *>(pixels.constBits()), int(pixels.sizeInBytes()));
    // commit replaces the entry in one step. If writing failed, it leaves any old entry as it was.
    file.commit();
}
