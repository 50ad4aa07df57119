// Drawing the report's pages; the layout is in Report.cpp.

#include "Report.h"

#include "GraphControl.h"
#include "GraphExport.h"
#include "GraphFont.h"
#include "LegendPicture.h"
#include "MetafileCanvas.h"
#include "ReportTexts.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

// Caps each side of the preview bitmap in DrawDrawing, so one drawing's bitmap holds at most 8000
// × 8000 RGB32 pixels (256 MB), however far the painter is scaled.
constexpr int MaxBitmapSide = 8000;
// The height in page units of the band at the bottom of the frame where the page number is
// centred.
constexpr int FooterHeight = 100;
// A scheme value longer than its cell wraps onto at most this many lines;
// one that needs more is set smaller, down to MinFieldScale of the report's
// size (about 5 points on paper), and only beyond that cut short with "…".
constexpr int FieldLines = 5;
// FitField shrinks by 0.9 per try and stops at the first scale whose next step would fall below
// this. The tries are 1, 0.9, 0.81, 0.729, 0.656, 0.590 and 0.531; the next one, 0.478, is under
// 0.5, so seven sizes are tried.
constexpr double MinFieldScale = 0.5;

// A black pen at least one device pixel wide, one page unit where that is more.
QPen ReportPen(const QPainter &painter)
{
    // m11 is the horizontal scale, and 1e-6 keeps a degenerate transform from dividing by zero. At
    // 0.2 device pixels per unit the pen is 5 units wide, which is one pixel. At 2 pixels per unit
    // it stays at 1 unit, which is two pixels.
    const double scale = std::max(std::abs(painter.worldTransform().m11()), 1e-6);
    QPen pen(Qt::black);
    pen.setWidthF(std::max(1.0, 1.0 / scale));
    return pen;
}

// Whether the painter writes a PDF: QPdfWriter, and QPrinter on CUPS.
bool WritesPdf(QPainter &painter)
{
    // A painter that is not active has no paint engine, so the engine is checked before its type
    // is read.
    return painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
}

// A value as one line of text: line breaks and tabs typed into a field are blanks.
QString OneLine(QString text)
{
    // Replaced in place in the copy taken by value, so the string keeps its length and the
    // caller's value is unchanged.
    for (QChar &c : text)
        if (c == u'\n' || c == u'\r' || c == u'\t')
            c = u' ';
    return text;
}

} // namespace

QString TReport::Title() const
{
    return ReportTexts::ReportTitle(FInput.Scheme.ProjectName);
}

