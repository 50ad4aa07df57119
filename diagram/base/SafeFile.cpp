/*
 * Reads a file into memory up to a size limit, and writes a file through a temporary that sits
 * beside the target and is renamed over it only after its data has been synced and closed. Errors
 * become Chinese messages taken from errno. A TOutput goes through Open, Write and Finish, then
 * Replace. The first failure's reason is kept in FProblem, and any failure closes and deletes the
 * temporary. The destructor does the same, so a temporary that was never renamed does not outlive
 * the object.
 */
#include "SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFile {

namespace {

QString SizeText(qint64 bytes)
{
    // Whole megabytes only, by integer division: 5.5 MiB shows as "5 MB", and anything under one
    // MiB shows in bytes.
    return bytes >= MiB ? QStringLiteral("%1 MB").arg(bytes / MiB)
                        : QStringLiteral("%1 字节").arg(bytes);
}

QString TooLarge(qint64 limit)
{
    return QStringLiteral("文件太大（上限 %1）").arg(SizeText(limit));
}

QString NotRegular(mode_t mode)
{
    return S_ISDIR(mode) ? QStringLiteral("是文件夹，不是文件") : QStringLiteral("不是普通文件");
}

// Reads until size bytes or the end; more than limit is refused, so a file
// that grows while it is read cannot run past the limit either.
bool ReadAll(int handle, qint64 size, qint64 limit, QByteArray &bytes, QString *problem)
{
    // One byte more than fstat reported, so a file of exactly that size ends on a read of 0, while
    // a file that grew fills the buffer and reaches the limit check.
    bytes.resize(size + 1);
    qint64 done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > limit) {
                *problem = TooLarge(limit);
                return false;
            }
            // Growth is capped at limit + 1. For example, with size 100 and limit 1000 the buffer
            // of 101 grows to min(1001, 4298) = 1001. Once that fills, done = 1001 is over the
            // limit and the read is refused.
            bytes.resize(std::min(limit + 1, done * 2 + 4096));
        }
        const ssize_t n = ::read(handle, bytes.data() + done, size_t(bytes.size() - done));
        // A read interrupted by a signal is retried rather than reported.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *problem = Reason(errno);
            return false;
        }
        if (n == 0)
            break;
        done += n;
    }
    // A file that shrank while being read gives only the bytes actually read.
    bytes.resize(done);
    return true;
}

} // namespace

QString Reason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘已满");
    case EFBIG:
        return QStringLiteral("超出了文件大小的上限");
    case ENOENT:
        return QStringLiteral("文件或文件夹不存在");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有访问权限");
    case EROFS:
        return QStringLiteral("磁盘只能读，不能写");
    case EISDIR:
        return QStringLiteral("是文件夹，不是文件");
    case ENOTDIR:
        return QStringLiteral("路径中有一段不是文件夹");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长");
    case ELOOP:
        return QStringLiteral("符号链接太多或成环");
    case EIO:
        return QStringLiteral("磁盘读写错误");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("不是普通文件");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("打开的文件太多");
    case ENOMEM:
        return QStringLiteral("内存不足");
    }
    // Any other error gets the system's own text, decoded from the local encoding.
    return QString::fromLocal8Bit(std::strerror(error));
}

QString CannotRead(const QString &fileName, const QString &reason)
{
    return QStringLiteral("无法打开文件“%1”：%2").arg(fileName, reason);
}

QString CannotWrite(const QString &fileName, const QString &reason)
{
    return QStringLiteral("无法保存文件“%1”：%2").arg(fileName, reason);
}

