/*
 * Drives TIniFile, a settings profile kept in a text file, through gtest cases that each set up
 * exact bytes on disk and then check what reading, writing and rereading give. The fixture names
 * the one file p.ini inside a temporary folder and offers helpers to read its raw bytes and to
 * write text as GBK or as raw bytes. A typical case builds a TIniFile, acts on it, then builds a
 * second TIniFile on the same path, so the check covers what really reached the disk rather than
 * what is held in memory. Errors arrive as EIniFileException, and some messages are compared with
 * the texts SafeFile builds.
 */
#include "IniFile.h"
#include "QStringPrinter.h"
#include "SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// gtest makes a new fixture for every test, so each test gets its own empty folder; tests that
// loop over cases reset p.ini themselves.
class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    QString Path() const { return Dir.path() + QStringLiteral("/p.ini"); }
    QByteArray Bytes() const
    {
        QFile file(Path());
        // This gives an empty array when the file is missing or cannot be opened, so "nothing on
        // disk" compares as empty bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void WriteGbk(const QString &text) const
    {
        QFile file(Path());
        // Truncate makes each call replace the whole file, so a loop starts every case from
        // exactly these bytes.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QStringEncoder encoder("GBK");
        file.write(encoder.encode(text));
    }
    void WriteBytes(const QByteArray &bytes) const
    {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The count check makes a short write fail the test instead of leaving a partial file for
        // TIniFile to read.
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    static QByteArray Gbk(const QString &text)
    {
        QStringEncoder encoder("GBK");
        // These are the bytes WriteGbk would store, used to build expected file contents.
        return encoder.encode(text);
    }
};

TEST_F(IniFileTest, EveryWriteReachesTheDiskAtOnce)
{
    TIniFile settings(Path());
    // Constructing on a missing path reads an empty profile and leaves the disk as it is.
    EXPECT_FALSE(QFile::exists(Path())) << "reading alone creates nothing";
    settings.WriteString(QStringLiteral("customer"), QStringLiteral("ProjectName"),
                         QStringLiteral("A"));
    // A fresh object reads from disk, so a match proves the write was saved at once.
    EXPECT_EQ(
        TIniFile(Path()).ReadString(QStringLiteral("customer"), QStringLiteral("ProjectName")),
        QStringLiteral("A"));
    settings.WriteString(QStringLiteral("customer"), QStringLiteral("ProjectName"),
                         QStringLiteral("B"));
    EXPECT_EQ(
        TIniFile(Path()).ReadString(QStringLiteral("customer"), QStringLiteral("ProjectName")),
        QStringLiteral("B"));
    // Lines end in CR LF and the section is followed by one blank line; the second write replaced
    // the value instead of adding a line.
    EXPECT_EQ(Bytes(), QByteArray("[customer]\r\nProjectName=B\r\n\r\n"));
}

TEST_F(IniFileTest, KeepsTheOrderOfSectionsAndKeysAndRewritesInPlace)
{
    {
        // The enclosing block destroys this object before the file is read again below.
        TIniFile settings(Path());
        settings.WriteString(QStringLiteral("customer"), QStringLiteral("ProjectName"),
                             QStringLiteral("1"));
        settings.WriteString(QStringLiteral("customer"), QStringLiteral("CustomerName"),
                             QStringLiteral("2"));
        settings.WriteString(QStringLiteral("project"), QStringLiteral("WiringPath"),
                             QStringLiteral("3"));
        settings.WriteString(QStringLiteral("customer"), QStringLiteral("BackgroundPath"),
                             QStringLiteral("4"));
        // Section and key match without case, so this rewrites the existing ProjectName, and both
        // names keep the spelling first written.
        settings.WriteString(QStringLiteral("CUSTOMER"), QStringLiteral("projectname"),
                             QStringLiteral("5"));
    }
    const TIniFile settings(Path());
    // Sections and keys list in the order first written; BackgroundPath, written after the project
    // section existed, still joins customer after CustomerName.
    EXPECT_EQ(settings.Sections(), QStringList({"customer", "project"}));
    EXPECT_EQ(settings.Keys(QStringLiteral("customer")),
              QStringList({"ProjectName", "CustomerName", "BackgroundPath"}));
    EXPECT_EQ(settings.ReadString(QStringLiteral("customer"), QStringLiteral("ProjectName")),
              QStringLiteral("5"));
}

TEST_F(IniFileTest, NamesCompareWithoutCaseAndMissingKeysReadEmpty)
{
    // The value line has blanks around the name, the equals sign and the value, and all of them
    // are trimmed; the line without '=' is passed over.
    WriteGbk(QStringLiteral("; made by hand\r\n[Customer]\r\n  ProjectName = 方案一 \r\n"
                            "no equals sign here\r\n[project]\r\nWiringPath=C:\\p\\a.wir\r\n"));
    const TIniFile settings(Path());
    const struct {
        const char *section, *key, *expected;
    } cases[] = {
        {"customer", "projectname", "方案一"},     {"CUSTOMER", "PROJECTNAME", "方案一"},
        {"Project", "wiringpath", "C:\\p\\a.wir"}, {"customer", "CustomerName", ""},
        {"nosection", "ProjectName", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(settings.ReadString(QString::fromUtf8(c.section), QString::fromUtf8(c.key)),
                  QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
    // The third argument is what comes back when the key is absent.
    EXPECT_EQ(settings.ReadString(QStringLiteral("customer"), QStringLiteral("x"),
                                  QStringLiteral("default")),
              QStringLiteral("default"));
}

// Quotes around a hand-written value are dropped and the rest reads as it
// stands, so quoted Windows paths read as typed.
TEST_F(IniFileTest, HandWrittenQuotedValuesKeepTheirBackslashes)
{
    // In the file, CustomerAddress ends in a backslash before its closing quote, and its
    // backslash-n and backslash-t stay a backslash and a letter.
    WriteGbk(QStringLiteral("[customer]\r\nBackgroundPath=\"C:\\Varneth\\background\\户型.jpg\"\r\n"
                            "DesignerName= \"陈工\" \r\n"
                            "CustomerAddress=\"C:\\new\\table\\\"\r\n"));
    const TIniFile settings(Path());
    EXPECT_EQ(settings.ReadString(QStringLiteral("customer"), QStringLiteral("CustomerAddress")),
              QStringLiteral("C:\\new\\table\\"))
        << "backslash sequences written by other programs are no escapes";
    EXPECT_EQ(settings.ReadString(QStringLiteral("customer"), QStringLiteral("BackgroundPath")),
              QStringLiteral("C:\\Varneth\\background\\户型.jpg"));
    // The blanks outside the quotes go first, then the quotes, leaving the name with no blanks.
    EXPECT_EQ(settings.ReadString(QStringLiteral("customer"), QStringLiteral("DesignerName")),
              QStringLiteral("陈工"));
}

// Every value comes back exactly as written, whatever the line can carry;
// values a plain line can carry stay plain so that other readers see them.
TEST_F(IniFileTest, ValuesComeBackExactly)
{
    // `plain` marks values that must appear unchanged after 'ProjectComment=' on their line; the
    // others are stored in another form that still reads back exactly.
    const struct {
        const char *name;
        QString value;
        bool plain;
    } cases[] = {
        {"plain", QStringLiteral("客厅 吊灯"), true},
        {"empty", QString(), true},
        {"equals and semicolon", QStringLiteral("a=b;c"), true},
        {"inner quotes", QStringLiteral("say \"hi\" now"), true},
        {"backslashes", QStringLiteral("C:\\a\\b\\"), true},
        {"lone quote", QStringLiteral("\""), true},
        {"line breaks", QStringLiteral("第一行\n第二行\r\n第三行\n"), false},
        {"leading blanks", QStringLiteral("  indented"), false},
        {"trailing blanks", QStringLiteral("end  "), false},
        {"tab at the end", QStringLiteral("tab\t"), false},
        {"surrounding quotes", QStringLiteral("\"quoted\""), false},
        {"quotes and backslash", QStringLiteral("\"a\\\"b\\n\""), false},
        {"backslash before break", QStringLiteral("dir\\\nnext"), false},
        {"only blanks", QStringLiteral("   "), false},
        {"like the escape marker", QStringLiteral("\\=x"), true},
        {"like the escape marker, quoted", QStringLiteral("\\=x "), false},
        {"quoted path with escapes", QStringLiteral("\"C:\\new\""), false},
        {"as long as it may be", QString(2046, QChar(u'长')) + QStringLiteral("尾"), true},
    };
    for (const auto &c : cases) {
        // Each case starts with no file, so the line count below covers this one value alone.
        QFile::remove(Path());
        TIniFile(Path()).WriteString(QStringLiteral("customer"), QStringLiteral("ProjectComment"),
                                     c.value);
        EXPECT_EQ(TIniFile(Path()).ReadString(QStringLiteral("customer"),
                                              QStringLiteral("ProjectComment")),
                  c.value)
            << c.name;
        const QString text = QStringDecoder("GBK").decode(Bytes());
        // The three line feeds are the header, the single value line and the blank line after the
        // section, so a value with its own breaks must still fit on one line.
        EXPECT_EQ(text.count(u'\n'), 3) << c.name << ": one line per value";
        if (c.plain) {
            // The '\r' right after the value shows that nothing, such as a closing quote, was
            // added to the plain form.
            EXPECT_TRUE(text.contains(QStringLiteral("ProjectComment=") + c.value + u'\r'))
                << c.name;
        }
    }
}

TEST_F(IniFileTest, FileIsInCodePage936)
{
    TIniFile(Path()).WriteString(QStringLiteral("customer"), QStringLiteral("CustomerName"),
                                 QStringLiteral("张三"));
    // The value is stored as GBK bytes, and no byte-order mark comes before the header.
    QByteArray expected("[customer]\r\nCustomerName=\xd5\xc5\xc8\xfd\r\n\r\n");
    EXPECT_EQ(Bytes(), expected);
}

// A value the code page cannot hold would come back with question marks:
// the write is refused and the file stays as it was.
TEST_F(IniFileTest, ValuesOutsideCodePage936AreRefused)
{
    TIniFile settings(Path());
    settings.WriteString(QStringLiteral("customer"), QStringLiteral("CustomerName"),
                         QStringLiteral("张三"));
    const QByteArray before = Bytes();
    // Each value holds one character outside the code page, alone or between two that fit.
    for (const QString &value : {QStringLiteral("\U00020BB7"), QStringLiteral("房😀间")}) {
        EXPECT_THROW(
            settings.WriteString(QStringLiteral("customer"), QStringLiteral("CustomerName"), value),
            EIniFileException);
        // After each refused attempt, both the file and the profile in memory still hold the
        // earlier value.
        EXPECT_EQ(Bytes(), before);
        EXPECT_EQ(settings.ReadString(QStringLiteral("customer"), QStringLiteral("CustomerName")),
                  QStringLiteral("张三"));
    }
}

TEST_F(IniFileTest, FailedWriteIsAnErrorNamingTheFileAndLeavesItWhole)
{
    // The folder 'gone' never exists, so this write must fail.
    const QString path = Dir.path() + QStringLiteral("/gone/p.ini");
    TIniFile settings(path);
    try {
        settings.WriteString(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
        // This line runs only when no exception was thrown.
        ADD_FAILURE() << "writing into a missing folder succeeded";
    } catch (const EIniFileException &error) {
        // The message is 'Unable to write to ', the path and a line break, followed by a reason
        // that names the missing folder.
        EXPECT_TRUE(
            error.Message().startsWith(QStringLiteral("Unable to write to ") + path + u'\n'))
            << error.what();
        EXPECT_TRUE(error.Message().contains(Dir.path() + QStringLiteral("/gone"))) << error.what();
    }
    // The failed write creates no folder along the way.
    EXPECT_FALSE(QFileInfo::exists(Dir.path() + QStringLiteral("/gone")));
    EXPECT_TRUE(settings.Sections().isEmpty()) << "nothing half done in memory";
}

// A settings file saved by another editor (UTF-8, with or without a
// byte-order mark, or with other line ends) reads as typed, and the next
// write keeps its values, in GBK.
TEST_F(IniFileTest, FilesInUtf8OrWithOtherLineEndsReadAsTyped)
{
    // %1 stands for each case's line end, and arg replaces every occurrence of it.
    const QString text =
        QStringLiteral("[customer]%1ProjectName=王宅%1CustomerAddress=上海市 浦东%1"
                       "[project]%1WiringPath=a.wir%1");
    QStringEncoder encoder("GBK");
    const auto gbk = [&encoder](const QString &t) { return QByteArray(encoder.encode(t)); };
    const struct {
        const char *name;
        QByteArray bytes;
        bool utf8;
    } cases[] = {
        {"GBK, CR LF", gbk(text.arg(QStringLiteral("\r\n"))), false},
        {"GBK, LF", gbk(text.arg(QStringLiteral("\n"))), false},
        {"GBK, CR", gbk(text.arg(QStringLiteral("\r"))), false},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + text.arg(QStringLiteral("\r\n")).toUtf8(), true},
        {"UTF-8 without", text.arg(QStringLiteral("\n")).toUtf8(), true},
        {"UTF-8, CR", text.arg(QStringLiteral("\r")).toUtf8(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile file(Path());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.bytes);
        }
        TIniFile settings(Path());
        // Only the three UTF-8 cases, with or without the mark, are read as UTF-8.
        EXPECT_EQ(settings.ReadAsUtf8(), c.utf8);
        EXPECT_EQ(settings.ReadString(QStringLiteral("customer"), QStringLiteral("ProjectName")),
                  QStringLiteral("王宅"));
        EXPECT_EQ(settings.ReadString(QStringLiteral("project"), QStringLiteral("WiringPath")),
                  QStringLiteral("a.wir"));
        // After this write the file reads as GBK and still holds the keys it had before.
        settings.WriteString(QStringLiteral("project"), QStringLiteral("GuardPath"),
                             QStringLiteral("a.gua"));
        const TIniFile again(Path());
        EXPECT_FALSE(again.ReadAsUtf8()) << "written in GBK";
        EXPECT_EQ(again.ReadString(QStringLiteral("customer"), QStringLiteral("CustomerAddress")),
                  QStringLiteral("上海市 浦东"))
            << "nothing erased by the write";
    }
}

// Taken as empty, a settings file that cannot be read would be erased by the
// next write: only a missing file is an empty profile, and reading neither
// hangs on a FIFO nor reads a device without end.
TEST_F(IniFileTest, FilesThatCannotBeReadAreErrorsNotEmptyProfiles)
{
    // The named pipe gets read and write permission for the owner only; with no writer, a plain
    // open to read it would block.
    const auto fifo = [](const QString &path) {
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    };
    const auto linkToZero = [](const QString &path) {
        return QFile::link(QStringLiteral("/dev/zero"), path);
    };
    const auto folder = [](const QString &path) { return QDir().mkdir(path); };
    const auto huge = [](const QString &path) {
        QFile file(path); // sparse: nothing is written
        // The size is one byte past SafeFile::SettingsLimit, and resize reaches it without writing
        // data.
        return file.open(QIODevice::WriteOnly) && file.resize(SafeFile::SettingsLimit + 1);
    };
    const auto dangling = [](const QString &path) {
        // The link points to the path plus '.missing', which is never created.
        return QFile::link(path + QStringLiteral(".missing"), path);
    };
    const auto unreadable = [](const QString &path) {
        QFile file(path);
        // The file holds a valid profile, so only the owner's write-only permission can make the
        // read fail.
        return file.open(QIODevice::WriteOnly) && file.write("[a]\r\nb=c\r\n") > 0 &&
               file.setPermissions(QFileDevice::WriteOwner);
    };
    const struct {
        const char *name;
        std::function<bool(const QString &)> make;
        QString reason;
        // rootReadsIt marks cases an effective root user can read anyway, since root is not bound
        // by permission bits; those cases are skipped under root.
        bool rootReadsIt;
    } cases[] = {
        {"FIFO", fifo, QStringLiteral("不是普通文件"), false},
        {"link to /dev/zero", linkToZero, QStringLiteral("不是普通文件"), false},
        {"folder", folder, QStringLiteral("是文件夹，不是文件"), false},
        {"larger than settings may be", huge, QStringLiteral("文件太大（上限 32 MB）"), false},
        {"link to a missing file", dangling, QStringLiteral("文件或文件夹不存在"), false},
        {"no permission", unreadable, QStringLiteral("没有访问权限"), true},
    };
    int made = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rootReadsIt && ::geteuid() == 0)
            continue;
        // Each case gets its own name (p1.ini, p2.ini and so on), because earlier cases leave
        // their pipe, link or folder behind.
        const QString path = Dir.filePath(QStringLiteral("p%1.ini").arg(++made));
        ASSERT_TRUE(c.make(path));
        try {
            // The constructor itself reads the file, so the error must be thrown here.
            const TIniFile settings(path);
            ADD_FAILURE() << "read as a profile with sections " << settings.Sections().size();
        } catch (const EIniFileException &error) {
            // The message must equal exactly what SafeFile::CannotRead builds from the path and
            // that case's reason.
            EXPECT_EQ(error.Message(), SafeFile::CannotRead(path, c.reason));
        }
    }
    // A file missing inside a missing folder is the one case read as an empty profile, and it
    // gives no notes.
    const QString missing = Dir.filePath(QStringLiteral("none/p.ini"));
    const TIniFile settings(missing);
    EXPECT_TRUE(settings.Sections().isEmpty());
    EXPECT_TRUE(settings.Notes().isEmpty());
}

// Comments, blank lines and lines the program does not read stay where they
// were; a write changes its own line only, new keys go after the section's
// last key. Untouched lines keep their bytes, even bytes GBK cannot decode.
TEST_F(IniFileTest, WhatTheProgramDoesNotReadIsKeptInPlace)
{
    // The text holds a key before any section, a repeated key, a line without '=', comments
    // starting with ';' or '#', blank lines, an empty-looking [notes] block and a second block
    // named Customer.
    const QString text = QStringLiteral("; 方案设置\r\n"
                                        "stray=before any section\r\n"
                                        "\r\n"
                                        "[customer]\r\n"
                                        "# 客户\r\n"
                                        "CustomerName=张三\r\n"
                                        "not a key line @@\r\n"
                                        "customername=second copy\r\n"
                                        "; 地址在下面\r\n"
                                        "CustomerAddress = 上海 \r\n"
                                        ";CustomerPhone=commented out\r\n"
                                        "\r\n"
                                        "\r\n"
                                        "[notes]\r\n"
                                        "; only a comment\r\n"
                                        "\r\n"
                                        "[project]\r\n"
                                        "WiringPath=a.wir\r\n"
                                        "[Customer]\r\n"
                                        "ProjectName=一期\r\n"
                                        "CustomerAddress=copy in a second block\r\n");
    const auto bytes = [](const QString &t) {
        // The replacement happens after encoding, so the expected and actual files carry the same
        // raw bytes on that line.
        return Gbk(t).replace("@@", "\xFF\xFF\x81"); // not GBK
    };
    // Each case gives its whole effect on the file as one replacement of `from` by `to`.
    const struct {
        const char *name;
        const char *section, *key, *value;
        QString from, to; // the change to the file's text
    } cases[] = {
        {"rewrite a key", "CUSTOMER", "customeraddress", "北京",
         QStringLiteral("CustomerAddress = 上海 \r\n"), QStringLiteral("CustomerAddress=北京\r\n")},
        {"rewrite the first of two", "customer", "CUSTOMERNAME", "李四",
         QStringLiteral("CustomerName=张三"), QStringLiteral("CustomerName=李四")},
        {"rewrite a key of the second block", "customer", "ProjectName", "二期",
         QStringLiteral("ProjectName=一期"), QStringLiteral("ProjectName=二期")},
        {"new key after the last one", "customer", "DesignerName", "李工",
         QStringLiteral("上海 \r\n"), QStringLiteral("上海 \r\nDesignerName=李工\r\n")},
        {"new key below a comment", "notes", "Memo", "x", QStringLiteral("; only a comment\r\n"),
         QStringLiteral("; only a comment\r\nMemo=x\r\n")},
        {"new section", "guard", "GuardPath", "a.gua", QStringLiteral("second block\r\n"),
         QStringLiteral("second block\r\n\r\n[guard]\r\nGuardPath=a.gua\r\n\r\n")},
    };
    // Rewriting the address drops its blanks around '='; DesignerName goes after CustomerAddress,
    // the first block's last key, ahead of the commented-out key and blanks; a new section goes at
    // the end, after one blank line.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(bytes(text));
        TIniFile settings(Path());
        const QStringList kept = settings.KeptLines();
        settings.WriteString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                             QString::fromUtf8(c.value));
        QString expected = text;
        // Each `from` must occur exactly once, so the replacement describes a single edit.
        ASSERT_EQ(expected.count(c.from), 1);
        expected.replace(c.from, c.to);
        // Comparing whole files shows that every other line, the undecodable one included, kept
        // its bytes.
        EXPECT_EQ(Bytes(), bytes(expected));
        const TIniFile again(Path());
        EXPECT_EQ(again.ReadString(QString::fromUtf8(c.section), QString::fromUtf8(c.key)),
                  QString::fromUtf8(c.value));
        // The comparison goes through std::string so that it compares text; the new-section case
        // skips the kept-lines check.
        if (c.section != std::string("guard")) {
            EXPECT_EQ(again.KeptLines(), kept);
        }
    }
}