void TReport::DrawPage(QPainter &painter, int page, TDrawMode mode)
{
    // Cleared first, so a page that does not reach DrawDrawing, or is out of range, leaves no
    // drawing rectangle from an earlier page.
    FLastDrawingRect = QRect();
    if (page < 1 || page > PageCount())
        return;
    // Paired with the restore at the end, so the pen, brush, render hints and font set here do not
    // outlast the call.
    painter.save();
    painter.setPen(ReportPen(painter));
    painter.setBrush(Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Bold(painter, false);
    // Page 1 is the wiring page, the last page is the guard page, and every page between them is a
    // configuration page. With PageCount 4, pages 2 and 3 draw FConfigPages[0] and [1].
    if (page == 1)
        DrawWiringPage(painter, mode);
    else if (page == PageCount())
        DrawGuardPage(painter);
    else
        DrawConfigPage(painter, FConfigPages[size_t(page - 2)]);
    // The footer starts where the page's content starts: 50 in on the first and last pages and 100
    // in on configuration pages.
    DrawFooter(painter, FPage.left() + (page == 1 || page == PageCount() ? 50 : 100), page);
    Bold(painter, false);
    painter.restore();
}

void TReport::DrawFrame(QPainter &painter) const
{
    // Inset by half the pen width, so the whole stroke lies inside FPage and is not cut at the
    // page's edge.
    const double half = painter.pen().widthF() / 2;
    painter.drawRect(QRectF(FPage).adjusted(half, half, -half, -half));
}

void TReport::DrawFooter(QPainter &painter, int x, int page) const
{
    const int bottom = FPage.top() + FPage.height();
    const int right = FPage.left() + FPage.width();
    // The band runs from x to 100 short of the right edge, and the page number is centred in it on
    // one line.
    painter.drawText(QRect(x, bottom - FooterHeight, right - 100 - x, FooterHeight),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                     ReportTexts::PageNumber(page, PageCount()));
}

// --- Page 1 ---

void TReport::DrawWiringPage(QPainter &painter, TDrawMode mode)
{
    DrawFrame(painter);
    const int L = FPage.left(), T = FPage.top(), W = FPage.width();
    const int Rt = L + W, B = T + FPage.height();
    Bold(painter, true);
    // h and w are measured in the bold font. Every value cell starts w past its label's x, in both
    // columns.
    const int h = TextHeight(painter, QStringLiteral("方案名称："));
    const int w = TextWidth(painter, QStringLiteral("设计师姓名："));
    const int x = L + 50;
    int y = T + 50;
    // The second column starts 100 past the middle of the page's width, counted from x.
    const int x2 = W / 2 + x + 100;
    const TSchemeData &scheme = FInput.Scheme;
    // A row of up to two fields, each value wrapped within its cell: to the
    // second column less the page's margin, or to the page's margin where
    // there is no second field. A row is as high as its tallest value.
    const auto row = [&](const QString &label, const QString &value, const QString &label2,
                         const QString &value2) {
        const bool two = !label2.isEmpty();
        // The first value wraps 50 short of the second column, or 50 short of the page's right
        // edge when the row has only one field.
        const TFieldText first = FitField(painter, value, (two ? x2 - 50 : Rt - 50) - (x + w), h);
        Text(painter, x, y, label);
        DrawField(painter, x + w, y, first);
        int height = std::max(h, first.Height());
        if (two) {
            const TFieldText second = FitField(painter, value2, Rt - 50 - (x2 + w), h);
            Text(painter, x2, y, label2);
            DrawField(painter, x2 + w, y, second);
            height = std::max(height, second.Height());
        }
        return height;
    };
    // Each row moves y down by its own height plus 10, so a value that wrapped pushes later rows
    // down.
    y += row(QStringLiteral("方案名称："), scheme.ProjectName, QString(), QString()) + 10;
    y += row(QStringLiteral("客户姓名："), scheme.CustomerName, QStringLiteral("客户电话："),
             scheme.CustomerPhone) +
         10;
    y += row(QStringLiteral("客户地址："), scheme.CustomerAddress, QStringLiteral("客户EMail："),
             scheme.CustomerEmail) +
         10;
    // The advice keeps its distance from the last row as far as it grew.
    y += row(QStringLiteral("设计师公司："), scheme.DesignerCompany, QStringLiteral("设计师名字："),
             scheme.DesignerName) -
         h;
    Bold(painter, false);
    // The last row added only its height less h. Adding 2h + 13 puts the first advice line h + 13
    // below that row's bottom, whatever the row's height.
    y += 2 * h + 13;
    const QStringList &advice = ReportTexts::WiringAdvice();
    for (int i = 0; i < advice.size(); ++i) {
        if (i > 0)
            y += h + 3;
        // The first advice line is bold as a heading; the rest are plain.
        Bold(painter, i == 0);
        Text(painter, x, y, advice[i]);
    }
    Bold(painter, false);
    y += h + 130;
    Bold(painter, true);
    Text(painter, x, y, QStringLiteral("电路设计图"));
    Bold(painter, false);
    y += h + 10;
    // The wiring drawing gets a square that ends 100 short of the right edge and 200 above the
    // bottom, which keeps it clear of the footer. When no room is left (s ≤ 0), nothing is drawn
    // and FLastDrawingRect stays empty.
    const int s = std::min(Rt - 100 - x, B - 200 - y);
    if (s > 0)
        DrawDrawing(painter, FInput.Wiring, QRect(x, y, s, s), TPlacing::Centred, mode);
}

TReport::TFieldText TReport::FitField(QPainter &painter, const QString &value, int width,
                                      int h) const
{
    const QString text = OneLine(value);
    const QFont font = painter.font();
    QTextOption option;
    // Breaks inside a word when no word boundary fits, so a long unbroken value such as an e-mail
    // address still wraps within the cell.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    TFieldText field;
    // The text is laid out afresh at each size. The loop ends only by a return: once the text
    // fits, or at the last size.
    for (double scale = 1;; scale *= 0.9) {
        const bool last = scale * 0.9 < MinFieldScale;
        QFont scaled = font;
        scaled.setPointSizeF(font.pointSizeF() * scale);
        QTextLayout layout(text, scaled, painter.device());
        layout.setTextOption(option);
        field = TFieldText();
        field.Scale = scale;
        // The line step shrinks with the font. With h = 40 at scale 0.81 it is 32, and it is never
        // below 1.
        field.Pitch = std::max(1, int(std::lround(h * scale)));
        layout.beginLayout();
        int overflow = -1; // where the text that found no line begins
        int lastStart = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // A width of at least 1 lets a cell with no room still be laid out, one character or
            // so per line.
            line.setLineWidth(std::max(width, 1));
            // A sixth line means the text does not fit in FieldLines lines. Its start is noted and
            // the layout stops.
            if (field.Lines.size() == FieldLines) {
                overflow = line.textStart();
                break;
            }
            lastStart = line.textStart();
            // Each line is cut from the text by its start and length, and trimmed of the blank it
            // broke at.
            field.Lines << text.mid(lastStart, line.textLength()).trimmed();
        }
        layout.endLayout();
        if (overflow < 0)
            return field;
        if (last) {
            // Still too long at the smallest size: the last line ends in "…".
            const QFontMetricsF metrics(scaled, painter.device());
            // The fifth line is replaced by everything from its start to the end, elided to the
            // cell width. This keeps the lines already on the page and ends the last one in "…".
            field.Lines.back() = metrics.elidedText(text.mid(lastStart).trimmed(), Qt::ElideRight,
                                                    std::max(width, 1));
            return field;
        }
    }
}

