/*
 * Holds the open scheme's settings, its lock against a second program, and size-and-time stamps of
 * its two drawings, which sit beside the settings file with the extensions .wir and .gua. Choose
 * takes a settings file and its lock and stamps the drawings. ChangedOnDisk later compares the
 * files against those stamps and against the settings' own record. SaveFiles writes all three
 * files and then stamps them again, and Forget drops all of it.
 */
#include "DesignProject.h"

#include "SafeFile.h"
#include "SchemeFiles.h"

#include <QFileInfo>
#include <QSysInfo>

namespace {

QString DrawingOf(const QString &settingsFile, const char *extension)
{
    return TSchemeFiles::ChangeFileExt(settingsFile, QLatin1String(extension));
}

// Size and change time in milliseconds; (-1, -1) for a missing file.
std::pair<qint64, qint64> StampOf(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return {-1, -1};
    return {file.size(), file.lastModified().toMSecsSinceEpoch()};
}

} // namespace

QString TDesignProject::SchemeName() const
{
    return QFileInfo(FPath).completeBaseName();
}

QString TDesignProject::LockFileOf(const QString &settingsFile)
{
    // Hidden beside the settings file: it is the program's, not the designer's.
    const QFileInfo file(settingsFile);
    // For example, "/a/x.ini" gives "/a/.x.ini.lock".
    return file.path() + QStringLiteral("/.") + file.fileName() + QStringLiteral(".lock");
}

std::unique_ptr<QLockFile> TDesignProject::TakeLock(const QString &settingsFile, QString *problem)
{
    auto lock = std::make_unique<QLockFile>(LockFileOf(settingsFile));
    // Held as long as the scheme is open, however long: only a lock whose
    // program is gone is stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return lock;
    // Any failure other than a lock held elsewhere returns null and leaves *problem as it was.
    if (lock->error() != QLockFile::LockFailedError)
        return nullptr; // nowhere to put a lock: the scheme opens unlocked
    qint64 pid = 0;
    QString host, application;
    lock->getLockInfo(&pid, &host, &application);
    // A lock with no host, or one taken on this machine, leaves the host phrase out of the
    // message.
    const bool here = host.isEmpty() || host == QSysInfo::machineHostName();
    *problem = QStringLiteral("方案 %1 已在另一个 Varneth 中打开（%2进程 %3）。\n"
                              "同一方案不能同时在两处编辑，请先在那里关闭它。")
                   .arg(settingsFile, here ? QString() : QStringLiteral("计算机 %1 上的").arg(host))
                   .arg(pid);
    return nullptr;
}

std::unique_ptr<QLockFile> TDesignProject::TakeLockFor(const QString &settingsFile,
                                                       QString *problem)
{
    // Absolute paths are compared so that two spellings of the same file match; the held lock is
    // moved out, so the project no longer owns it.
    if (FLock && QFileInfo(FLock->fileName()).absoluteFilePath() ==
                     QFileInfo(LockFileOf(settingsFile)).absoluteFilePath())
        return std::move(FLock);
    return TakeLock(settingsFile, problem);
}

void TDesignProject::Choose(const QString &settingsFile)
{
    QString problem;
    // The reason a lock was refused is dropped here, and with a null lock the scheme opens
    // unlocked. If reading the settings throws, this lock is released as the exception leaves.
    auto lock = TakeLock(settingsFile, &problem);
    Choose(std::make_unique<TIniFile>(settingsFile), std::move(lock));
}

void TDesignProject::Choose(std::unique_ptr<TIniFile> settings, std::unique_ptr<QLockFile> lock)
{
    FPath = settings->FileName();
    FSettings = std::move(settings);
    // Replacing FLock releases the previous scheme's lock; FOpen and FModified are left for the
    // caller to set.
    FLock = std::move(lock);
    FRestoredFrom.clear();
    RecordDrawings();
}

void TDesignProject::Forget()
{
    FPath.clear();
    FSettings.reset();
    FLock.reset();
    FRestoredFrom.clear();
    FDrawingStamps.clear();
    FOpen = false;
    FModified = false;
}

void TDesignProject::DiscardRecovery()
{
    if (!FPath.isEmpty())
        FRecovery.Remove(FPath);
    if (!FRestoredFrom.isEmpty())
        FRecovery.RemoveRecord(FRestoredFrom);
    FRestoredFrom.clear();
}

void TDesignProject::RecordDrawings()
{
    // A missing drawing gets the stamp (-1, -1), so a drawing that appears later counts as
    // changed.
    FDrawingStamps = {StampOf(DrawingOf(FPath, ".wir")), StampOf(DrawingOf(FPath, ".gua"))};
}

QStringList TDesignProject::ChangedOnDisk() const
{
    QStringList changed;
    if (FPath.isEmpty())
        return changed;
    if (FSettings && FSettings->ChangedOnDisk())
        changed << FPath;
    const QString drawings[] = {DrawingOf(FPath, ".wir"), DrawingOf(FPath, ".gua")};
    for (int i = 0; i < 2 && i < FDrawingStamps.size(); ++i)
        if (StampOf(drawings[i]) != FDrawingStamps[i])
            changed << drawings[i];
    return changed;
}

QString TDesignProject::SaveFiles(const QByteArray &wiring, const QByteArray &guard)
{
    // A settings file must already be chosen. Encoded may add a GBK marker line, and Written below
    // records exactly these bytes.
    const QByteArray settings = FSettings->Encoded();
    SafeFile::TOutput outputs[] = {SafeFile::TOutput(FPath),
                                   SafeFile::TOutput(DrawingOf(FPath, ".wir")),
                                   SafeFile::TOutput(DrawingOf(FPath, ".gua"))};
    const QByteArray *contents[] = {&settings, &wiring, &guard};
    for (int i = 0; i < 3; ++i)
        if (!outputs[i].Open() || !outputs[i].Write(*contents[i]) || !outputs[i].Finish())
            return outputs[i].Message();
    for (SafeFile::TOutput &output : outputs)
        if (!output.Replace())
            return output.Message();
    FSettings->Written(settings);
    RecordDrawings();
    return QString();
}
