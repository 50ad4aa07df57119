/*
 * Tests the report preview page, printing, and the drawing and report export commands of the main
 * window. The fixture starts a window and creates a project named report on page 0. AddProducts
 * lengthens the product list; Shown reads the size of a preview tab's rendered image; PdfPages
 * counts the page objects in written PDF bytes. Scripted dialogs supply printer setups and chosen
 * file names, so each command runs to its end without a real dialog.
 */
#include "QStringPrinter.h"
#include "WorkspaceTestSupport.h"

#include "GraphNode.h"
#include "RectangularNode.h"
#include "ReportOutput.h"
#include "ReportPreview.h"

#include <QLabel>
#include <QMenuBar>
#include <QPrinter>

namespace {

class ReportCommandsTest : public WorkspaceTest {
protected:
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        Start();
        CreateOnPage0(QStringLiteral("report"));
    }
    // count products of their own, each a socket.
    void AddProducts(int count)
    {
        for (int i = 0; i < count; ++i) {
            TGraphNode *node =
                Window->gcWiring()->InsertNode(TRect(0, 0, 40, 40), &TIconNode::Class);
            node->SetIconCaption(QStringLiteral("产品%1").arg(i));
            node->SetIconType(QStringLiteral("插座"));
        }
    }
    // Page is 1-based as passed to ImagePage; an empty size means the label is missing or its
    // pixmap is null, which the tests read as not rendered.
    QSize Shown(int page) const
    {
        const QLabel *image = Window->Preview()->ImagePage(page);
        return image && !image->pixmap().isNull() ? image->pixmap().size() : QSize();
    }
    // Each match needs a newline, carriage return or space after "/Type /Page", so the page tree's
    // "/Type /Pages" is not counted; a three-page report gives 3.
    static int PdfPages(const QByteArray &pdf)
    {
        return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") +
                   pdf.count("/Type /Page "));
    }
};

TEST_F(ReportCommandsTest, ThePreviewShowsPageOneFirstAndIsClearedWithTheProject)
{
    TReportPreview *preview = Window->Preview();
    ASSERT_EQ(preview->count(), 3);
    EXPECT_EQ(preview->tabText(0), QStringLiteral("第一页"));
    EXPECT_EQ(preview->tabPosition(), QTabWidget::South);

    // The printer's page, or the fallback page (800 x 1152) on a machine without one.
    const QSize page =
        ReportOutput::PreviewImageSize(ReportOutput::PreviewPage(&Window->Printer()));
    EXPECT_EQ(page.width(), 800);
    // Page index 4 shows the preview, and only the tab being shown is rendered.
    Window->PageControl()->setCurrentIndex(4);
    EXPECT_EQ(preview->currentIndex(), 0);
    EXPECT_EQ(Shown(1), page);
    EXPECT_EQ(Shown(2), QSize()) << "rendered only when shown";
    // Tab index 2 is Shown(3), because Shown counts from 1.
    preview->setCurrentIndex(2);
    EXPECT_EQ(Shown(3), page);
    Window->PageControl()->setCurrentIndex(0);
    Window->PageControl()->setCurrentIndex(4);
    EXPECT_EQ(preview->currentIndex(), 0) << "page 1 first on every showing";

    // A long list gives more pages, each with its tab.
    AddProducts(150);
    Window->PageControl()->setCurrentIndex(0);
    Window->PageControl()->setCurrentIndex(4);
    ASSERT_GT(preview->count(), 4);
    EXPECT_EQ(preview->tabText(3), QStringLiteral("第四页"));
    preview->setCurrentIndex(preview->count() - 1);
    EXPECT_EQ(Shown(preview->count()), page);

    // Closing without saving returns the preview to three empty tabs, and selecting a tab renders
    // nothing.
    CloseProject(IUserDialogs::No);
    Dialogs.Clear();
    EXPECT_EQ(preview->count(), 3);
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(Shown(page), QSize()) << "the previous customer's pages are gone";
    preview->setCurrentIndex(1);
    EXPECT_EQ(Shown(2), QSize()) << "nothing is rendered without a project";
    Window->PageControl()->setCurrentIndex(0);
    Window->PageControl()->setCurrentIndex(4);
    EXPECT_EQ(preview->currentIndex(), 0) << "page 1 first without a project too";
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Texts().join(u" | ").toStdString();
}

using PreviewPageTest = WorkspaceTest;

TEST_F(PreviewPageTest, IsMadeWhenFirstShownWithItsPageTabsEvenWithoutAProject)
{
    Start();
    // The preview widget does not exist until its page is first selected.
    EXPECT_EQ(Window->findChild<TReportPreview *>(), nullptr) << "not before it is shown";
    Window->PageControl()->setCurrentIndex(4);
    const auto *preview = Window->findChild<TReportPreview *>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview, Window->Preview());
    EXPECT_EQ(preview->count(), 3);
    EXPECT_TRUE(Window->PageControl()->currentWidget()->isAncestorOf(preview));
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Texts().join(u" | ").toStdString();
}

