#include "LibraryCheck.h"
#include "SafeFile.h"
#include "XmlDocument.h"
#include "iconstore.h"

#include "BitmapCodec.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class HostileLibraryTest : public ::testing::Test {
protected:
    QString Write(const QByteArray &bytes, const QString &name = QStringLiteral("iconstore.xml"))
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // The message the library fails with; empty when it loads.
    static QString Failure(const QString &path)
    {
        try {
            TIconstore library(path);
        } catch (const EXMLDocError &error) {
            return error.Message();
        }
        return QString();
    }

    static QString ExpansionPast(const QString &path)
    {
        return QStringLiteral("符号库文件“%1”中的实体展开超过了上限 200000 个字符").arg(path);
    }

    // Declares e0 ... e<levels-1>: e0 is ten "x", each further one ten
    // references to the one before, so that eK expands to 10^(K+1) characters.
    static QByteArray Entities(int levels, const QByteArray &more = QByteArray())
    {
        QByteArray dtd = "<!DOCTYPE iconstore [\n<!ENTITY e0 \"xxxxxxxxxx\">\n";
        for (int i = 1; i < levels; ++i)
            dtd += "<!ENTITY e" + QByteArray::number(i) + " \"" +
                   QByteArray("&e" + QByteArray::number(i - 1) + ";").repeated(10) + "\">\n";
        return dtd + more + "]>\n";
    }

    static QByteArray Caption(const QByteArray &text)
    {
        return "<iconstore><icon><caption>" + text + "</caption></icon></iconstore>";
    }

    QTemporaryDir dir;
};

// A FIFO, a device or a huge file named as the library is refused before a
// byte is read: the message names the file and the reason, and nothing hangs
// waiting for a writer or reads without end.
TEST_F(HostileLibraryTest, FilesThatAreNotALibraryAreRefusedWithTheReason)
{
    const QString fifo = dir.filePath(QStringLiteral("fifo.xml"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("zero.xml"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString huge = dir.filePath(QStringLiteral("huge.xml"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(SafeFile::LibraryLimit + 1)); // sparse: no disk used
    }
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {fifo, QStringLiteral("不是普通文件")},
        {zero, QStringLiteral("不是普通文件")},
        {huge, QStringLiteral("文件太大（上限 64 MB）")},
        {dir.path(), QStringLiteral("是文件夹，不是文件")},
        {dir.filePath(QStringLiteral("missing.xml")), QStringLiteral("文件或文件夹不存在")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(Failure(c.path), SafeFile::CannotRead(c.path, c.reason));
    }
}

// References that together would add more than the limit are refused before
// any is expanded, however they are spread or nested.
TEST_F(HostileLibraryTest, EntityExpansionPastTheLimitIsRefused)
{
    const QByteArray thousand = "&e2;";
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        // 10^9 characters from one reference.
        {"nested", Entities(9) + Caption("&e8;")},
        // Each reference within the reader's own limit per reference, 10^8
        // characters together.
        {"many", Entities(3) + Caption(thousand.repeated(100000))},
        {"many in UTF-16", "\xFF\xFE" + QStringEncoder(QStringConverter::Utf16LE)
                                            .encode(QString::fromLatin1(
                                                Entities(3) + Caption(thousand.repeated(100000))))},
        {"attributes", Entities(3) + "<iconstore><icon a=\"" + thousand.repeated(150) + "\" b=\"" +
                           thousand.repeated(51) + "\"/></iconstore>"},
        {"elements", Entities(3) + "<iconstore>" +
                         ("<icon><caption>" + thousand + "</caption></icon>").repeated(201) +
                         "</iconstore>"},
        {"cycle",
         "<!DOCTYPE iconstore [<!ENTITY a \"x&b;\"><!ENTITY b \"y&a;\">]>" + Caption("&a;")},
        // The reader keeps the first; a name declared twice is counted with
        // every text it was given.
        {"redeclared", "<!DOCTYPE iconstore [<!ENTITY a \"x\"><!ENTITY a \"" +
                           QByteArray(200000, 'y') + "\">]>" + Caption("&a;")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(c.bytes, QLatin1String(c.name));
        EXPECT_EQ(Failure(path), ExpansionPast(path));
    }
}

// The document type definition is expanded as it is read, before anything
// can be counted: an attribute default or a parameter entity that expands an
// entity is refused there.
TEST_F(HostileLibraryTest, ExpansionInTheDocumentTypeDefinitionIsRefused)
{
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"default",
         Entities(3, "<!ATTLIST icon a CDATA \"" + QByteArray("&e2;").repeated(100000) + "\">") +
             Caption("x")},
        {"parameter",
         "<!DOCTYPE iconstore [<!ENTITY % p \"<!ENTITY q 'qqqq'>\"> %p; ]><iconstore/>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(c.bytes, QLatin1String(c.name));
        const QString message = Failure(path);
        EXPECT_TRUE(message.startsWith(
            QStringLiteral("符号库文件“%1”的文档类型定义中展开了实体（第 ").arg(path)))
            << message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral("；实体只能在正文中使用")))
            << message.toStdString();
    }
}

