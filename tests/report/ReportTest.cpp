#include "Report.h"
#include "MetafileCanvas.h"
#include "ReportOutput.h"
#include "ReportTestSupport.h"
#include "ReportTexts.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using MetafileRecord::TOp;
using MetafileRecord::TOpKind;

// The recorded operations of one page, in page units (the recording
// device is scaled by dpi / 300 and read back divided by that).
struct TPage {
    std::vector<TOp> Ops;
    double Scale = 1;

    std::vector<const TOp *> Texts(const QString &text) const
    {
        std::vector<const TOp *> found;
        for (const TOp &op : Ops)
            if (op.Kind == TOpKind::Text && op.Text == text)
                found.push_back(&op);
        return found;
    }
    const TOp *Text(const QString &text) const
    {
        const auto found = Texts(text);
        EXPECT_EQ(found.size(), 1u) << text.toStdString();
        return found.empty() ? nullptr : found.front();
    }
    int Weight(const QString &text) const // -1 when missing
    {
        const TOp *op = Text(text);
        return op ? op->Font.Weight : -1;
    }
    QPointF At(const QString &text) const // baseline origin in units
    {
        const TOp *op = Text(text);
        return op ? op->Origin / Scale : QPointF(-1, -1);
    }
    // The lowest baseline of any text but the footer, in units.
    double LowestText() const
    {
        double lowest = 0;
        for (const TOp &op : Ops)
            if (op.Kind == TOpKind::Text && !op.Text.startsWith(u"第 "))
                lowest = std::max(lowest, op.Origin.y() / Scale);
        return lowest;
    }
    int HorizontalLines() const
    {
        int lines = 0;
        for (const TOp &op : Ops)
            if (op.Kind == TOpKind::Polyline)
                for (const QPolygonF &line : op.Polygons)
                    lines += line.size() == 2 && line[0].y() == line[1].y();
        return lines;
    }
};

// The advice as the customer reads it, word for word and blank for blank:
// on switches and sockets (page 1; line 0 the bold heading)...
const char16_t *const SwitchAndSocketAdvice[] = {
    u"选择开关、插座的要点",
    u"1、开关在、插座以及导线截面必须按照家用电器的工作电流和照明灯具电流来选择。",
    u"2、照明灯具由开关控制，开关的额定电流必须大于其控制所有灯具的总电流，选择16A的开关比较保险。",
    u"3、电源插座须设分支回路",
    u"4、空调电源插座：",
    u"   ◆一个空调回路中，插座不要超过2个。",
    u"   ◆1.5匹以上空调应该选用16A插座。",
    u"   ◆1.5匹以下空调可以选用10A插座。",
    u"   ◆壁挂式空调电源插座安装高度一般不低于2.2米。",
    u"   ◆大容量柜式空调宜单独设供电回路及电源插座。",
    u"5、厨房、卫生间因家用电器较多，宜单独设电源插座回路。",
    u"6、较大功率的电热水器（ 1500W）应单独设电源插座回路。",
    u"7、卧室、起居室等以照明用电为主的房间可按照数量的多少设二至三个电源插座回路。",
    u"8、卫生间的插座应加防溅盒，还必须做局部的等电位联接，以提高用电的安全性。",
    u"9、厨房电源插座的数量要考虑到日后家用电器的增加，应预留插座。",
    u"10、安装高度低于1."
    u"8米的插座，必须采用带有保护门的插座。主要用于保护孩童的人身安全，避免因淘气遭电击。",
    u"知识小库：",
    u"   ◆安全性是选择家居电气产品的首要因素。",
};

// ... and on wire sections and breakers (the last page; line 0 bold, line
// 6 regular like the rest).
const char16_t *const WireAndBreakerAdvice[] = {
    u"装修中导线截面的选择",
    u"  "
    u"1、进户线采用铜芯导线，普通住宅的截面不应少于10平方毫米。中档住宅为16平方毫米，高档住宅为25平"
    u"方",
    u"     毫米。",
    u"  2、分支回路采用铜芯导线，截面不应小于2.5平方毫米。照明回路采用铜芯导线，截面可选平方毫米。",
    u"  3、厨房卫生间电源插座回路用2.5平方毫米铜芯导线。",
    u"  4、空调回路宜选择4平方毫米铜芯导线。",
    u"选择家用小型断路器及漏电开关的要点",
    u"      "
    u"家居用电应按照照明回路、电源插座回路、空调回路，分开布线。这样当其中一个回路出现故障时，其他",
    u"  回路仍可正常供电，不会给正常生活带来过多的影响。",
    u"      插座回路须安装漏电开关，防止因家用电器漏电造成人身电击事故。",
    u"  1、插座回路一般选择16A/30mA的漏电保护断路器，照明回路一般选择10A－16A小型断路器。",
    u"  2、空调回路一般选择16A－25A小型断路器, 壁挂式空调电源插座支路可以不装漏电开关。",
    u"  3、住户配电箱总开关选择32－40A小型断路器或隔离开关。",
    u"  "
    u"4、断路器类型可采用双极或1P＋N（相线＋中性线）断路器，当线路出现短路或漏电故障时，断路器可立"
    u"即切",
    u"     断电源的相（火）线和中性（零）线，确保人身安全及用电设备安全。",
};

template <size_t N> QStringList Lines(const char16_t *const (&lines)[N])
{
    QStringList list;
    for (const char16_t *line : lines)
        list << QString::fromUtf16(line);
    return list;
}

