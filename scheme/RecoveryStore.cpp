/*
 * Keeps one binary record per project in a folder, named by a hash of the project's absolute path,
 * so that a later Save for the same project replaces its earlier record and Remove can find it
 * again from the path alone. Save writes a magic tag, a format version and the project's fields in
 * one QDataStream layout. List reads that layout back in the same order, skips any file whose tag,
 * version or stream state does not match, and sorts the rest newest first. RemoveRecord deletes
 * only files lying directly in the folder with the record extension, so a path taken from List can
 * be handed back.
 */
#include "RecoveryStore.h"

#include "SafeFile.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <stdexcept>

namespace {

// The first bytes of every record; List skips any file that does not start with them.
const QByteArray Magic("VRNR");
// Written right after the magic; List skips a record with any other version rather than misread
// its fields.
constexpr quint32 Version = 1;
const QString Extension = QStringLiteral(".recovery");

} // namespace

TRecoveryStore::TRecoveryStore(QString folder) : FFolder(std::move(folder)) {}

QString TRecoveryStore::DefaultFolder()
{
    // Beside the user's projects of an installed program, whatever folder
    // the program's data comes from.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/varneth/recovery");
}

QString TRecoveryStore::FileOf(const QString &projectPath) const
{
    // Using the absolute path makes "a/b.ini" and "./a/b.ini" map to one record; the hash is taken
    // over its UTF-8 bytes.
    const QByteArray key = QFileInfo(projectPath).absoluteFilePath().toUtf8();
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex();
    // The first 16 hex digits of the SHA-1 (8 bytes of the digest). The record's name depends only
    // on the hash, so a path with any characters gives a plain file name.
    return FFolder + u'/' + QString::fromLatin1(hash.left(16)) + Extension;
}

void TRecoveryStore::Save(const TRecoveredProject &project) const
{
    // Only the user may read what the projects hold.
    if (!QDir().mkpath(FFolder))
        throw std::runtime_error(
            SafeFile::CannotWrite(FFolder, QStringLiteral("无法创建文件夹")).toStdString());
    // Set on every save, also for a folder that already existed.
    QFile::setPermissions(FFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The stream format is fixed here and in List, so what Save writes reads back the same
    // whichever Qt build runs.
    out.setVersion(QDataStream::Qt_6_0);
    out.writeRawData(Magic.constData(), int(Magic.size()));
    // List reads these fields in exactly this order, so the two must change together. The path is
    // stored absolute, the same form FileOf hashes.
    out << Version << QFileInfo(project.ProjectPath).absoluteFilePath() << project.SchemeName
        << project.Time.toMSecsSinceEpoch() << project.Fields << project.Wiring << project.Guard;
    // A link planted under the record's name is replaced, never written through.
    QString problem;
    const QString fileName = FileOf(project.ProjectPath);
    // A stream error is reported like a failed write, and in that case the file is not touched.
    if (out.status() != QDataStream::Ok ||
        !SafeFile::Write(fileName, bytes, &problem, SafeFile::TLinks::Replace))
        throw std::runtime_error(SafeFile::CannotWrite(fileName, problem).toStdString());
}

void TRecoveryStore::Remove(const QString &projectPath) const
{
    RemoveRecord(FileOf(projectPath));
}

void TRecoveryStore::RemoveRecord(const QString &recordFile) const
{
    // Only a record of this folder, whatever a record names.
    const QFileInfo record(recordFile);
    // The record's folder must be this folder itself: with folder "/d/recovery",
    // "/d/recovery/x.recovery" is removed, while "/d/other/x.recovery" and "/d/recovery/x.ini" are
    // left.
    if (record.absolutePath() == QFileInfo(FFolder).absoluteFilePath() &&
        record.fileName().endsWith(Extension))
        QFile::remove(record.absoluteFilePath());
}

std::vector<TRecoveredProject> TRecoveryStore::List() const
{
    std::vector<TRecoveredProject> found;
    const QDir folder(FFolder);
    for (const QFileInfo &info :
         folder.entryInfoList({QLatin1Char('*') + Extension}, QDir::Files)) {
        // Only plain files of the folder: a link or a FIFO under a record's
        // name is no record.
        QString problem;
        // Links are skipped without being opened; SafeFile::Read caps the size at RecoveryLimit,
        // and a file it cannot read is skipped, its problem text dropped.
        const std::optional<QByteArray> bytes =
            info.isSymLink()
                ? std::nullopt
                : SafeFile::Read(info.absoluteFilePath(), SafeFile::RecoveryLimit, &problem);
        if (!bytes)
            continue;
        QDataStream in(*bytes);
        in.setVersion(QDataStream::Qt_6_0);
        QByteArray magic(Magic.size(), '\0');
        quint32 version = 0;
        qint64 time = 0;
        TRecoveredProject project;
        // A file shorter than the tag, or starting with other bytes, is no record.
        if (in.readRawData(magic.data(), int(magic.size())) != Magic.size() || magic != Magic)
            continue;
        in >> version;
        if (version != Version)
            continue;
        in >> project.ProjectPath >> project.SchemeName >> time >> project.Fields >>
            project.Wiring >> project.Guard;
        if (in.status() != QDataStream::Ok)
            continue; // cut short: not a recovery to offer
        project.Time = QDateTime::fromMSecsSinceEpoch(time);
        // FileName is where the record was found, so that RemoveRecord can take it back; it is not
        // stored inside the file.
        project.FileName = info.absoluteFilePath();
        found.push_back(std::move(project));
    }
    // Newest first by the saved time; records with equal times come in no set order, as std::sort
    // is not stable.
    std::sort(
        found.begin(), found.end(),
        [](const TRecoveredProject &a, const TRecoveredProject &b) { return a.Time > b.Time; });
    return found;
}