TEST_F(ReportCommandsTest, PrintsEveryPageAndReportsAJobThatCannotStart)
{
    const QString pdf = Dir.path() + QStringLiteral("/printed.pdf");
    const auto toFile = [](const QString &file) {
        return [file](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            return true;
        };
    };
    // Answers are used in order: print to a PDF file, cancel with no file and no message, then
    // print into a missing folder so the job cannot start and an error is shown.
    Dialogs.PrinterAnswers = {toFile(pdf), [](QPrinter &) { return false; },
                              toFile(Dir.path() + QStringLiteral("/missing/printed.pdf"))};
    Act("actFilePrint")->trigger();
    EXPECT_EQ(PdfPages(ReadBytes(pdf)), 3);
    QFile::remove(pdf);
    Act("actFilePrint")->trigger(); // cancelled
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(Dialogs.Messages.empty());
    Act("actFilePrint")->trigger();
    ASSERT_EQ(Dialogs.Only().Icon, IUserDialogs::Error) << "the failed job is reported";

    // Print setup works on the same printer.
    Dialogs.Clear();
    QPrinter *seen = nullptr;
    // The setup answer records the printer it was handed, which must be the window's own printer.
    Dialogs.PrinterAnswers = {[&seen](QPrinter &printer) {
        seen = &printer;
        return true;
    }};
    Act("actFilePrintSet")->trigger();
    EXPECT_EQ(seen, &Window->Printer());
}

TEST_F(ReportCommandsTest, ExportsTheDrawingByTheNamesExtensionAndTheReportAsPdf)
{
    const QList<QAction *> file = Window->menuBar()->actions().first()->menu()->actions();
    // PDF export sits directly after config export in the first menu.
    EXPECT_EQ(file.indexOf(Act("actFileExportPdf")), file.indexOf(Act("actFileExportConfig")) + 1);
    EXPECT_EQ(Act("actFileExportPdf")->text(), QStringLiteral("导出PDF"));

    Window->PageControl()->setCurrentIndex(2);
    Window->gcGuard()->InsertNode(TRect(0, 0, 60, 30));
    // What each file holds matches its name; a name of another type gets ".emf".
    const struct {
        const char *chosen;
        const char *written;
        qsizetype at;
        QByteArray magic;
    } cases[] = {
        {"guard.WMF", "guard.WMF", 0, "\xD7\xCD\xC6\x9A"}, // a placeable Windows metafile
        {"guard.emf", "guard.emf", 40, " EMF"},
        {"guard.png", "guard.png", 0, "\x89PNG"},
        {"guard.svg", "guard.svg", -1, "<svg"},
        {"guard.pdf", "guard.pdf", 0, "%PDF"},
        {"guard.bmp", "guard.bmp.emf", 40, " EMF"},
        {"guard", "guard.emf", 40, " EMF"},
    };
    for (const auto &c : cases) {
        // Cleared on every pass, so exactly one filter string is captured per export.
        Dialogs.FileFilters.clear();
        Dialogs.Files = {Dir.path() + u'/' + QLatin1String(c.chosen)};
        Act("actFileExport")->trigger();
        const QByteArray bytes = ReadBytes(Dir.path() + u'/' + QLatin1String(c.written));
        EXPECT_TRUE(c.at < 0 ? bytes.contains(c.magic) : bytes.mid(c.at, c.magic.size()) == c.magic)
            << c.chosen;
        ASSERT_EQ(Dialogs.FileFilters.size(), 1);
        for (const char *type : {"*.emf", "*.wmf", "*.svg", "*.png", "*.pdf"})
            EXPECT_TRUE(Dialogs.FileFilters[0].contains(QLatin1String(type))) << type;
        EXPECT_TRUE(Dialogs.FileFilters[0].startsWith(u"Enhanced Metafiles (*.emf)"));
    }
    // The first export starts in the project's folder, at a name built from the project name.
    EXPECT_EQ(Dialogs.SaveStarts.value(0), App + QStringLiteral("projects/report/report"))
        << "the first export starts in the project's folder";

    // The dialogs start in the folder saved into last, suggesting the scheme's name.
    Dialogs.SaveStarts.clear();
    Dialogs.Files = {Dir.path() + QStringLiteral("/x.emf")};
    Act("actFileExport")->trigger();
    // After a save into Dir, the next dialog starts there with the scheme's name.
    EXPECT_EQ(Dialogs.SaveStarts.last(), Dir.path() + u'/' + Window->Project().SchemeName());

    const QString pdf = Dir.path() + QStringLiteral("/report");
    Dialogs.Files = {pdf};
    Act("actFileExportPdf")->trigger();
    // A name chosen without an extension gets ".pdf" added, and the report is written as three
    // pages.
    EXPECT_EQ(PdfPages(ReadBytes(pdf + QStringLiteral(".pdf"))), 3);
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Texts().join(u" | ").toStdString();
}

} // namespace