// The first of two equal keys is the one read and written; a section named
// twice reads as one; lines before the first section are no keys.
TEST_F(IniFileTest, FirstOfTwoEqualKeysIsReadAndSectionsNamedTwiceReadAsOne)
{
    // Orphan comes before any section; CUSTOMERNAME repeats a key within a block; the [Customer]
    // block repeats the section, and its customername repeats the key across blocks.
    WriteGbk(QStringLiteral("Orphan=1\r\n[customer]\r\nCustomerName=张三\r\n"
                            "CUSTOMERNAME=李四\r\n[project]\r\nx=1\r\n"
                            "[Customer]\r\ncustomername=王五\r\nProjectName=一期\r\n"));
    const TIniFile settings(Path());
    // The section repeated in another case is listed once, with the spelling seen first.
    EXPECT_EQ(settings.Sections(), QStringList({"customer", "project"}));
    // ProjectName from the second block joins the first block's keys, and the repeated
    // CustomerName keys do not show.
    EXPECT_EQ(settings.Keys(QStringLiteral("customer")),
              QStringList({"CustomerName", "ProjectName"}));
    EXPECT_EQ(settings.ReadString(QStringLiteral("customer"), QStringLiteral("CustomerName")),
              QStringLiteral("张三"));
    EXPECT_EQ(settings.ReadString(QStringLiteral("Customer"), QStringLiteral("ProjectName")),
              QStringLiteral("一期"));
    // An empty section name does not reach keys that come before the first header.
    EXPECT_EQ(settings.ReadString(QString(), QStringLiteral("Orphan")), QString());
    // KeptLines gives exactly the three unread lines, as typed.
    EXPECT_EQ(settings.KeptLines(),
              QStringList({"Orphan=1", "CUSTOMERNAME=李四", "customername=王五"}));
}

