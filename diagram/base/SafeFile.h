#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The one way the program reads and writes its files.
//
// Reading takes only a regular file of a sane size: a FIFO, a device or a
// link to one is refused before a byte is read, so nothing hangs in open()
// or reads without end. Writing goes to a temporary file beside the target,
// checks every write, the flush and the close, and only then renames it over
// the old file: a full disk or a missing folder leaves the old file whole.
//
// Problems come back as the reason in the designer's words ("磁盘已满",
// "不是普通文件", "文件太大（上限 64 MB）"), for the caller's message.
namespace SafeFile {

// The largest file of each kind the program reads.
constexpr qint64 MiB = qint64(1) << 20;
constexpr qint64 SettingsLimit = 32 * MiB;
constexpr qint64 LibraryLimit = 64 * MiB;
constexpr qint64 PictureLimit = 256 * MiB;
constexpr qint64 DrawingLimit = 512 * MiB;
constexpr qint64 RecoveryLimit = 1024 * MiB;

// The reason behind an errno value, in the designer's words.
QString Reason(int error);

// "无法打开文件“NAME”：REASON" and "无法保存文件“NAME”：REASON".
QString CannotRead(const QString &fileName, const QString &reason);
QString CannotWrite(const QString &fileName, const QString &reason);

// The whole file, or nothing with the reason in *problem. A file that does
// not exist is reported as such; callers that take a missing file as empty
// ask Exists first.
std::optional<QByteArray> Read(const QString &fileName, qint64 limit, QString *problem);

// How a link standing at the target's name is treated: written through to
// the file it points at, as an editor does, or replaced by a regular file
// (for folders the program owns, where a link is planted, not chosen).
enum class TLinks { Follow, Replace };

// A file written whole or not at all. Open, Write, then Commit; or Finish
// several outputs and Replace them together, so that none is replaced
// unless all were written. An output dropped before Replace removes its
// temporary file and leaves the old file as it was.
class TOutput {
public:
    explicit TOutput(QString fileName, TLinks links = TLinks::Follow);
    ~TOutput();
    TOutput(const TOutput &) = delete;
    TOutput &operator=(const TOutput &) = delete;

    bool Open();
    bool Write(const char *data, qint64 size);
    bool Write(const QByteArray &bytes) { return Write(bytes.constData(), bytes.size()); }
    // Everything written reached the disk; the old file is still in place.
    bool Finish();
    // The new file takes the old one's place.
    bool Replace();
    bool Commit() { return Finish() && Replace(); }

    const QString &FileName() const { return FFileName; }
    // The reason of the first failure; empty while all went well.
    const QString &Problem() const { return FProblem; }
    // The designer's message for the first failure.
    QString Message() const { return CannotWrite(FFileName, FProblem); }

private:
    bool Fail(const QString &reason);
    void Discard();

    QString FFileName;
    TLinks FLinks;
    QString FTarget;
    QString FTemporary;
    int FHandle = -1;
    bool FFinished = false;
    QString FProblem;
};

// Writes bytes as a whole file; false with the reason in *problem.
bool Write(const QString &fileName, const QByteArray &bytes, QString *problem,
           TLinks links = TLinks::Follow);

} // namespace SafeFile
