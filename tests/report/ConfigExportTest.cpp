/*
 * Tests of ConfigExport: CsvField quotes one field, Csv builds a whole list as UTF-8 bytes in a
 * plain or a spreadsheet style, and Write saves a list to a path ending in .csv or .xlsx.
 * SampleItems gives three rows with a picture, a comma in an image path, quotes in a name, a
 * two-line name and an empty code and path. The workbook test unzips the written file with
 * ZipEntries and checks its XML parts by substring. The failure test checks that a bad folder
 * throws an error naming it and leaves no file behind.
 */
#include "ConfigExport.h"
#include "ConfigItem.h"
#include "ReportTestSupport.h"
#include "ZipEntries.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <vector>

namespace {

// Fields go in the order picture, image path, caption, quantity, code. Only item 0 has a picture.
// The quantities 12 + 1 + 3 give the workbook's total of 16.
std::vector<TConfigItem> SampleItems()
{
    std::vector<TConfigItem> items(3);
    items[0] = {Filled(qRgb(0, 200, 0)), QStringLiteral("B01.bmp"), QStringLiteral("五孔插座"), 12,
                QStringLiteral("B01")};
    items[1] = {QImage(), QStringLiteral("a,b.bmp"), QStringLiteral("开关 \"16A\""), 1,
                QStringLiteral("A01")};
    items[2] = {QImage(), QString(), QStringLiteral("两行\n名称"), 3, QString()};
    return items;
}

// A field is quoted only when it holds a comma, a quote, LF or CR, and inner quotes are doubled.
// Empty text and leading or trailing blanks are left as they are.
TEST(ConfigExportTest, QuotesCsvFieldsOnlyWhenTheyNeedIt)
{
    const struct {
        const char *text, *field;
    } cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
        {" spaced ", " spaced "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ConfigExport::CsvField(QString::fromUtf8(c.text)), QString::fromUtf8(c.field))
            << c.text;
}

// A caption or code written by someone else must not run as a formula when
// the designer opens the list in a spreadsheet program.
TEST(ConfigExportTest, ASpreadsheetsCellThatWouldStartAFormulaIsText)
{
    // In the spreadsheet style, a leading =, +, -, @, tab or CR gets an apostrophe, and then the
    // field is quoted as usual. "-12" and "+3.5" stay as they are because they read as numbers,
    // and "a=b" stays because the = is not first.
    const struct {
        const char *text, *spreadsheet;
    } cases[] = {
        {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"+cmd", "'+cmd"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tTab", "'\tTab"},
        {"\rcr", "\"'\rcr\""},
        {"-12", "-12"},
        {"+3.5", "+3.5"},
        {"a=b", "a=b"},
        {"", ""},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(ConfigExport::CsvField(text, ConfigExport::TCsvStyle::Spreadsheet),
                  QString::fromUtf8(c.spreadsheet))
            << c.text;
        EXPECT_EQ(ConfigExport::CsvField(text, ConfigExport::TCsvStyle::Plain),
                  ConfigExport::CsvField(text))
            << "plain CSV keeps the data as it is";
    }
    // In a whole row, "=1+1" becomes '=1+1. The empty image path still leaves its trailing comma,
    // so the row keeps four fields.
    std::vector<TConfigItem> items(1);
    items[0].Code = QStringLiteral("=1+1");
    items[0].Caption = QStringLiteral("插座");
    items[0].Quantity = 2;
    EXPECT_TRUE(ConfigExport::Csv(items, ConfigExport::TCsvStyle::Spreadsheet)
                    .contains(QStringLiteral("'=1+1,插座,2,").toUtf8()));
}

TEST(ConfigExportTest, CsvHasTheHeaderRowThenOneRowPerItemInEitherStyle)
{
    const std::vector<TConfigItem> items = SampleItems();
    // The header is 编号,产品名称,数量,图例, and then each item gives code, caption, quantity and image
    // path. Item 2's empty code and path become empty fields at both ends of its row.
    const QByteArray rows = QStringLiteral("编号,产品名称,数量,图例\n"
                                           "B01,五孔插座,12,B01.bmp\n"
                                           "A01,\"开关 \"\"16A\"\"\",1,\"a,b.bmp\"\n"
                                           ",\"两行\n名称\",3,\n")
                                .toUtf8();
    EXPECT_EQ(ConfigExport::Csv(items, ConfigExport::TCsvStyle::Plain), rows);
    QByteArray spreadsheet = rows;
    // Row ends become CRLF; the line break inside a quoted name stays.
    spreadsheet.replace("\n", "\r\n");
    // The blanket replace above also changed the break inside the quoted "两行\n名称", so that one is
    // put back to LF.
    spreadsheet.replace("两行\r\n", "两行\n");
    // The spreadsheet style puts the UTF-8 byte order mark before the rows.
    EXPECT_EQ(ConfigExport::Csv(items, ConfigExport::TCsvStyle::Spreadsheet),
              "\xEF\xBB\xBF" + spreadsheet);
    // An empty list still gives the header row.
    EXPECT_EQ(ConfigExport::Csv({}, ConfigExport::TCsvStyle::Plain),
              QStringLiteral("编号,产品名称,数量,图例\n").toUtf8());
}

TEST(ConfigExportTest, WorkbookHoldsTheColumnsPicturesAndATotal)
{
    QTemporaryDir dir;
    // The upper-case extension still gives a workbook.
    const QString path = dir.path() + QStringLiteral("/list.XLSX");
    ConfigExport::Write(SampleItems(), path);
    const QMap<QString, QByteArray> zip = ZipEntries(ReadBytes(path));
    ASSERT_TRUE(zip.contains(QStringLiteral("xl/worksheets/sheet1.xml")))
        << zip.keys().join(u' ').toStdString();
    const QString sheet = QString::fromUtf8(zip[QStringLiteral("xl/worksheets/sheet1.xml")]);
    const QString strings = QString::fromUtf8(zip[QStringLiteral("xl/sharedStrings.xml")]);
    for (const char *text : {"编号", "产品名称", "数量", "图例", "五孔插座", "B01.bmp", "合计"})
        EXPECT_TRUE(strings.contains(QString::fromUtf8(text))) << text;
    // Either form passes, with the quotes escaped as XML entities or written literally.
    EXPECT_TRUE(strings.contains(QStringLiteral("开关 &quot;16A&quot;")) ||
                strings.contains(QStringLiteral("开关 \"16A\"")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"A1\"")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"C2\"")) &&
                sheet.contains(QStringLiteral("<v>12</v>")));
    // The total row holds SUM(C2:C4) with its cached value 16 (12 + 1 + 3).
    EXPECT_TRUE(sheet.contains(QStringLiteral("<f>SUM(C2:C4)</f><v>16</v>"))) << "the total row";
    EXPECT_EQ(sheet.count(QStringLiteral("<col ")), 4) << "column widths";
    // One picture, the first item's, anchored in its "图例" cell (D2).
    const QStringList media = zip.keys().filter(QStringLiteral("xl/media/"));
    // Items 1 and 2 have no picture, so item 0's PNG is the only media entry. It is scaled to
    // 20×20 and keeps its green fill at the centre.
    ASSERT_EQ(media.size(), 1);
    EXPECT_TRUE(zip[media[0]].startsWith("\x89PNG"));
    const QImage legend = QImage::fromData(zip[media[0]], "PNG");
    EXPECT_EQ(legend.size(), QSize(20, 20));
    EXPECT_EQ(legend.pixel(10, 10), qRgb(0, 200, 0));
    const QString drawing = QString::fromUtf8(zip[QStringLiteral("xl/drawings/drawing1.xml")]);
    // Drawing anchors count from zero, so column 3 and row 1 are cell D2.
    EXPECT_TRUE(drawing.contains(QStringLiteral("<xdr:col>3</xdr:col>")) &&
                drawing.contains(QStringLiteral("<xdr:row>1</xdr:row>")));
    // A bold format for the header.
    EXPECT_TRUE(QString::fromUtf8(zip[QStringLiteral("xl/styles.xml")]).contains(u"<b/>"));
}

TEST(ConfigExportTest, AFailedExportLeavesNothingAndKeepsAnOlderFile)
{
    QTemporaryDir dir;
    // The folder "no/such" does not exist, so Write must throw EConfigExportError with the path in
    // its message, for both formats.
    for (const char *name : {"list.csv", "list.xlsx"}) {
        const QString missingFolder =
            dir.path() + QStringLiteral("/no/such/") + QLatin1String(name);
        try {
            ConfigExport::Write(SampleItems(), missingFolder);
            ADD_FAILURE() << "no error for " << name;
        } catch (const EConfigExportError &error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(u"no/such")) << error.what();
        }
    }
    // The failed writes created neither the file nor the missing folders.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    // Writing over an older export replaces it whole.
    const QString path = dir.path() + QStringLiteral("/list.xlsx");
    // "old" is not a zip. After the write the file unzips, and listing with QDir::Hidden would
    // also catch a leftover dot-file.
    WriteBytes(path, "old");
    ConfigExport::Write(SampleItems(), path);
    EXPECT_FALSE(ZipEntries(ReadBytes(path)).isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList{QStringLiteral("list.xlsx")})
        << "no partial file is left beside it";
}

} // namespace