void TReport::DrawField(QPainter &painter, int x, int y, const TFieldText &field) const
{
    if (field.Lines.isEmpty())
        return;
    const QFont font = painter.font();
    QFont scaled = font;
    // The same scaled font FitField measured with, so the lines are drawn at the width they were
    // broken for.
    scaled.setPointSizeF(font.pointSizeF() * field.Scale);
    painter.setFont(scaled);
    for (const QString &line : field.Lines) {
        Text(painter, x, y, line);
        y += field.Pitch;
    }
    // Restores the caller's font, so the label of the next field keeps the unscaled size.
    painter.setFont(font);
}

// --- Page 2 and its continuations ---

void TReport::DrawConfigPage(QPainter &painter, const TConfigPage &page)
{
    DrawFrame(painter);
    const int x = FPage.left() + 100;
    Bold(painter, true);
    Text(painter, x, FPage.top() + 50, QStringLiteral("配置单"));
    Bold(painter, false);
    if (page.Table)
        DrawTable(painter, page, FPage.top() + 50);
    if (page.CommentHeading) {
        Bold(painter, true);
        // The "备注：" heading sits above the comment box by 10, plus one row height, plus 50,
        // measured from CommentTop as the layout set it.
        Text(painter, x, page.CommentTop - 10 - FRowHeight - 50, QStringLiteral("备注："));
        Bold(painter, false);
        DrawComment(painter, page);
    }
}

int TReport::DrawTable(QPainter &painter, const TConfigPage &page, int y) const
{
    const int L = FPage.left(), W = FPage.width(), Rt = L + W;
    const int h = FRowHeight;
    // The table is two columns of items. With a page width of 1900, half is 500 and q is 650, so
    // the second column starts 900 right of the first and each quantity stands 650 past its
    // column's start.
    const int half = (W - 900) / 2;
    const int q = 150 + half;
    int x = L + 100;
    y += h + 50;
    painter.drawLine(L + 100, y, Rt - 100, y);
    y += 50;
    for (const int column : {x, x + half + 400}) {
        Text(painter, column, y, QStringLiteral("图例"));
        Text(painter, column + 150, y, QStringLiteral("编号"));
        Text(painter, column + 350, y, QStringLiteral("产品名称"));
        Text(painter, column + q, y, QStringLiteral("数量"));
    }
    // Each row holds two items, so row numbers are doubled into item indexes. FirstRow 3 with
    // RowCount 4 draws items 6 to 13, cut short at the item count.
    const int first = page.FirstRow * 2;
    const int end = std::min(FConfigItems.Count(), (page.FirstRow + page.RowCount) * 2);
    for (int i = first; i < end; ++i) {
        // An even index starts a new row: a rule across the table, then 50 down to the row's text.
        // An odd index moves to the second column.
        if (i % 2 == 0) {
            y += h + 5;
            x = L + 100;
            painter.drawLine(x, y, Rt - 100, y);
            y += 50;
        } else {
            x += half + 400;
        }
        DrawItem(painter, i, x, y);
    }
    // A closing rule under the last row. Its y is returned; DrawConfigPage does not use it.
    y += h + 5;
    painter.drawLine(L + 100, y, Rt - 100, y);
    return y;
}

void TReport::DrawItem(QPainter &painter, int index, int x, int y) const
{
    const TConfigItem &item = FConfigItems[index];
    const int h = FRowHeight;
    // The legend picture gets a square of h + 30 that starts 30 above the text's y.
    LegendPicture::Draw(painter, QRect(x, y - 30, h + 30, h + 30), item.Picture);
    // Computed the same way as q in DrawTable, so quantities line up under the "数量" heading.
    const int q = 150 + (FPage.width() - 900) / 2;
    Text(painter, x + 150, y, item.Code);
    Text(painter, x + 350, y, item.Caption);
    Text(painter, x + q, y, QString::number(item.Quantity));
}