// Up to the limit a document with entities loads as it always did; what the
// reader does not expand (comments, CDATA, character and predefined
// references) is not counted.
TEST_F(HostileLibraryTest, DocumentsWithinTheLimitsLoad)
{
    const QByteArray ten = "&e3;"; // 10,000 characters
    const QByteArray unexpanded = "<!--" + ten.repeated(50) + "--><![CDATA[" + ten.repeated(50) +
                                  "]]><?pi " + ten.repeated(50) + "?>";
    const struct {
        const char *name;
        QByteArray bytes;
        qsizetype captionSize;
    } cases[] = {
        {"at the limit", Entities(4) + Caption(ten.repeated(20)), 200000},
        {"unexpanded", Entities(4) + Caption(ten.repeated(19) + unexpanded), 190000 + 200},
        {"predefined", Caption(QByteArray("&amp;&#x4E00;").repeated(100000)), 200000},
        {"attribute and text",
         Entities(4) + "<iconstore a=\"" + ten.repeated(10) + "\"><icon><caption>" +
             ten.repeated(10) + "</caption></icon></iconstore>",
         100000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(c.bytes, QLatin1String(c.name));
        ASSERT_EQ(Failure(path), QString());
        const TIconstore library(path);
        ASSERT_EQ(library.IconCount(), 1);
        EXPECT_EQ(library.Icon(0)->Caption().size(), c.captionSize);
    }
    // One character more than the limit.
    const QString over = Write(Entities(4, "<!ENTITY y \"y\">") + Caption(ten.repeated(20) + "&y;"),
                               QStringLiteral("over.xml"));
    EXPECT_EQ(Failure(over), ExpansionPast(over));
}

// A document with entities is counted in the text the reader decodes: any
// encoding it declares reads as without entities.
TEST_F(HostileLibraryTest, EntitiesReadInEveryEncoding)
{
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>"
                                        "<!DOCTYPE iconstore [<!ENTITY lamp \"吸顶灯\">]>"
                                        "<iconstore><icon><caption>&lamp;，二号</caption>"
                                        "<comment>&#x4E00;&lt;</comment></icon></iconstore>");
    const struct {
        const char *declared;
        const char *encoder;
        QByteArray prefix;
    } cases[] = {{"UTF-8", "UTF-8", ""},
                 {"UTF-16", "UTF-16LE", "\xFF\xFE"},
                 {"GBK", "GBK", ""},
                 {"GB18030", "GB18030", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.declared);
        QStringEncoder encoder(c.encoder);
        const QByteArray bytes = c.prefix + encoder.encode(text.arg(QLatin1String(c.declared)));
        const TIconstore library(Write(bytes, QStringLiteral("%1.xml").arg(c.declared)));
        ASSERT_EQ(library.IconCount(), 1);
        EXPECT_EQ(library.Icon(0)->Caption(), QStringLiteral("吸顶灯，二号"));
        EXPECT_EQ(library.Icon(0)->Comment(), QStringLiteral("一<"));
    }
}

// The tree is as deep and as large as the limits allow, and no more: a
// document made to nest or multiply elements fails with a message.
TEST_F(HostileLibraryTest, DepthAndElementCountAreBounded)
{
    const auto nested = [](int depth) {
        return "<iconstore>" + QByteArray("<a>").repeated(depth - 1) +
               QByteArray("</a>").repeated(depth - 1) + "</iconstore>";
    };
    EXPECT_EQ(Failure(Write(nested(TXMLDocument::DepthLimit), QStringLiteral("deep.xml"))),
              QString());
    const QString deeper =
        Write(nested(TXMLDocument::DepthLimit + 1), QStringLiteral("deeper.xml"));
    EXPECT_TRUE(Failure(deeper).startsWith(
        QStringLiteral("符号库文件“%1”中的元素嵌套超过了上限 256 层（第 1 行，第 ").arg(deeper)))
        << Failure(deeper).toStdString();

    const QString many = Write(
        "<iconstore>" + QByteArray("<a/>").repeated(TXMLDocument::ElementLimit) + "</iconstore>",
        QStringLiteral("many.xml"));
    EXPECT_TRUE(Failure(many).startsWith(
        QStringLiteral("符号库文件“%1”中的元素超过了上限 500000 个（第 1 行，第 ").arg(many)))
        << Failure(many).toStdString();
}

// The palette tags symbols by index and keeps tags from 9,999 up for its
// tools: a library of more icons than that is a problem of the library.
TEST_F(HostileLibraryTest, LibraryCheckReportsMoreIconsThanThePalettePlaces)
{
    QDir(dir.path()).mkpath(QStringLiteral("iconstore/20"));
    QDir(dir.path()).mkpath(QStringLiteral("iconstore/150"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    Write(BitmapCodec::Encode24(image), QStringLiteral("iconstore/20/s.bmp"));
    Write(BitmapCodec::Encode24(image), QStringLiteral("iconstore/150/l.bmp"));
    for (int count : {LibraryCheck::IconLimit, LibraryCheck::IconLimit + 1}) {
        SCOPED_TRACE(count);
        QByteArray bytes = "<iconstore>";
        for (int i = 0; i < count; ++i)
            bytes += QStringLiteral("<icon><caption>灯%1</caption><system>电器线路</system>"
                                    "<type>灯</type><smallimage>s.bmp</smallimage>"
                                    "<largeimage>l.bmp</largeimage><ref>灯0</ref>"
                                    "<code>F%1</code></icon>")
                         .arg(i)
                         .toUtf8();
        const TIconstore library(Write(bytes + "</iconstore>"));
        ASSERT_EQ(library.IconCount(), count);
        const QStringList expected =
            count > LibraryCheck::IconLimit
                ? QStringList{QStringLiteral(
                      "the library holds 10000 icons; the palette places at most 9999, icons "
                      "from 9999 up would take the tags of its tools")}
                : QStringList();
        EXPECT_EQ(LibraryCheck::Problems(library, dir.path()), expected);
    }
}

} // namespace