// A key read from a line such as '[k = "x]"' keeps its value through a
// write: written plainly, "[k=x]" would read as a section.
TEST_F(IniFileTest, KeysLikeHeadersStayKeys)
{
    const struct {
        const char *name, *line, *value;
    } cases[] = {
        {"bracket at the end", "[k = \"x]\"", "x]"},
        {"only a bracket", "[k=\"]\"", "]"},
        {"like the escape marker", "[k=\"\\=\\\\=]\"", "\\=]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteGbk(QStringLiteral("[a]\r\n") + QString::fromUtf8(c.line) + QStringLiteral("\r\n"));
        TIniFile settings(Path());
        ASSERT_EQ(settings.ReadString(QStringLiteral("a"), QStringLiteral("[k")),
                  QString::fromUtf8(c.value));
        settings.WriteString(QStringLiteral("a"), QStringLiteral("[k"), QString::fromUtf8(c.value));
        const TIniFile again(Path());
        // A second section here would mean the written line had become a header.
        EXPECT_EQ(again.Sections(), QStringList({"a"}));
        EXPECT_EQ(again.ReadString(QStringLiteral("a"), QStringLiteral("[k")),
                  QString::fromUtf8(c.value));
    }
}

// A file from another editor is said once, when it is read; the program's
// own file says nothing. Characters GBK cannot hold are named.
TEST_F(IniFileTest, FileReadAsUtf8IsNotedOnce)
{
    // Two cases use LF line ends and one uses CR LF; the last adds an emoji, which GBK cannot
    // hold, to the comment.
    const struct {
        const char *name;
        QByteArray bytes;
        const char *unheld;
    } cases[] = {
        {"with a mark", "\xEF\xBB\xBF; 注释\n[customer]\nCustomerName=张三\n", nullptr},
        {"without", "; 注释\r\n[customer]\r\nCustomerName=张三\r\n", nullptr},
        {"with an emoji", "; 注释😀\n[customer]\nCustomerName=张三\n", "😀"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(c.bytes);
        TIniFile settings(Path());
        // Reading each UTF-8 file makes exactly one note.
        ASSERT_EQ(settings.Notes().size(), 1) << settings.Notes().join(u'|').toStdString();
        const QString note = settings.Notes().front();
        EXPECT_TRUE(note.contains(Path()) && note.contains(QStringLiteral("UTF-8")) &&
                    note.contains(QStringLiteral("GBK")))
            << note.toStdString();
        // The note names the emoji only when the file holds it.
        EXPECT_EQ(note.contains(QStringLiteral("😀")), c.unheld != nullptr) << note.toStdString();
        settings.WriteString(QStringLiteral("customer"), QStringLiteral("ProjectName"),
                             QStringLiteral("一期"));
        // The write adds no second note.
        EXPECT_EQ(settings.Notes().size(), 1);
        const TIniFile again(Path());
        // The file is now GBK, so a fresh reader makes no note.
        EXPECT_TRUE(again.Notes().isEmpty()) << again.Notes().join(u'|').toStdString();
        // The comment line is kept, re-encoded in GBK with CR LF, and the emoji becomes a question
        // mark.
        EXPECT_TRUE(Bytes().startsWith(
            Gbk(c.unheld ? QStringLiteral("; 注释?\r\n") : QStringLiteral("; 注释\r\n"))))
            << "the comment kept, in GBK";
    }
    // A file already in GBK gives no note at all.
    WriteGbk(QStringLiteral("[customer]\r\nCustomerName=张三\r\n"));
    EXPECT_TRUE(TIniFile(Path()).Notes().isEmpty());
}

// A value reads back with at most 2047 characters: a longer one is cut, not
// inside a character, and the designer learns which. The file keeps it whole
// until the program writes that key.
TEST_F(IniFileTest, OverlongValuesAreCutWhenReadWithANote)
{
    // 3000 characters are 2000 wide ones then 1000 x's, so the cut at 2047 falls among the x's.
    const QString longValue = QString(2000, QChar(u'长')) + QString(1000, QChar(u'x'));
    // Between quotes after backslash-equals come 2040 a's, eight backslash-n escapes and bc, which
    // decode to 2050 characters; cut to 2047 they keep the a's and seven line breaks, so the cut
    // counts decoded characters.
    const QString escaped = QStringLiteral("\"\\=") + QString(2040, QChar(u'a')) +
                            QStringLiteral("\\n\\n\\n\\n\\n\\n\\n\\nbc\"");
    // In the last case 2046 a's are followed by an emoji that takes two UTF-16 units, at indexes
    // 2046 and 2047; keeping 2047 would split it, so only the a's remain.
    const struct {
        const char *name;
        QByteArray bytes;
        QString expected;
        int notes;
    } cases[] = {
        {"3000 characters", Gbk(QStringLiteral("[customer]\r\nCustomerName=") + longValue),
         longValue.left(2047), 1},
        {"2047 characters",
         Gbk(QStringLiteral("[customer]\r\nCustomerName=") + longValue.left(2047)),
         longValue.left(2047), 0},
        {"long once decoded", Gbk(QStringLiteral("[customer]\r\nCustomerName=") + escaped),
         QString(2040, QChar(u'a')) + QString(7, QChar(u'\n')), 1},
        {"pair across the cut",
         (QStringLiteral("[customer]\nCustomerName=") + QString(2046, QChar(u'a')) +
          QStringLiteral("😀z"))
             .toUtf8(),
         QString(2046, QChar(u'a')), 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(c.bytes);
        TIniFile settings(Path());
        EXPECT_EQ(settings.ReadString(QStringLiteral("customer"), QStringLiteral("CustomerName")),
                  c.expected);
        // `notes` counts every note, so the UTF-8 case has two, the encoding note and the cut
        // note, and the cut note comes last.
        ASSERT_EQ(settings.Notes().size(), c.notes) << settings.Notes().join(u'|').toStdString();
        if (c.notes) {
            // The cut note names the key as '[customer] CustomerName' and gives the 2047 limit.
            EXPECT_TRUE(settings.Notes().back().contains(QStringLiteral("[customer] CustomerName")))
                << settings.Notes().back().toStdString();
            EXPECT_TRUE(settings.Notes().back().contains(QStringLiteral("2047")));
        }
        // Only GBK files are checked here, since a write stores the file in GBK.
        if (!settings.ReadAsUtf8()) {
            settings.WriteString(QStringLiteral("customer"), QStringLiteral("Other"),
                                 QStringLiteral("1"));
            // The old bytes, with the long value uncut, still begin the file after the new key is
            // written.
            EXPECT_TRUE(Bytes().startsWith(c.bytes)) << "kept whole in the file";
        }
    }
}

// Cut when read back, an overlong value would change without a word: the
// write is refused, naming the key and the limit, and the file stays.
TEST_F(IniFileTest, OverlongValuesAreRefused)
{
    TIniFile settings(Path());
    settings.WriteString(QStringLiteral("customer"), QStringLiteral("ProjectComment"),
                         QStringLiteral("短"));
    const QByteArray before = Bytes();
    // 2048 is one character past the limit, and 100000 is far past it.
    for (const int size : {2048, 100000}) {
        try {
            settings.WriteString(QStringLiteral("customer"), QStringLiteral("ProjectComment"),
                                 QString(size, QChar(u'长')));
            ADD_FAILURE() << size << " characters written";
        } catch (const EIniFileException &error) {
            // The message starts with the file, then names the key and the 2047 limit.
            EXPECT_TRUE(error.Message().startsWith(QStringLiteral("Unable to write to ") + Path()));
            EXPECT_TRUE(error.Message().contains(QStringLiteral("ProjectComment")) &&
                        error.Message().contains(QStringLiteral("2047")))
                << error.what();
        }
        // Neither the file nor the value in memory changed.
        EXPECT_EQ(Bytes(), before);
        EXPECT_EQ(settings.ReadString(QStringLiteral("customer"), QStringLiteral("ProjectComment")),
                  QStringLiteral("短"));
    }
}

// A write that fails halfway (the file-size limit stands in for a full disk)
// leaves the old file byte for byte, no temporary file, the profile in
// memory as it was, and says why.
TEST_F(IniFileTest, FailedWriteLeavesTheOldFileByteForByte)
{
    QString text = QStringLiteral("[customer]\r\nCustomerName=张三\r\n");
    // 200 comment lines make the file larger than twice the limit set below, so rewriting it
    // cannot fit under that limit.
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("; 注释行 %1\r\n").arg(i);
    WriteGbk(text);
    const QByteArray before = Bytes();
    constexpr rlim_t Limit = 1024;
    ASSERT_GT(before.size(), qsizetype(2 * Limit));
    const struct {
        const char *name, *section, *key;
    } cases[] = {
        {"rewrite a key", "customer", "CustomerName"},
        {"new key", "customer", "ProjectName"},
        {"new section", "project", "WiringPath"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TIniFile settings(Path());
        QString message;
        {
            rlimit old{};
            ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
            // Writing past the limit raises SIGXFSZ, which would end the process; with the signal
            // ignored, the write fails with EFBIG instead.
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = old;
            // Only the soft limit is lowered, so the process can raise it back afterwards.
            small.rlim_cur = Limit;
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
            try {
                settings.WriteString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                     QStringLiteral("李四"));
            } catch (const EIniFileException &error) {
                message = error.Message();
            }
            ::setrlimit(RLIMIT_FSIZE, &old);
            // The limit and the signal handler are restored before any check, so later steps and
            // tests write normally.
            std::signal(SIGXFSZ, oldHandler);
        }
        // The reason is SafeFile's text for EFBIG, placed after the path and a line break.
        EXPECT_EQ(message,
                  QStringLiteral("Unable to write to %1\n%2").arg(Path(), SafeFile::Reason(EFBIG)));
        EXPECT_EQ(Bytes(), before);
        // Hidden files are listed too, so a leftover temporary file with a dot name would show.
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"p.ini"}));
        // The object's value matches a fresh read of the unchanged file.
        EXPECT_EQ(
            settings.ReadString(QString::fromUtf8(c.section), QString::fromUtf8(c.key)),
            TIniFile(Path()).ReadString(QString::fromUtf8(c.section), QString::fromUtf8(c.key)));
        // Nothing from the failed new-section case stays in memory.
        EXPECT_EQ(settings.Sections(), QStringList({"customer"}));
    }
}

