// Files are read only when they are plain files of a sane size, and written
// whole or not at all: a failed write never replaces the old file.

#include "SafeFile.h"
#include "HostileFiles.h"
#include "ScopedFileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

// Returns "<missing>" when the file cannot be opened, so a deleted file never matches any expected
// contents.
QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A failed ASSERT here returns only from Put; the calling test goes on.
void Put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(SafeFileTest, ReadsOnlyPlainFilesWithinTheLimit)
{
    QTemporaryDir folder;
    // Every hostile kind is planted in turn, and each must be refused with one of the two reasons
    // for a file that is not plain.
    for (const HostileFiles::TKind kind : HostileFiles::AllKinds) {
        const QString path = folder.filePath(QString::fromLatin1(HostileFiles::Name(kind)));
        ASSERT_TRUE(HostileFiles::Plant(kind, path));
        QString problem;
        EXPECT_FALSE(SafeFile::Read(path, SafeFile::SettingsLimit, &problem)) << Name(kind);
        EXPECT_TRUE(problem == u"不是普通文件" || problem == u"是文件夹，不是文件")
            << Name(kind) << ": " << problem.toStdString();
    }
    const QString plain = folder.filePath(QStringLiteral("plain"));
    Put(plain, "0123456789");
    QString problem;
    // Exactly 10 bytes under a limit of 10 are read. With value_or("?"), a refused read fails the
    // comparison instead of dereferencing an empty result.
    EXPECT_EQ(SafeFile::Read(plain, 10, &problem).value_or("?"), "0123456789");
    // Nine bytes are one too few. The reason states the limit in bytes.
    EXPECT_FALSE(SafeFile::Read(plain, 9, &problem));
    EXPECT_EQ(problem, u"文件太大（上限 9 字节）");
    EXPECT_FALSE(SafeFile::Read(folder.filePath(QStringLiteral("none")), 9, &problem));
    EXPECT_EQ(problem, u"文件或文件夹不存在");
    EXPECT_EQ(SafeFile::Read(plain, 10, &problem)->size(), 10) << "a limit met exactly is fine";
}

TEST(SafeFileTest, ReasonsAreTheDesignersWords)
{
    const struct {
        int error;
        const char16_t *reason;
    } cases[] = {{ENOSPC, u"磁盘已满"},
                 {EDQUOT, u"磁盘已满"},
                 {EACCES, u"没有访问权限"},
                 {EROFS, u"磁盘只能读，不能写"},
                 {ENOENT, u"文件或文件夹不存在"}};
    for (const auto &c : cases)
        EXPECT_EQ(SafeFile::Reason(c.error), QString::fromUtf16(c.reason)) << c.error;
    // EXDEV has no wording of its own here, so Reason must return text from the system: not empty,
    // and not "Unknown error".
    EXPECT_NE(SafeFile::Reason(EXDEV), u"Unknown error") << "other errors keep the system's words";
    EXPECT_FALSE(SafeFile::Reason(EXDEV).isEmpty());
}

TEST(SafeFileTest, AFailedWriteKeepsTheOldFileAndLeavesNothingBehind)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("drawing.wir"));
    Put(path, "old contents");
    QString problem;
    {
        // The 64-byte limit holds only while fullDisk is in scope, and 4096 bytes exceed it.
        // Because the scope ends first, the checks and writes after it run unlimited.
        const TScopedFileSizeLimit fullDisk(64);
        EXPECT_FALSE(SafeFile::Write(path, QByteArray(4096, 'x'), &problem));
    }
    EXPECT_EQ(problem, u"超出了文件大小的上限");
    EXPECT_EQ(Contents(path), "old contents");
    // Hidden is included, so a dot-named temporary file left behind would raise the count above
    // one.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "the temporary file is gone";

    EXPECT_FALSE(SafeFile::Write(folder.filePath(QStringLiteral("none/x.svg")), "x", &problem));
    EXPECT_TRUE(problem.contains(u"不存在")) << problem.toStdString();

    // Once the limit is gone, an ordinary write replaces the old contents.
    EXPECT_TRUE(SafeFile::Write(path, "new", &problem));
    EXPECT_EQ(Contents(path), "new");
}

TEST(SafeFileTest, UnitIsReplacedOnlyWhenEveryFileWasWritten)
{
    QTemporaryDir folder;
    const QString a = folder.filePath(QStringLiteral("a")),
                  b = folder.filePath(QStringLiteral("b"));
    Put(a, "old a");
    Put(b, "old b");
    {
        // The first output is finished before the limit is set. Then the 8-byte limit makes the
        // second output's 100 bytes fail.
        SafeFile::TOutput first(a), second(b);
        ASSERT_TRUE(first.Open() && first.Write("new a") && first.Finish());
        const TScopedFileSizeLimit fullDisk(8);
        EXPECT_FALSE(second.Open() && second.Write(QByteArray(100, 'b')) && second.Finish());
        EXPECT_FALSE(second.Message().isEmpty());
    } // dropped unreplaced: the first temporary goes too
    EXPECT_EQ(Contents(a), "old a");
    EXPECT_EQ(Contents(b), "old b");
    // Only a and b remain, hidden files included, so the first output's finished temporary was
    // removed as well.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(SafeFileTest, LinksAreFollowedOrReplacedAsAsked)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("target"));
    const QString link = folder.filePath(QStringLiteral("link"));
    Put(target, "target");
    ASSERT_TRUE(QFile::link(target, link));
    QString problem;
    // By default a write follows the link: the target gets the new bytes and the link stays a
    // link.
    ASSERT_TRUE(SafeFile::Write(link, "through", &problem));
    EXPECT_EQ(Contents(target), "through");
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "an editor writes through a link";

    // With TLinks::Replace, the link itself becomes a plain file holding the new bytes, and the
    // target is left untouched.
    ASSERT_TRUE(SafeFile::Write(link, "own", &problem, SafeFile::TLinks::Replace));
    EXPECT_EQ(Contents(target), "through") << "a planted link's target is never written";
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Contents(link), "own");

    const QString zero = folder.filePath(QStringLiteral("zero"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), zero));
    // A link to /dev/null is refused as not a plain file rather than renamed over.
    EXPECT_FALSE(SafeFile::Write(zero, "x", &problem)) << "never renamed over a device";
    EXPECT_EQ(problem, u"不是普通文件");
}

} // namespace
