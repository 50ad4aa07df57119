// The configuration list and the report of the main window.

#include "WiringMain.h"

#include "ConfigExport.h"
#include "ConfigList.h"
#include "ConfigListView.h"
#include "GraphControl.h"
#include "GraphExport.h"
#include "PreviewPage.h"
#include "ProjectPage.h"
#include "Report.h"
#include "ReportOutput.h"
#include "ReportPreview.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QStandardPaths>
#include <QTabWidget>

// Rebuilds the configuration from both the wiring and guard drawings; callers run this before
// reading Items(), so the list reflects the current drawings.
void TFrmMain::BuildConfigList()
{
    Configuration().BuildConfigList(*FWiring, *FGuard);
    TellUnreadablePictures(Configuration());
}

// Each path is reported once for the life of FToldPictures. If two pictures fail and one was
// already reported, only the other is listed. If all were reported, no message appears.
void TFrmMain::TellUnreadablePictures(const TConfigList &list)
{
    QStringList lines;
    for (const TConfigList::TUnreadable &picture : list.UnreadablePictures())
        if (!FToldPictures.contains(picture.Path)) {
            // Inserting before appending means a path repeated within the same list is also listed
            // only once.
            FToldPictures.insert(picture.Path);
            lines << QStringLiteral("%1：%2").arg(QDir::toNativeSeparators(picture.Path),
                                                  picture.Reason);
        }
    if (!lines.isEmpty())
        Tell(QStringLiteral("以下图例图片无法读取，配置单中不显示其图片：\n%1")
                 .arg(lines.join(u'\n')),
             IUserDialogs::Warning);
}

void TFrmMain::TabSheet3Show()
{
    // Rebuilt on every show, so edits made since the last visit are picked up.
    BuildConfigList();
    ConfigListView()->Fill(Configuration().Items());
}

QString TFrmMain::ConfigExportFilter()
{
    return QStringLiteral("CSV (*.csv);;Excel 工作簿 (*.xlsx)");
}

void TFrmMain::actFileExportConfigExecute()
{
    QString name = FDialogs->SaveFile(this, ConfigExportFilter(), SaveStart(QString()));
    if (name.isEmpty())
        return;
    // Only a bare name gets ".csv". A name with any suffix is kept as typed, so "list.txt" stays
    // "list.txt".
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".csv");
    BuildConfigList();
    ConfigExport::Write(Configuration().Items(), name);
    RememberSaveFolder(name);
}

// --- Report ---

TReportInput TFrmMain::ReportInput()
{
    TReportInput input;
    input.Wiring = FWiring;
    input.Guard = FGuard;
    input.Library = Library();
    input.AppPath = AppPath();
    input.Scheme = FProjectPage->Scheme();
    return input;
}

QPrinter &TFrmMain::Printer()
{
    // Created on first use and then shared by printing, page setup and the preview. Settings from
    // page setup therefore carry over to the next print and preview.
    if (!FPrinter)
        FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *FPrinter;
}

void TFrmMain::TabSheet4Show()
{
    TReportPreview *preview = Preview(); // its page tabs show even without a project
    // Without a project, only the first page tab is selected and nothing is rendered.
    if (!ProjectOpen()) {
        preview->setCurrentIndex(0);
        return;
    }
    TReport report(ReportInput());
    // The page count comes from the printer's page size, so the preview paginates from the same
    // printer settings used for printing.
    preview->SetPageCount(
        ReportOutput::PreviewPageCount(report, ReportOutput::PreviewPage(&Printer())));
    TellUnreadablePictures(report.ConfigItems());
    // When tab 0 is already current, setting the index would not change it and so would not
    // trigger a render; page 1 is drawn directly instead.
    if (preview->currentIndex() == 0)
        RenderPreviewPage(1);
    else
        preview->setCurrentIndex(0); // renders page 1
}

void TFrmMain::RenderPreviewPage(int n)
{
    if (!ProjectOpen())
        return;
    const QSize page = ReportOutput::PreviewPage(&Printer());
    // Drawn again at each zoom for the screen's pixels; an error is told and
    // leaves the page as it was.
    Preview()->SetPage(n, ReportOutput::PreviewImageSize(page),
                       [this, page, n](const QSize &pixels) {
                           QImage image;
                           Run([&] {
                               // The callback can run later than this call, so the project is
                               // checked again. If it has closed, a null image is returned.
                               if (!ProjectOpen())
                                   return;
                               TReport report(ReportInput());
                               image = TReportPreview::RenderPage(report, page, n, pixels);
                           });
                           return image;
                       });
}

void TFrmMain::ClearPreview()
{
    if (FPreviewPage->Made()) // nothing shown yet otherwise
        Preview()->Clear();
}

void TFrmMain::PrintReport(QPrinter &printer)
{
    TReport report(ReportInput());
    ReportOutput::Print(report, printer);
    TellUnreadablePictures(report.ConfigItems());
}

void TFrmMain::actFilePrintExecute()
{
    if (FDialogs->Print(this, Printer()))
        PrintReport(Printer());
}

void TFrmMain::actFilePrintSetExecute()
{
    FDialogs->PageSetup(this, Printer());
}

QString TFrmMain::SaveStart(const QString &extension) const
{
    // The start folder is the last save folder, else the project's folder, else Documents. With
    // scheme "A", extension ".pdf" and folder "/d", the result is "/d/A.pdf". With no scheme name,
    // only the folder is returned.
    QString folder = FLastSaveFolder;
    if (folder.isEmpty() && !ProjectPath().isEmpty())
        folder = QFileInfo(ProjectPath()).absolutePath();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString scheme = FProject.SchemeName();
    return scheme.isEmpty() ? folder : folder + u'/' + scheme + extension;
}

void TFrmMain::RememberSaveFolder(const QString &fileName)
{
    FLastSaveFolder = QFileInfo(fileName).absolutePath();
}

void TFrmMain::actFileExportExecute()
{
    // The first type is the one a bare name gets.
    QString name =
        FDialogs->SaveFile(this,
                           QStringLiteral("Enhanced Metafiles (*.emf);;Metafiles (*.wmf);;"
                                          "SVG (*.svg);;PNG (*.png);;PDF (*.pdf)"),
                           SaveStart(QString()));
    if (name.isEmpty())
        return;
    // What the file holds always matches its extension.
    if (!GraphExport::IsExportType(QFileInfo(name).suffix()))
        name += QStringLiteral(".emf");
    // Before a drawing page was shown, the drawing of the page in view.
    TGraphControl *graph = FActiveGraph;
    if (!graph)
        graph = FPages->currentIndex() == 2 ? FGuard : FWiring;
    GraphExport::Save(*graph, name);
    RememberSaveFolder(name);
}

void TFrmMain::actFileExportPdfExecute()
{
    QString name =
        FDialogs->SaveFile(this, QStringLiteral("PDF (*.pdf)"), SaveStart(QStringLiteral(".pdf")));
    if (name.isEmpty())
        return;
    // As with the CSV export, only a name with no suffix gets ".pdf" appended.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".pdf");
    TReport report(ReportInput());
    ReportOutput::WritePdf(report, name);
    RememberSaveFolder(name);
    // Unreadable pictures are reported after the file is written, so the export is not held up by
    // the message.
    TellUnreadablePictures(report.ConfigItems());
}