// A caller that saves the settings together with the drawings learns
// whether another program changed the file since it was read or written.
TEST_F(IniFileTest, TellsWhetherAnotherProgramChangedTheFile)
{
    const QByteArray original =
        Gbk(QStringLiteral("; 注释\r\n[customer]\r\nCustomerName=张三\r\n"));
    const struct {
        const char *name;
        // `existed` says whether p.ini is written before the reader is made; `other` runs
        // afterwards, as another program would.
        bool existed;
        std::function<void(const QString &)> other;
        bool changed;
    } cases[] = {
        {"nothing done", true, [](const QString &) {}, false},
        {"the same bytes again", true,
         [&original](const QString &path) {
             // Writing identical bytes again counts as no change.
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write(original);
         },
         false},
        {"a line added", true,
         [](const QString &path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("x=1\r\n");
         },
         true},
        {"removed", true, [](const QString &path) { QFile::remove(path); }, true},
        {"made where there was none", false,
         [](const QString &path) {
             // An empty file where there was none counts as a change, even though it holds no
             // profile.
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         true},
        {"none still", false, [](const QString &) {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no file.
        QFile::remove(Path());
        if (c.existed)
            WriteBytes(original);
        TIniFile settings(Path());
        c.other(Path());
        EXPECT_EQ(settings.ChangedOnDisk(), c.changed);
    }
    // Its own writes, made here or by the caller, are no change.
    QFile::remove(Path());
    TIniFile settings(Path());
    settings.WriteString(QStringLiteral("customer"), QStringLiteral("CustomerName"),
                         QStringLiteral("梅"));
    // The object's own write is no change.
    EXPECT_FALSE(settings.ChangedOnDisk());
    // Encoded gives the bytes the profile would write, and they equal what WriteString just
    // stored.
    const QByteArray bytes = settings.Encoded();
    EXPECT_EQ(bytes, Bytes()) << "as WriteString wrote it";
    // Written as another program would write it, the file now differs from what the object last
    // stored.
    WriteBytes(bytes + "x=1\r\n");
    EXPECT_TRUE(settings.ChangedOnDisk());
    // Written records bytes the caller stored itself; after it, that same file no longer counts as
    // changed.
    settings.Written(bytes + "x=1\r\n");
    EXPECT_FALSE(settings.ChangedOnDisk());
}

// Some runs of GBK characters are valid UTF-8 as well ("梅" is C3 B7, "÷"):
// what the program writes must not read back as UTF-8.
TEST_F(IniFileTest, GbkThatLooksLikeUtf8ReadsBackAsWritten)
{
    // Each value is GBK text that must not be taken for UTF-8 when read back.
    for (const QString &value : {QStringLiteral("梅"), QStringLiteral("毛毛"),
                                 QStringLiteral("梅 Mei"), QStringLiteral("张三")}) {
        SCOPED_TRACE(value.toStdString());
        QFile::remove(Path());
        TIniFile(Path()).WriteString(QStringLiteral("customer"), QStringLiteral("CustomerName"),
                                     value);
        TIniFile settings(Path());
        // The reread takes the file as GBK, so the value comes back unchanged.
        EXPECT_FALSE(settings.ReadAsUtf8());
        EXPECT_EQ(settings.ReadString(QStringLiteral("customer"), QStringLiteral("CustomerName")),
                  value);
        // The next write neither loses nor repeats what keeps it GBK.
        const QStringList kept = settings.KeptLines();
        settings.WriteString(QStringLiteral("customer"), QStringLiteral("CustomerName"), value);
        // A second write of the same value leaves the kept lines exactly as they were.
        EXPECT_EQ(TIniFile(Path()).KeptLines(), kept);
        EXPECT_EQ(
            TIniFile(Path()).ReadString(QStringLiteral("customer"), QStringLiteral("CustomerName")),
            value);
    }
}

} // namespace