// Text runs that font fallback split (CJK from one face, digits from
// another) joined again where one continues the other on its baseline.
std::vector<TOp> Merged(const std::vector<TOp> &ops)
{
    std::vector<TOp> merged;
    double end = 0;
    for (const TOp &op : ops) {
        double width = 0;
        for (int advance : op.Advances)
            width += advance;
        TOp *last = merged.empty() ? nullptr : &merged.back();
        if (op.Kind == TOpKind::Text && last && last->Kind == TOpKind::Text &&
            std::abs(last->Origin.y() - op.Origin.y()) < 0.5 && std::abs(end - op.Origin.x()) < 2) {
            last->Text += op.Text;
        } else {
            merged.push_back(op);
        }
        if (op.Kind == TOpKind::Text)
            end = op.Origin.x() + width;
    }
    return merged;
}

// What one of poppler's command-line tools prints for a file, or nothing
// when the tool is not installed.
std::optional<QString> Poppler(const char *tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    if (program.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A PDF's text without the blanks and line breaks extractors space it with.
std::optional<QString> PdfText(const QString &pdf)
{
    std::optional<QString> text = Poppler("pdftotext", {pdf, QStringLiteral("-")});
    if (text)
        text->remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

std::optional<QString> PdfTitle(const QString &pdf)
{
    const std::optional<QString> info =
        Poppler("pdfinfo", {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf});
    if (!info)
        return std::nullopt;
    const QRegularExpressionMatch title =
        QRegularExpression(QStringLiteral("^Title:\\s*(.*)$"), QRegularExpression::MultilineOption)
            .match(*info);
    return title.hasMatch() ? title.captured(1).trimmed() : QString();
}

// The bounds of the pixels in the area that pass the test.
template <typename TTest> QRect Bounds(const QImage &image, const QRect &area, TTest test)
{
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

bool Dark(QRgb pixel)
{
    return qGray(pixel) < 128;
}

bool Near(QRgb pixel, QRgb colour, int tolerance)
{
    return std::abs(qRed(pixel) - qRed(colour)) <= tolerance &&
           std::abs(qGreen(pixel) - qGreen(colour)) <= tolerance &&
           std::abs(qBlue(pixel) - qBlue(colour)) <= tolerance;
}

// The y of each horizontal rule that runs from x = from to x = to: rows
// dark nearly all along, a rule between two pixel rows taking both.
std::vector<int> Rules(const QImage &image, int from, int to)
{
    std::vector<int> rules;
    int first = -1;
    for (int y = 5; y < image.height() - 5; ++y) {
        int dark = 0;
        for (int x = from; x < to; ++x)
            dark += qGray(image.pixel(x, y)) < 200;
        const bool rule = dark >= (to - from) * 98 / 100;
        if (rule && first < 0)
            first = y;
        if (!rule && first >= 0) {
            rules.push_back((first + y) / 2);
            first = -1;
        }
    }
    return rules;
}

// The sum of a text run's advances: how far it reaches from its origin.
double Width(const TOp &op)
{
    double width = 0;
    for (int advance : op.Advances)
        width += advance;
    return width;
}

class ReportTest : public ReportFixture {
protected:
    TSchemeData Scheme{QStringLiteral("张宅"), QStringLiteral("张三"),    QStringLiteral("010"),
                       QStringLiteral("北京"), QStringLiteral("z@e"),     QStringLiteral("瓦尼斯"),
                       QStringLiteral("李四"), QStringLiteral("备注一行")};
    const QSize Page{2330, 3358};

    TReport MakeReport() { return TReport({&Wiring, &Guard, Library.get(), App, Scheme}); }

    // Page n laid out on Page with the printer's font, recorded at dpi.
    TPage Record(TReport &report, int n, double dpi = 300,
                 TDrawMode mode = TDrawMode::Printer) const
    {
        const double scale = dpi / TReport::UnitsPerInch;
        TMetafile device(int(Page.width() * scale), int(Page.height() * scale));
        {
            QPainter painter(device.Device());
            painter.scale(scale, scale);
            report.Layout(painter, QRect(QPoint(0, 0), Page), TReport::PrintFontUnits);
            report.DrawPage(painter, n, mode);
        }
        return {Merged(device.Recording().Ops), scale};
    }
    // Page n drawn on a white image of scale pixels to the unit.
    QImage Render(TReport &report, int n, double scale, TDrawMode mode) const
    {
        QImage image((QSizeF(Page) * scale).toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(scale, scale);
        report.Layout(painter, QRect(QPoint(0, 0), Page), TReport::PrintFontUnits);
        report.DrawPage(painter, n, mode);
        return image;
    }
    static void Label(TGraphControl &graph, int y, const QString &text)
    {
        graph.InsertNode(TRect(0, y, 300, y + 30), &TTextNode::Class)->SetText(text);
    }
    void AddProducts(int count)
    {
        for (int i = 0; i < count; ++i)
            Symbol(Wiring, Socket, QStringLiteral("产品%1").arg(i), QStringLiteral("插座"),
                   QStringLiteral("B%1").arg(i), QStringLiteral("B01.bmp"));
    }
};

TEST_F(ReportTest, ASmallListGivesThreePagesLaidOutByTheTable)
{
    AddProducts(3);
    TReport report = MakeReport();
    const TPage page = Record(report, 2);
    ASSERT_EQ(report.PageCount(), 3);
    const int W = Page.width(), half = (W - 900) / 2, q = 150 + half;
    // Header row twice, items 0 and 1 in one row, item 2 alone in the next.
    EXPECT_EQ(page.Texts(QStringLiteral("产品名称")).size(), 2u);
    EXPECT_EQ(page.Texts(QStringLiteral("图例")).size(), 2u);
    EXPECT_NEAR(page.Texts(QStringLiteral("编号"))[0]->Origin.x(), 100 + 150, 0.5);
    EXPECT_NEAR(page.At(QStringLiteral("B0")).x(), 100 + 150, 0.5);
    EXPECT_NEAR(page.At(QStringLiteral("产品0")).x(), 100 + 350, 0.5);
    EXPECT_NEAR(page.At(QStringLiteral("B1")).x(), 100 + half + 400 + 150, 0.5);
    EXPECT_NEAR(page.At(QStringLiteral("B1")).y(), page.At(QStringLiteral("B0")).y(), 0.5);
    EXPECT_GT(page.At(QStringLiteral("B2")).y(), page.At(QStringLiteral("B0")).y());
    EXPECT_NEAR(page.At(QStringLiteral("B2")).x(), 100 + 150, 0.5);
    // Quantities at q in either half.
    const auto ones = page.Texts(QStringLiteral("1"));
    ASSERT_EQ(ones.size(), 3u);
    EXPECT_NEAR(ones[0]->Origin.x(), 100 + q, 0.5);
    EXPECT_NEAR(ones[1]->Origin.x(), 100 + half + 400 + q, 0.5);
    // The line under the title, one before each row, the closing line.
    EXPECT_EQ(page.HorizontalLines(), 4);
    EXPECT_EQ(page.Weight(QStringLiteral("备注：")), 700);
    EXPECT_EQ(page.Weight(QStringLiteral("配置单")), 700);
    EXPECT_NE(page.Text(QStringLiteral("备注一行")), nullptr);
    EXPECT_NE(page.Text(ReportTexts::PageNumber(2, 3)), nullptr);
    EXPECT_EQ(ReportTexts::PageNumber(2, 4), QStringLiteral("第 2 页  共 4 页"));
}

// Page 1: the data rows h + 10 apart in two columns, values one label width
// after their labels, the advice lines word for word and h + 3 apart,
// "电路设计图" h + 130 below the last; page 3: its advice from the top and its
// caption 200 below.
TEST_F(ReportTest, TheDataAndAdvicePagesStandWhereTheyAreMeasured)
{
    Wiring.InsertNode(TRect(0, 0, 40, 40), &TRectangularNode::Class);
    TReport report = MakeReport();
    const TPage first = Record(report, 1);
    const double x = 50, x2 = Page.width() / 2 + x + 100;
    const QPointF name = first.At(QStringLiteral("方案名称：")),
                  value = first.At(QStringLiteral("张宅"));
    EXPECT_NEAR(name.x(), x, 0.5);
    const double w = value.x() - x; // the width of "设计师姓名："
    EXPECT_GT(w, 200);
    const double row = first.At(QStringLiteral("客户姓名：")).y() - name.y();
    EXPECT_NEAR(value.y(), name.y(), 0.5);
    const char *rows[][4] = {{"客户姓名：", "张三", "客户电话：", "010"},
                             {"客户地址：", "北京", "客户EMail：", "z@e"},
                             {"设计师公司：", "瓦尼斯", "设计师名字：", "李四"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i][0]);
        const double y = name.y() + (i + 1) * row;
        for (int c = 0; c < 4; c += 2) {
            const QString label = QString::fromUtf8(rows[i][c]);
            const QString value = QString::fromUtf8(rows[i][c + 1]);
            const double column = c ? x2 : x;
            // A label as wide as "设计师姓名：" runs on into its value.
            if (const auto joined = first.Texts(label + value); !joined.empty()) {
                EXPECT_NEAR(joined.front()->Origin.x(), column, 0.5);
                EXPECT_NEAR(joined.front()->Origin.y(), y, 0.5);
                continue;
            }
            EXPECT_NEAR(first.At(label).x(), column, 0.5);
            EXPECT_NEAR(first.At(value).x(), column + w, 0.5);
            EXPECT_NEAR(first.At(label).y(), y, 0.5);
            EXPECT_NEAR(first.At(value).y(), y, 0.5);
            EXPECT_EQ(first.Weight(label), 700);
            EXPECT_EQ(first.Weight(value), 700);
        }
    }
    const double h = row - 10;
    const QStringList wiringAdvice = Lines(SwitchAndSocketAdvice);
    const double advice = first.At(wiringAdvice[0]).y();
    EXPECT_NEAR(advice, name.y() + 3 * row + 2 * h + 13, 0.5);
    EXPECT_EQ(first.Weight(wiringAdvice[0]), 700);
    for (int i = 1; i < int(wiringAdvice.size()); ++i) {
        EXPECT_NEAR(first.At(wiringAdvice[i]).y(), advice + i * (h + 3), 0.5) << i;
        EXPECT_NEAR(first.At(wiringAdvice[i]).x(), x, 0.5) << i;
        EXPECT_LT(first.Weight(wiringAdvice[i]), 700) << i;
    }
    const double caption = first.At(QStringLiteral("电路设计图")).y();
    EXPECT_NEAR(caption, advice + (wiringAdvice.size() - 1) * (h + 3) + h + 130, 0.5);
    // The square under it: as wide as the page leaves or as high as the footer does.
    const QRect square = report.LastDrawingRect();
    EXPECT_EQ(square.left(), 50);
    EXPECT_GT(square.top(), caption);
    EXPECT_EQ(square.width(), square.height());
    EXPECT_TRUE(square.right() + 1 == Page.width() - 100 ||
                square.bottom() + 1 == Page.height() - 200)
        << square.right() << ", " << square.bottom();

    const TPage third = Record(report, 3);
    const QStringList guardAdvice = Lines(WireAndBreakerAdvice);
    const double top = third.At(guardAdvice[0]).y();
    EXPECT_NEAR(third.At(guardAdvice[0]).x(), x, 0.5);
    EXPECT_EQ(third.Weight(guardAdvice[0]), 700);
    for (int i = 1; i < int(guardAdvice.size()); ++i) {
        EXPECT_NEAR(third.At(guardAdvice[i]).y(), top + i * (h + 3), 0.5) << i;
        EXPECT_NEAR(third.At(guardAdvice[i]).x(), x, 0.5) << i;
        EXPECT_LT(third.Weight(guardAdvice[i]), 700) << i;
    }
    EXPECT_NEAR(third.At(QStringLiteral("配电箱线路图")).y(),
                top + (guardAdvice.size() - 1) * (h + 3) + 200, 0.5);
}

TEST_F(ReportTest, ALongListGoesOnOnFurtherPagesWithItsHeaderAndNoProductIsLost)
{
    AddProducts(151);
    TReport report = MakeReport();
    Record(report, 1);
    const int pages = report.PageCount();
    ASSERT_GT(pages, 4);
    const double footer = Page.height() - 100;
    QMap<QString, int> drawn;
    for (int n = 1; n <= pages; ++n) {
        SCOPED_TRACE(n);
        const TPage page = Record(report, n);
        EXPECT_EQ(page.Texts(ReportTexts::PageNumber(n, pages)).size(), 1u) << "counts all pages";
        for (const TOp &op : page.Ops) {
            if (op.Kind == TOpKind::Text && op.Text.startsWith(u"产品") && op.Text != u"产品名称") {
                ++drawn[op.Text];
                EXPECT_LT(op.Origin.y(), footer) << op.Text.toStdString();
            }
            if (op.Kind == TOpKind::Image) {
                EXPECT_LE(op.Rect.bottom(), footer);
            }
        }
        if (n > 1 && n < pages - 1) {
            EXPECT_EQ(page.Texts(QStringLiteral("产品名称")).size(), 2u) << "header repeated";
        }
    }
    EXPECT_EQ(drawn.size(), 151);
    for (auto it = drawn.cbegin(); it != drawn.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    EXPECT_EQ(Record(report, pages).Texts(QStringLiteral("配电箱线路图")).size(), 1u);
}

TEST_F(ReportTest, ALongCommentGoesOnOnFurtherPages)
{
    QStringList lines;
    for (int i = 0; i < 120; ++i)
        lines << QStringLiteral("第%1行").arg(i);
    Scheme.ProjectComment = lines.join(u'\n');
    TReport report = MakeReport();
    Record(report, 1);
    const int pages = report.PageCount();
    ASSERT_GE(pages, 4);
    QStringList drawn;
    for (int n = 2; n < pages; ++n) {
        const TPage page = Record(report, n);
        EXPECT_LT(page.LowestText(), Page.height() - 100) << n;
        for (const TOp &op : page.Ops)
            if (op.Kind == TOpKind::Text && op.Text.startsWith(u"第") && op.Text.endsWith(u"行"))
                drawn << op.Text;
    }
    EXPECT_EQ(drawn, lines) << "every line once, in order";

    // A comment longer than its box but short enough for the page still
    // shows whole, running on below its box.
    Scheme.ProjectComment = lines.mid(0, 14).join(u'\n');
    TReport medium = MakeReport();
    const TPage page = Record(medium, 2);
    EXPECT_EQ(medium.PageCount(), 3);
    EXPECT_EQ(page.Texts(QStringLiteral("第13行")).size(), 1u);
}

TEST_F(ReportTest, TheLayoutIsTheSameInPageUnitsAtAnyResolution)
{
    AddProducts(5);
    TReport report = MakeReport();
    const TPage at300 = Record(report, 2, 300);
    const TPage at1200 = Record(report, 2, 1200);
    for (const char *text : {"配置单", "B0", "产品0", "B3", "产品4", "备注："}) {
        const QString t = QString::fromUtf8(text);
        EXPECT_NEAR(at1200.At(t).x(), at300.At(t).x(), 1.0) << text;
        EXPECT_NEAR(at1200.At(t).y(), at300.At(t).y(), 1.0) << text;
    }
    // The font is as many units high on every device.
    double reference = 0;
    for (const int dpi : {96, 72, 300, 600, 1200}) {
        QImage device(10, 10, QImage::Format_RGB32);
        device.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
        device.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
        QPainter painter(&device);
        TReport::SetFont(painter, TReport::PrintFontUnits, false);
        const double height = QFontMetricsF(painter.font(), &device).height();
        if (!reference)
            reference = height;
        EXPECT_NEAR(height, reference, reference * 0.02) << dpi;
        EXPECT_GT(height, TReport::PrintFontUnits * 0.9) << dpi;
    }
}

TEST_F(ReportTest, TheDrawingsFitTheirPlaces)
{
    // A tall distribution-box drawing: fitted into the height left, proportions kept.
    Guard.InsertNode(TRect(0, 0, 100, 2000), &TRectangularNode::Class);
    TReport report = MakeReport();
    Record(report, 3);
    QRect drawing = report.LastDrawingRect();
    EXPECT_LE(drawing.bottom(), Page.height() - 200);
    EXPECT_NEAR(double(drawing.width()) / drawing.height(), 100.0 / 2000, 0.01);
    EXPECT_EQ(drawing.left(), 50);

    // A wide one spans the width, half as high.
    Guard.Clear();
    Guard.InsertNode(TRect(0, 0, 2000, 1000), &TRectangularNode::Class);
    Record(report, 3);
    drawing = report.LastDrawingRect();
    EXPECT_EQ(drawing.width(), Page.width() - 100 - 50);
    EXPECT_EQ(drawing.height(), drawing.width() / 2);

    // The wiring drawing keeps its proportions in its square; far-away
    // nodes do not make the preview's bitmap larger than the square shown.
    Wiring.InsertNode(TRect(0, 0, 40, 40), &TRectangularNode::Class);
    Wiring.InsertNode(TRect(200000, 90000, 200040, 90040), &TRectangularNode::Class);
    const TPage page = Record(report, 1, 300, TDrawMode::Preview);
    drawing = report.LastDrawingRect();
    EXPECT_NEAR(double(drawing.height()) / drawing.width(), 90040.0 / 200040, 0.01);
    int images = 0;
    for (const TOp &op : page.Ops)
        if (op.Kind == TOpKind::Image) {
            ++images;
            EXPECT_LE(op.Picture.width(), drawing.width() + 1);
            EXPECT_LE(op.Picture.height(), drawing.height() + 1);
        }
    EXPECT_EQ(images, 1);
}

TEST_F(ReportTest, EmptyDrawingsStillGiveEveryPage)
{
    TReport report = MakeReport();
    for (int n = 1; n <= 3; ++n) {
        const TPage page = Record(report, n);
        EXPECT_EQ(page.Texts(ReportTexts::PageNumber(n, 3)).size(), 1u);
        EXPECT_EQ(report.LastDrawingRect(), QRect());
    }
    EXPECT_EQ(Record(report, 2).HorizontalLines(), 2) << "title line and closing line";
    EXPECT_EQ(Record(report, 1).Weight(QStringLiteral("电路设计图")), 700);
    EXPECT_TRUE(Record(report, 4).Ops.empty());
}

TEST_F(ReportTest, PreviewPagesAre800PixelsWideAndWriteNothingToDisk)
{
    EXPECT_EQ(ReportOutput::PreviewImageSize(QSize(2330, 3358)), QSize(800, 1152));
    EXPECT_EQ(ReportOutput::PreviewImageSize(QSize(4760, 6814)), QSize(800, 1144));
    Place(Wiring, Socket);
    Place(Guard, Breaker);
    const QStringList before = QDir(App).entryList(QDir::AllEntries | QDir::Hidden);
    TReport report = MakeReport();
    for (int n = 1; n <= 3; ++n) {
        const QImage image = ReportOutput::RenderPreviewPage(report, Page, n);
        EXPECT_EQ(image.size(), QSize(800, 1152));
        EXPECT_EQ(image.pixel(400, 600) | image.pixel(10, 10), qRgb(255, 255, 255)) << n;
    }
    EXPECT_EQ(QDir(App).entryList(QDir::AllEntries | QDir::Hidden), before);
    EXPECT_EQ(ReportTexts::PageTabCaption(1), QStringLiteral("第一页"));
    EXPECT_EQ(ReportTexts::PageTabCaption(3), QStringLiteral("第三页"));
    EXPECT_EQ(ReportTexts::PageTabCaption(10), QStringLiteral("第十页"));
    EXPECT_EQ(ReportTexts::PageTabCaption(12), QStringLiteral("第十二页"));
    EXPECT_EQ(ReportTexts::PageTabCaption(20), QStringLiteral("第二十页"));
}

TEST_F(ReportTest, PdfHoldsEveryPageWithTextAndTheFloorPlanOnce)
{
    Wiring.Background().LoadFromData(TPicture::Bitmap,
                                     BitmapCodec::Encode24(Filled(qRgb(200, 220, 240), 333)));
    Place(Wiring, Socket);
    Place(Guard, Breaker);
    TReport report = MakeReport();
    const QString pdf = Dir.path() + QStringLiteral("/report.pdf");
    ReportOutput::WritePdf(report, pdf);
    const QByteArray bytes = ReadBytes(pdf);
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") +
                  bytes.count("/Type /Page "),
              3);
    EXPECT_EQ(bytes.count("/Width 333"), 1) << "the floor plan embedded once";
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QProcess text;
    text.start(pdftotext, {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    // Extractors space the text as they see fit.
    const QString extracted = QString::fromUtf8(text.readAllStandardOutput())
                                  .remove(QRegularExpression(QStringLiteral("\\s")));
    for (const char *expected : {"张宅", "选择开关、插座的要点", "五孔插座", "C16断路器",
                                 "第3页共3页", "插座回路一般选择16A/30mA的漏电保护断路器"})
        EXPECT_TRUE(extracted.contains(QString::fromUtf8(expected))) << expected;

    // A PDF that cannot be written leaves nothing behind.
    EXPECT_THROW(ReportOutput::WritePdf(report, Dir.path() + QStringLiteral("/no/report.pdf")),
                 EReportError);
}

// The report goes to a PDF file or to a printer, which on this system makes
// a PDF too; both must hold text that can be searched and copied as typed.
struct TPdfOutput {
    const char *Name;
    void (*Write)(TReport &report, const QString &fileName, QString *jobName);
};

const TPdfOutput PdfOutputs[] = {
    {"written as a PDF", [](TReport &report, const QString &fileName,
                            QString *) { ReportOutput::WritePdf(report, fileName); }},
    {"printed to a PDF file",
     [](TReport &report, const QString &fileName, QString *jobName) {
         QPrinter printer(QPrinter::HighResolution);
         printer.setOutputFormat(QPrinter::PdfFormat);
         printer.setOutputFileName(fileName);
         ReportOutput::Print(report, printer);
         *jobName = printer.docName();
     }},
};

// Qt's PDF output names each glyph's character after the face's own
// character map; a face that shares glyphs between ideographs and their
// look-alike radicals gives back "卫⽣间" for "卫生间".
TEST_F(ReportTest, PdfTextReadsBackAsTypedInTheReportAndItsDrawings)
{
    Scheme = {QStringLiteral("卫生间改造一期"),
              QStringLiteral("王一面"),
              QStringLiteral("13800138000"),
              QStringLiteral("北京市页面路一号"),
              QStringLiteral("wang@example.com"),
              QStringLiteral("生间装饰公司"),
              QStringLiteral("李一"),
              QStringLiteral("照明回路一走卫生间墙面")};
    Label(Wiring, 0, QStringLiteral("卫生间"));
    Label(Wiring, 40, QStringLiteral("照明回路一"));
    Label(Guard, 0, QStringLiteral("照明回路一 C16"));
    Label(Guard, 40, QStringLiteral("厨房插座回路 2.5mm²"));
    Place(Wiring, Socket, 0, 80);
    const QStringList expected = {
        QStringLiteral("一"), QStringLiteral("面"), QStringLiteral("页"), QStringLiteral("间"),
        QStringLiteral("生"), QStringLiteral("卫生间"), QStringLiteral("照明回路一"),
        // the scheme's fields
        Scheme.ProjectName, Scheme.CustomerName, Scheme.CustomerPhone, Scheme.CustomerAddress,
        Scheme.CustomerEmail, Scheme.DesignerCompany, Scheme.DesignerName, Scheme.ProjectComment,
        // the drawings' labels
        QStringLiteral("照明回路一C16"), QStringLiteral("厨房插座回路2.5mm²"),
        // the report's own texts
        QStringLiteral("第1页共3页"), QStringLiteral("五孔插座"),
        QStringLiteral("5、厨房、卫生间因家用电器较多，宜单独设电源插座回路。"),
        QStringLiteral("6、较大功率的电热水器（1500W）应单独设电源插座回路。"),
        QStringLiteral("1、插座回路一般选择16A/30mA的漏电保护断路器，照明回路一般选择10A－16A小型"
                       "断路器。")};
    for (const TPdfOutput &output : PdfOutputs) {
        SCOPED_TRACE(output.Name);
        TReport report = MakeReport();
        const QString pdf = Dir.path() + QStringLiteral("/text.pdf");
        QString job;
        output.Write(report, pdf, &job);
        const std::optional<QString> text = PdfText(pdf);
        if (!text)
            GTEST_SKIP() << "pdftotext is not installed";
        for (const QString &typed : expected)
            EXPECT_TRUE(text->contains(typed)) << typed.toStdString();
        // No look-alike radical anywhere in place of an ideograph.
        for (const QChar c : *text)
            EXPECT_FALSE(c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF)
                << "U+" << std::hex << int(c.unicode());
    }
}

TEST_F(ReportTest, ThePdfAndThePrintJobAreNamedAfterTheScheme)
{
    const struct {
        const char16_t *Scheme, *Title;
    } cases[] = {{u"张宅", u"张宅 — 设计报告"}, {u"", u"设计报告"}};
    for (const auto &c : cases) {
        Scheme.ProjectName = QString::fromUtf16(c.Scheme);
        const QString title = QString::fromUtf16(c.Title);
        for (const TPdfOutput &output : PdfOutputs) {
            SCOPED_TRACE(title.toStdString() + ", " + output.Name);
            TReport report = MakeReport();
            const QString pdf = Dir.path() + QStringLiteral("/title.pdf");
            QString job; // stays null where there is no print job
            output.Write(report, pdf, &job);
            if (!job.isNull()) {
                EXPECT_EQ(job, title) << "the print job's name";
            }
            const std::optional<QString> read = PdfTitle(pdf);
            if (!read)
                GTEST_SKIP() << "pdfinfo is not installed";
            EXPECT_EQ(*read, title);
        }
    }
}

// A 4:3 floor plan drawn 4:3, in the middle of the square page 1 keeps for
// the wiring drawing; this page is too short for the square to span its
// width, so the square ends 200 above the page's bottom.
TEST_F(ReportTest, TheFloorPlanKeepsItsProportionsInTheMiddleOfItsSquare)
{
    const QRgb plan = qRgb(30, 160, 90);
    const struct {
        int Width, Height;
        TDrawMode Mode;
    } cases[] = {{400, 300, TDrawMode::Preview},
                 {400, 300, TDrawMode::Printer},
                 {300, 400, TDrawMode::Preview},
                 {300, 400, TDrawMode::Printer}};
    const double scale = 0.5;
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 × %2, mode %3")
                         .arg(c.Width)
                         .arg(c.Height)
                         .arg(int(c.Mode))
                         .toStdString());
        QImage picture(c.Width, c.Height, QImage::Format_RGB32);
        picture.fill(plan);
        Wiring.Background().LoadFromData(TPicture::Bitmap, BitmapCodec::Encode24(picture));
        TReport report = MakeReport();
        const QImage page = Render(report, 1, scale, c.Mode);
        const QRect pixels =
            Bounds(page, page.rect(), [plan](QRgb pixel) { return Near(pixel, plan, 16); });
        ASSERT_FALSE(pixels.isEmpty());
        const QRectF drawn(pixels.left() / scale, pixels.top() / scale, pixels.width() / scale,
                           pixels.height() / scale);
        const double side = std::max(drawn.width(), drawn.height());
        ASSERT_GT(side, 1000);
        ASSERT_LT(side, Page.width() - 150) << "the square is as high as the page leaves";
        EXPECT_NEAR(drawn.width() / drawn.height(), double(c.Width) / c.Height, 0.01);
        const double bottom = Page.height() - 200;
        EXPECT_NEAR(drawn.center().x(), 50 + side / 2, 3);
        EXPECT_NEAR(drawn.center().y(), bottom - side / 2, 3);
    }
}

// A value longer than its cell wraps within it, and a row makes room for
// its tallest value; one that needs more than a few lines is set smaller,
// and one too long even for that is cut short with "…".
TEST_F(ReportTest, LongSchemeValuesStayWithinTheirCells)
{
    const TSchemeData plain = Scheme;
    const double x = 50, x2 = Page.width() / 2 + x + 100, right = Page.width() - 50;
    const QString street = QStringLiteral("朝阳区幸福路十八号院");
    const struct {
        const char *What;
        QString TSchemeData::*Field;
        QString Value;
        const char16_t *Label, *NextRow;
        double Right; // where the cell ends: the second column, or the page's margin
        bool Smaller, Cut;
    } cases[] = {
        {"an address of 200 characters", &TSchemeData::CustomerAddress,
         street.repeated(20).left(200), u"客户地址：", u"设计师公司：", x2, true, false},
        {"an address of 60 characters", &TSchemeData::CustomerAddress, street.repeated(6).left(60),
         u"客户地址：", u"设计师公司：", x2, false, false},
        {"an e-mail address of 200 letters", &TSchemeData::CustomerEmail,
         QStringLiteral("customer.service").repeated(13).left(200), u"客户EMail：", u"设计师名字：",
         right, true, false},
        {"a scheme name of 300 characters", &TSchemeData::ProjectName,
         QStringLiteral("王氏住宅").repeated(75), u"方案名称：", u"客户姓名：", right, true, false},
        {"an address of 2000 characters", &TSchemeData::CustomerAddress, street.repeated(200),
         u"客户地址：", u"设计师公司：", x2, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        Scheme = plain;
        Scheme.*c.Field = c.Value;
        TReport report = MakeReport();
        const TPage first = Record(report, 1);
        const double w = first.At(QStringLiteral("张三")).x() - x; // where values begin
        // A label as wide as "设计师姓名：" runs on into its value.
        const auto starting = [&first](const char16_t *label) -> const TOp * {
            for (const TOp &op : first.Ops)
                if (op.Kind == TOpKind::Text && op.Text.startsWith(QString::fromUtf16(label)))
                    return &op;
            return nullptr;
        };
        const TOp *label = starting(c.Label), *next = starting(c.NextRow);
        ASSERT_TRUE(label && next);
        std::vector<const TOp *> lines;
        QString shown;
        for (const TOp &op : first.Ops) {
            if (op.Kind != TOpKind::Text || op.Text.isEmpty())
                continue;
            const QString text = op.Text.endsWith(u'…') ? op.Text.chopped(1) : op.Text;
            if (c.Value.contains(text)) {
                lines.push_back(&op);
                shown += op.Text;
            }
        }
        ASSERT_GE(lines.size(), 2u);
        EXPECT_LE(lines.size(), 5u);
        if (c.Cut) {
            EXPECT_TRUE(shown.endsWith(u'…'));
            EXPECT_TRUE(c.Value.startsWith(shown.chopped(1)));
        } else {
            EXPECT_EQ(shown, c.Value) << "nothing lost";
        }
        const double pitch = lines[1]->Origin.y() - lines[0]->Origin.y();
        EXPECT_GT(pitch, 0);
        for (size_t i = 0; i < lines.size(); ++i) {
            const TOp &line = *lines[i];
            EXPECT_NEAR(line.Origin.x(), label->Origin.x() + w, 0.5) << i;
            // The recorded advances measure at a whole pixel size: a little slack.
            EXPECT_LE(line.Origin.x() + Width(line), c.Right + 10) << i;
            if (i > 0) {
                EXPECT_NEAR(line.Origin.y() - lines[i - 1]->Origin.y(), pitch, 1) << i;
            }
            if (c.Smaller) {
                EXPECT_LT(line.Font.Height, label->Font.Height) << i;
            } else {
                EXPECT_EQ(line.Font.Height, label->Font.Height) << i;
            }
        }
        // The next row begins a line and its 10 units' gap below the value.
        EXPECT_GE(next->Origin.y() - lines.back()->Origin.y(), pitch + 10 - 1);
    }
}

// Page 2 on paper: the title at the top, its rule h + 50 below, the header
// 50 under it, each row's rule h + 5 under the text above and its text 50
// under the rule; each legend picture in (x, y − 30, x + h + 30, y + h) of
// its row's text top y; the comment in its box from its top edge to
// Rt − x − 50, and the page number centred on the footer's top.
TEST_F(ReportTest, TheListPageStandsAtItsMeasuresOnPaper)
{
    Place(Wiring, Socket);
    Place(Wiring, Switch);
    Place(Guard, Breaker);
    Scheme.ProjectComment = QStringLiteral("测试文字").repeated(50) + u'\n' + QString(250, u'x');
    TReport report = MakeReport();
    const QImage page = Render(report, 2, 1, TDrawMode::Printer);
    ASSERT_EQ(report.PageCount(), 3);
    const int Rt = Page.width(), B = Page.height(), x = 100;
    const int half = (Rt - 900) / 2;

    const std::vector<int> rules = Rules(page, x, Rt - 100);
    ASSERT_EQ(rules.size(), 4u) << "under the title, before each row, closing";
    const int h = rules[0] - 50 - 50;
    ASSERT_GT(h, TReport::PrintFontUnits * 0.8);
    ASSERT_LT(h, TReport::PrintFontUnits * 2);
    const int header = rules[0] + 50;
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(rules[row], header + row * (h + 5) + (row - 1) * 50) << row;

    // The three pictures by their colours, in reading order.
    std::vector<QRect> pictures;
    for (const TFixtureIcon icon : {Socket, Switch, Breaker}) {
        const QRgb colour =
            QImage::fromData(ReadBytes(App + QStringLiteral("iconstore/150/") +
                                       Library->Icon(icon)->Code() + QStringLiteral(".bmp")))
                .pixel(0, 0);
        pictures.push_back(
            Bounds(page, page.rect(), [colour](QRgb pixel) { return Near(pixel, colour, 40); }));
    }
    std::sort(pictures.begin(), pictures.end(), [](const QRect &a, const QRect &b) {
        return std::pair(a.top(), a.left()) < std::pair(b.top(), b.left());
    });
    const QPoint texts[] = {
        {x, rules[1] + 50}, {x + half + 400, rules[1] + 50}, {x, rules[2] + 50}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(pictures[i].left(), texts[i].x(), 1);
        EXPECT_NEAR(pictures[i].top(), texts[i].y() - 30, 1);
        EXPECT_NEAR(pictures[i].width(), h + 30, 2);
        EXPECT_NEAR(pictures[i].height(), h + 30, 2);
    }

    // "备注：" h + 50 under the closing rule, the comment's box h + 50 + 10
    // under its top, as wide as the rule less 50, 10h − 10 high.
    const int heading = rules[3] + h + 50;
    const int boxTop = heading + h + 50 + 10, boxRight = Rt - x - 50;
    const QRect comment = Bounds(page, QRect(3, heading + h + 5, Rt - 6, B - 100 - heading - h - 5),
                                 [](QRgb pixel) { return Dark(pixel); });
    ASSERT_FALSE(comment.isEmpty());
    EXPECT_GE(comment.left(), x);
    EXPECT_LT(comment.right(), boxRight);
    EXPECT_GT(comment.right(), boxRight - 2 * h) << "the lines use the box's width";
    EXPECT_GE(comment.top(), boxTop);
    EXPECT_LT(comment.bottom(), boxTop - 10 + 10 * h);
    // Broken within the box, not cut off at its edge: every line whole.
    QString lines;
    for (const TOp &op : Record(report, 2).Ops)
        if (op.Kind == TOpKind::Text && !op.Text.isEmpty() &&
            Scheme.ProjectComment.contains(op.Text)) {
            lines += op.Text;
            EXPECT_LE(op.Origin.x() + Width(op), boxRight + 5) << op.Text.toStdString();
        }
    EXPECT_EQ(lines, QString(Scheme.ProjectComment).remove(u'\n'));

    // The page number centred between x and Rt − 100, from B − 100 down.
    for (const int n : {1, 2}) {
        SCOPED_TRACE(n);
        const QImage drawn = n == 2 ? page : Render(report, n, 1, TDrawMode::Printer);
        const int left = n == 2 ? x : 50;
        const QRect footer =
            Bounds(drawn, QRect(3, B - 130, Rt - 6, 125), [](QRgb pixel) { return Dark(pixel); });
        ASSERT_FALSE(footer.isEmpty());
        EXPECT_GE(footer.top(), B - 100);
        EXPECT_LT(footer.top(), B - 100 + h / 2);
        EXPECT_NEAR((footer.left() + footer.right() + 1) / 2.0, (left + Rt - 100) / 2.0, 6);
    }
}

} // namespace

namespace {

// A printer that makes files, never paper: the one VARNETH_TEST_PRINTER
// names, else a CUPS PDF printer of the machine.
QPrinterInfo FilePrinter()
{
    const QString named = qEnvironmentVariable("VARNETH_TEST_PRINTER");
    if (!named.isEmpty())
        return QPrinterInfo::printerInfo(named);
    for (const QPrinterInfo &printer : QPrinterInfo::availablePrinters())
        if (printer.makeAndModel().contains(u"CUPS-PDF", Qt::CaseInsensitive))
            return printer;
    return QPrinterInfo();
}

// The whole job goes to a real printer and nothing is reported.
TEST_F(ReportTest, PrintsOnASystemPrinter)
{
    const QPrinterInfo target = FilePrinter();
    if (target.isNull())
        GTEST_SKIP() << "no CUPS PDF printer on this machine";
    Place(Wiring, Socket);
    QPrinter printer(target, QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("varneth report test"));
    ASSERT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
    TReport report = MakeReport();
    EXPECT_NO_THROW(ReportOutput::Print(report, printer));
    EXPECT_EQ(report.PageCount(), 3);
    EXPECT_NE(printer.printerState(), QPrinter::Error);
}

} // namespace

namespace {

TEST(ReportOutputTest, WithoutAPrinterToAskThePreviewUsesTheFallbackPage)
{
    EXPECT_EQ(ReportOutput::PreviewPage(nullptr), TReport::FallbackPage);
    QPrinter pdf;
    pdf.setOutputFormat(QPrinter::PdfFormat);
    EXPECT_EQ(ReportOutput::PreviewPage(&pdf), TReport::FallbackPage) << "a PDF file is no printer";
}

// Dark pixels of a line of report text drawn by draw on a white image.
template <typename TDraw> int Ink(TDraw draw)
{
    QImage image(400, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        draw(painter);
    }
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    return ink;
}

// The preview draws the page scaled to about a third; the report face's
// bold is made by Qt, and must come out as heavy as at that size unscaled.
TEST(ReportOutputTest, BoldTextOnThePreviewWeighsAsOnPaper)
{
    const QString text = QStringLiteral("方案名称：测试方案 客户地址");
    const double scale = 800.0 / TReport::FallbackPage.width();
    const double units = TReport::PreviewFontUnits;
    const auto scaled = [&](bool bold) {
        return Ink([&](QPainter &painter) {
            painter.scale(scale, scale);
            TReport::SetFont(painter, units, bold);
            TReport::DrawText(painter, QPointF(10, 30) / scale, text);
        });
    };
    const int unscaledBold = Ink([&](QPainter &painter) {
        TReport::SetFont(painter, units * scale, true);
        TReport::DrawText(painter, QPointF(10, 30), text);
    });
    const int bold = scaled(true), regular = scaled(false);
    EXPECT_GT(bold, regular * 5 / 4) << "bold is still bold";
    EXPECT_NEAR(bold, unscaledBold, unscaledBold / 5);
}

} // namespace
