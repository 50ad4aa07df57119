/*
 * Exports a list of configuration items either as a CSV file or as an xlsx workbook, chosen by the
 * file's suffix. On the CSV path, each item becomes a line of fields that are quoted as needed. In
 * spreadsheet style, cells that would start a formula are defused, lines end in CR LF, and three
 * bytes are put before the text. On the workbook path, the libxlsxwriter library is loaded at run
 * time and TWorkbookWriter fills one sheet with a header row, one row per item with its shrunk
 * legend picture, and a total row. The workbook is built in a temporary folder, then read back and
 * saved through SafeFile like the CSV. Every failure is thrown as EConfigExportError.
 */
#include "ConfigExport.h"

#include "ConfigItem.h"
#include "LegendPicture.h"
#include "SafeFile.h"
#include "XlsxLibrary.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>

namespace ConfigExport {

namespace {

// Both outputs use these four headers, in the same order as the fields Row gives and the
// workbook's columns 0 to 3.
const QString Headers[] = {QStringLiteral("编号"), QStringLiteral("产品名称"),
                           QStringLiteral("数量"), QStringLiteral("图例")};

QStringList Row(const TConfigItem &item)
{
    return {item.Code, item.Caption, QString::number(item.Quantity), item.ImagePath};
}

QString CsvLine(const QStringList &fields, TCsvStyle style)
{
    QStringList quoted;
    for (const QString &field : fields)
        quoted << CsvField(field, style);
    return quoted.join(u',');
}

// A spreadsheet program reads such a cell as a formula, whatever the file meant.
bool StartsAFormula(const QString &text)
{
    // Besides the usual formula signs, a leading tab or carriage return also counts.
    static const QString starts = QStringLiteral("=+-@\t\r");
    if (text.isEmpty() || !starts.contains(text.front()))
        return false;
    // Text that parses whole as a number is left alone, so "-5" stays as it is, while "-" alone or
    // "=A1" counts as a formula.
    bool number = false;
    text.toDouble(&number);
    return !number;
}

} // namespace

// In spreadsheet style, a formula-like cell first gets a leading apostrophe. The result is quoted
// only if it holds a comma, a quote, CR or LF, and any inner quote is doubled. For example, "=1,2"
// becomes "'=1,2" and then, because of the comma, it is wrapped in quotes.
QString CsvField(const QString &cell, TCsvStyle style)
{
    const QString text =
        style == TCsvStyle::Spreadsheet && StartsAFormula(cell) ? u'\'' + cell : cell;
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// Writes the header line, then one line per item, each ending the same way. With no items, the
// file holds only the header line.
QByteArray Csv(const std::vector<TConfigItem> &items, TCsvStyle style)
{
    const QString end =
        style == TCsvStyle::Spreadsheet ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text = CsvLine(QStringList(std::begin(Headers), std::end(Headers)), style) + end;
    for (const TConfigItem &item : items)
        text += CsvLine(Row(item), style) + end;
    QByteArray bytes = text.toUtf8();
    if (style == TCsvStyle::Spreadsheet)
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

// Files always use spreadsheet style. A failure names the file with the platform's own separators.
void WriteCsv(const std::vector<TConfigItem> &items, const QString &fileName)
{
    QString problem;
    if (!SafeFile::Write(fileName, Csv(items, TCsvStyle::Spreadsheet), &problem))
        throw EConfigExportError(
            SafeFile::CannotWrite(QDir::toNativeSeparators(fileName), problem));
}

namespace {

// Used as the reason when the library gives none of its own.
const QString NotMade = QStringLiteral("无法生成 Excel 工作簿");

// The 20-pixel legend as PNG bytes; empty without a picture.
QByteArray LegendPng(const QImage &picture)
{
    // A null picture gives no bytes, and WriteItem then inserts no image for that row.
    if (picture.isNull())
        return QByteArray();
    const QImage small = LegendPicture::Shrunk(picture, QSize(20, 20));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    return png;
}

// The workbook's sheet, filled in the order of the list, a total under "数量".
class TWorkbookWriter {
public:
    // Writes to fileName; shownName is the file the designer chose.
    TWorkbookWriter(const TXlsxLibrary &xlsx, const QString &fileName, const QString &shownName)
        : FXlsx(xlsx), FBook(FXlsx.workbook_new(QFile::encodeName(fileName).constData()))
    {
        // A null workbook is never closed by the destructor, because the destructor closes only a
        // non-null FBook.
        if (!FBook)
            throw EConfigExportError(SafeFile::CannotWrite(shownName, NotMade));
        FSheet = FXlsx.workbook_add_worksheet(FBook, "配置单");
        FBold = FXlsx.workbook_add_format(FBook);
        FXlsx.format_set_bold(FBold);
        FLegend = FXlsx.workbook_add_format(FBook);
        FXlsx.format_set_indent(FLegend, 3); // leaves room for the picture
        FXlsx.format_set_align(FLegend, LXW_ALIGN_VERTICAL_CENTER);
        FCentred = FXlsx.workbook_add_format(FBook);
        FXlsx.format_set_align(FCentred, LXW_ALIGN_VERTICAL_CENTER);
    }
    ~TWorkbookWriter()
    {
        if (FBook)
            FXlsx.workbook_close(FBook); // only after a failure: the caller drops the file
    }

    // The header goes in row 0, items in rows 1 to n, and the total in row n+1. Library rows count
    // from zero and sheet rows from one, so with three items, row is 4 after the loop and the
    // formula reads =SUM(C2:C4). The total computed here is stored as the formula's result.
    void Fill(const std::vector<TConfigItem> &items)
    {
        FXlsx.worksheet_set_column(FSheet, 0, 0, 10, nullptr);
        FXlsx.worksheet_set_column(FSheet, 1, 1, 40, nullptr);
        FXlsx.worksheet_set_column(FSheet, 2, 2, 8, nullptr);
        FXlsx.worksheet_set_column(FSheet, 3, 3, 24, nullptr);
        for (lxw_col_t col = 0; col < 4; ++col)
            FXlsx.worksheet_write_string(FSheet, 0, col, Utf8(Headers[col]), FBold);
        lxw_row_t row = 1;
        for (const TConfigItem &item : items)
            WriteItem(row++, item);
        FXlsx.worksheet_write_string(FSheet, row, 1, Utf8(QStringLiteral("合计")), FBold);
        double total = 0;
        for (const TConfigItem &item : items)
            total += item.Quantity;
        const QString formula =
            items.empty() ? QStringLiteral("=0") : QStringLiteral("=SUM(C2:C%1)").arg(row);
        FXlsx.worksheet_write_formula_num(FSheet, row, 2, Utf8(formula), FBold, total);
    }

    // Writes the file; false when it could not be written.
    bool Close()
    {
        // Setting FBook to null keeps the destructor from closing the workbook a second time.
        const lxw_error error = FXlsx.workbook_close(FBook);
        FBook = nullptr;
        return error == LXW_NO_ERROR;
    }

private:
    // The returned pointer points into FText and stays valid only until the next call, so each
    // result is passed straight to one library call.
    const char *Utf8(const QString &text)
    {
        FText = text.toUtf8();
        return FText.constData();
    }

    void WriteItem(lxw_row_t row, const TConfigItem &item)
    {
        FXlsx.worksheet_set_row(FSheet, row, 18,
                                FCentred); // 24 pixels: room for the 20-pixel picture
        FXlsx.worksheet_write_string(FSheet, row, 0, Utf8(item.Code), FCentred);
        FXlsx.worksheet_write_string(FSheet, row, 1, Utf8(item.Caption), FCentred);
        FXlsx.worksheet_write_number(FSheet, row, 2, item.Quantity, FCentred);
        FXlsx.worksheet_write_string(FSheet, row, 3, Utf8(item.ImagePath), FLegend);
        // Every row adds an entry, including an empty one, so the bytes of each inserted picture
        // stay alive until Close.
        FPictures.push_back(LegendPng(item.Picture));
        const QByteArray &png = FPictures.back();
        if (png.isEmpty())
            return;
        // The picture is set two pixels in from the cell's corner. It moves with the cell but
        // keeps its size.
        lxw_image_options options = {};
        options.x_offset = 2;
        options.y_offset = 2;
        options.object_position = LXW_OBJECT_MOVE_DONT_SIZE;
        FXlsx.worksheet_insert_image_buffer_opt(
            FSheet, row, 3, reinterpret_cast<const unsigned char *>(png.constData()),
            size_t(png.size()), &options);
    }

    const TXlsxLibrary &FXlsx;
    lxw_workbook *FBook;
    lxw_worksheet *FSheet = nullptr;
    lxw_format *FBold = nullptr;
    lxw_format *FLegend = nullptr;
    lxw_format *FCentred = nullptr;
    QByteArray FText;
    // The picture bytes must live until the workbook is written.
    std::vector<QByteArray> FPictures;
};

} // namespace

void WriteWorkbook(const std::vector<TConfigItem> &items, const QString &fileName)
{
    QString missing;
    const TXlsxLibrary *xlsx = TXlsxLibrary::Get(missing);
    if (!xlsx)
        throw EConfigExportError(
            QStringLiteral("无法导出 Excel 工作簿：找不到 libxlsxwriter（%1）。").arg(missing));
    // The library writes only to a file of its own: made in a private
    // folder, then saved like every other output.
    const QTemporaryDir scratch;
    const QString partial = scratch.filePath(QStringLiteral("book.xlsx"));
    const QString target = QDir::toNativeSeparators(fileName);
    {
        TWorkbookWriter writer(*xlsx, partial, target);
        writer.Fill(items);
        // errno is cleared first, so a nonzero value after Close can be taken as the reason
        // closing failed.
        errno = 0;
        if (!writer.Close())
            throw EConfigExportError(
                SafeFile::CannotWrite(target, errno != 0 ? SafeFile::Reason(errno) : NotMade));
    }
    QString problem;
    // The finished workbook is read back with a limit of 1024 MiB, then written to the chosen
    // name. The temporary folder removes itself when the function ends.
    const std::optional<QByteArray> bytes = SafeFile::Read(partial, 1024 * SafeFile::MiB, &problem);
    if (!bytes || !SafeFile::Write(fileName, *bytes, &problem))
        throw EConfigExportError(SafeFile::CannotWrite(target, problem));
}

void Write(const std::vector<TConfigItem> &items, const QString &fileName)
{
    // The suffix is compared without regard to case, so "a.XLSX" gives a workbook, while "a.xls"
    // or a name with no suffix gives CSV.
    if (QFileInfo(fileName).suffix().compare(u"xlsx", Qt::CaseInsensitive) == 0)
        WriteWorkbook(items, fileName);
    else
        WriteCsv(items, fileName);
}

} // namespace ConfigExport