std::optional<QByteArray> Read(const QString &fileName, qint64 limit, QString *problem)
{
    // Not blocking: a FIFO opens at once and is then refused by its type.
    const int handle = ::open(QFile::encodeName(fileName).constData(),
                              O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (handle < 0) {
        *problem = Reason(errno);
        return std::nullopt;
    }
    std::optional<QByteArray> result;
    struct stat status {};
    QByteArray bytes;
    // Every branch except a complete read leaves result empty, and the handle is closed on every
    // path once open has succeeded.
    if (::fstat(handle, &status) != 0)
        *problem = Reason(errno);
    else if (!S_ISREG(status.st_mode))
        *problem = NotRegular(status.st_mode);
    else if (status.st_size > limit)
        *problem = TooLarge(limit);
    else if (ReadAll(handle, status.st_size, limit, bytes, problem))
        result = std::move(bytes);
    ::close(handle);
    return result;
}

TOutput::TOutput(QString fileName, TLinks links) : FFileName(std::move(fileName)), FLinks(links) {}

TOutput::~TOutput()
{
    // Deletes the temporary when Replace was never reached, so an abandoned write leaves the
    // target untouched.
    Discard();
}

bool TOutput::Fail(const QString &reason)
{
    // Later failures keep the first reason, because it is the one that explains the rest.
    if (FProblem.isEmpty())
        FProblem = reason;
    Discard();
    return false;
}

void TOutput::Discard()
{
    if (FHandle >= 0)
        ::close(FHandle);
    FHandle = -1;
    if (!FTemporary.isEmpty())
        ::unlink(QFile::encodeName(FTemporary).constData());
    FTemporary.clear();
}

bool TOutput::Open()
{
    FTarget = FFileName;
    struct stat status {};
    const QByteArray name = QFile::encodeName(FFileName);
    // Follow looks through a symbolic link, and the write goes to the canonical path, so the
    // rename replaces the linked file and leaves the link in place. Otherwise lstat describes the
    // name itself, and the rename replaces whatever is there; only a folder is refused.
    const bool exists = (FLinks == TLinks::Follow ? ::stat(name.constData(), &status)
                                                  : ::lstat(name.constData(), &status)) == 0;
    if (exists && FLinks == TLinks::Follow) {
        if (!S_ISREG(status.st_mode))
            return Fail(NotRegular(status.st_mode));
        FTarget = QFileInfo(FFileName).canonicalFilePath();
    } else if (exists && S_ISDIR(status.st_mode)) {
        return Fail(NotRegular(status.st_mode));
    }
    const QFileInfo target(FTarget);
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        return Fail(QStringLiteral("文件夹“%1”不存在").arg(folder));
    // Beside the target, so that the rename stays on one file system; the
    // creation mode goes through the umask as any new file's does.
    for (int attempt = 0; attempt < 100 && FHandle < 0; ++attempt) {
        // Names look like ".list.csv.0a3f9c.tmp": the target name plus 24 random bits in six hex
        // digits. O_EXCL makes a taken name fail with EEXIST, which leads to another try, while
        // any other error stops at once.
        const QString candidate =
            QStringLiteral("%1/.%2.%3.tmp")
                .arg(folder, target.fileName())
                .arg(QRandomGenerator::global()->generate() & 0xFFFFFF, 6, 16, QLatin1Char('0'));
        FHandle = ::open(QFile::encodeName(candidate).constData(),
                         O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (FHandle >= 0)
            FTemporary = candidate;
        else if (errno != EEXIST)
            return Fail(Reason(errno));
    }
    // All 100 names were taken, so the error reported is EEXIST.
    if (FHandle < 0)
        return Fail(Reason(EEXIST));
    // A replaced file keeps who may read it.
    if (exists && S_ISREG(status.st_mode))
        ::fchmod(FHandle, status.st_mode & 07777);
    return true;
}

bool TOutput::Write(const char *data, qint64 size)
{
    // Writing after a failure repeats the first reason rather than a generic bad-handle error.
    if (FHandle < 0)
        return Fail(FProblem.isEmpty() ? Reason(EBADF) : FProblem);
    while (size > 0) {
        const ssize_t n = ::write(FHandle, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that accepts no bytes is reported as a full disk.
        if (n <= 0)
            return Fail(Reason(n < 0 ? errno : ENOSPC));
        data += n;
        size -= n;
    }
    return true;
}

bool TOutput::Finish()
{
    // A second Finish after success returns true without touching the closed handle.
    if (FFinished)
        return true;
    if (FHandle < 0)
        return Fail(FProblem.isEmpty() ? Reason(EBADF) : FProblem);
    // A full disk may show only when the data is flushed or the file closed.
    if (::fsync(FHandle) != 0 && errno != EINVAL)
        return Fail(Reason(errno));
    const int handle = FHandle;
    // The handle is cleared before close so that a failing close does not lead Discard to close it
    // a second time.
    FHandle = -1;
    if (::close(handle) != 0)
        return Fail(Reason(errno));
    FFinished = true;
    return true;
}

bool TOutput::Replace()
{
    // Renaming is only allowed for a temporary that Finish has synced and closed.
    if (!FFinished || FTemporary.isEmpty())
        return Fail(FProblem.isEmpty() ? Reason(EBADF) : FProblem);
    if (::rename(QFile::encodeName(FTemporary).constData(),
                 QFile::encodeName(FTarget).constData()) != 0)
        return Fail(Reason(errno));
    // Clearing the name keeps the destructor from unlinking, since the name now belongs to the
    // target.
    FTemporary.clear();
    return true;
}

bool Write(const QString &fileName, const QByteArray &bytes, QString *problem, TLinks links)
{
    TOutput output(fileName, links);
    // The calls short-circuit, so after the first failure nothing further runs, and problem is set
    // only when the write fails.
    const bool written = output.Open() && output.Write(bytes) && output.Commit();
    if (!written)
        *problem = output.Problem();
    return written;
}

} // namespace SafeFile