void TReport::DrawComment(QPainter &painter, const TConfigPage &page) const
{
    if (page.LineCount <= 0)
        return;
    const int x = FPage.left() + 100;
    const int right = FPage.left() + FPage.width() - x - 50;
    painter.save();
    // Text outside the box is cut off.
    painter.setClipRect(QRect(x, page.CommentTop, right - x, page.CommentBottom - page.CommentTop),
                        Qt::IntersectClip);
    // Line positions count from the top of the whole comment. Subtracting the y of the page's
    // first line puts that line at CommentTop.
    const double shift = FComment->lineAt(page.FirstLine).y();
    painter.setPen(QPen(Qt::black));
    for (int i = page.FirstLine; i < page.FirstLine + page.LineCount; ++i)
        FComment->lineAt(i).draw(&painter, QPointF(x, page.CommentTop - shift));
    painter.restore();
}

// --- Last page ---

void TReport::DrawGuardPage(QPainter &painter)
{
    Bold(painter, false);
    const int h = TextHeight(painter, QStringLiteral("配电箱线路图"));
    DrawFrame(painter);
    const int L = FPage.left(), T = FPage.top();
    const int Rt = L + FPage.width(), B = T + FPage.height();
    const int x = L + 50;
    int y = T + 50 + h + 10;
    const QStringList &advice = ReportTexts::GuardAdvice();
    for (int i = 0; i < advice.size(); ++i) {
        if (i > 0)
            y += h + 3;
        Bold(painter, i == 0);
        Text(painter, x, y, advice[i]);
    }
    Bold(painter, false);
    y += 200;
    Bold(painter, true);
    Text(painter, x, y, QStringLiteral("配电箱线路图"));
    Bold(painter, false);
    y += h + 50;
    // The guard drawing fills the width to 100 short of the right edge and the height down to 200
    // above the bottom, placed top-left. It is always drawn in Printer mode, even in the preview.
    const int w = Rt - 100 - x;
    const int left = B - 200 - y;
    if (w > 0 && left > 0)
        DrawDrawing(painter, FInput.Guard, QRect(x, y, w, left), TPlacing::TopLeft,
                    TDrawMode::Printer);
}

// --- The drawings ---

void TReport::DrawDrawing(QPainter &painter, TGraphControl *graph, const QRect &area,
                          TPlacing placing, TDrawMode mode)
{
    if (!graph)
        return;
    // The metafile comes back as a unique_ptr and is released when the method returns.
    const std::unique_ptr<TMetafile> picture = graph->GetAsMetafile();
    // An empty picture draws nothing and leaves FLastDrawingRect empty.
    if (picture->Width() <= 0 || picture->Height() <= 0)
        return;
    // The width first, as far as the height left allows.
    QRect target = area;
    // qint64 keeps the product of two sizes from overflowing int. Example: an area of 1000 × 800
    // and a picture of 2000 × 1000 give a height of 500, so the target is 1000 × 500; when centred
    // it moves 150 down.
    const qint64 height = qint64(area.width()) * picture->Height() / picture->Width();
    if (height <= area.height())
        target.setHeight(int(height));
    else
        target.setWidth(int(qint64(area.height()) * picture->Width() / picture->Height()));
    if (placing == TPlacing::Centred)
        target.moveTo(area.left() + (area.width() - target.width()) / 2,
                      area.top() + (area.height() - target.height()) / 2);
    // Records where the drawing landed, in page units, for whoever asks after DrawPage.
    FLastDrawingRect = target;
    if (mode == TDrawMode::Printer) {
        painter.save();
        painter.setClipRect(target, Qt::IntersectClip);
        // A PDF painter plays the recording through GraphExport::WithPdfFace; any other painter
        // draws the metafile directly. Either way it is clipped to the target.
        if (WritesPdf(painter))
            GraphExport::WithPdfFace(picture->Recording()).Play(painter, QRectF(target));
        else
            picture->Draw(painter, QRectF(target));
        painter.restore();
        return;
    }
    // The preview's bitmap is made at the size it is shown, not at the
    // drawing's own size, which a far-away node can make huge.
    const QRectF shown = painter.worldTransform().mapRect(QRectF(target));
    const QSize size(std::clamp(int(std::ceil(shown.width())), 1, MaxBitmapSide),
                     std::clamp(int(std::ceil(shown.height())), 1, MaxBitmapSide));
    QImage bitmap(size, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    {
        QPainter canvas(&bitmap);
        canvas.setRenderHint(QPainter::Antialiasing);
        canvas.setRenderHint(QPainter::TextAntialiasing);
        canvas.setRenderHint(QPainter::SmoothPixmapTransform);
        picture->Draw(canvas, QRectF(0, 0, size.width(), size.height()));
    }
    // The bitmap is stretched back over the target in page units, which under the painter's
    // transform is close to one bitmap pixel per device pixel.
    painter.drawImage(QRectF(target), bitmap);
}
