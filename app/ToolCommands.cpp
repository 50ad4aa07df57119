/*
 * Runs the tool's bom and report commands. Each takes --appdir and its own options out of the
 * arguments, checks what remains, reads the project through TToolProject, and writes a
 * configuration list or a report. Each returns 2 on bad usage or an unknown report extension, 1
 * when the list cannot be written or the page does not exist, and 0 otherwise. Warnings about the
 * list go to one shared error stream after the output is written.
 */
#include "ToolCommands.h"

#include "ConfigExport.h"
#include "ConfigList.h"
#include "Report.h"
#include "ReportOutput.h"
#include "ToolProject.h"
#include "iconstore.h"

#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

namespace ToolCommands {

namespace {

QTextStream &Err()
{
    // A function-local static: one stream over stderr, made on first use and shared by every
    // caller, so the commands' messages and the warnings share one buffer until flushed.
    static QTextStream err(stderr);
    return err;
}

// The value of an option taken out of args; empty when it is not given.
// Throws on an option without its value.
QString TakeOption(QStringList &args, const QString &name, bool *given = nullptr)
{
    // Only the first occurrence is taken. A repeated option leaves its second copy and value in
    // args, which then fail the commands' argument-count checks. For example, bom p.ini --csv a
    // --csv b leaves three arguments.
    const int at = int(args.indexOf(name));
    if (given)
        *given = at >= 0;
    if (at < 0)
        return QString();
    // An option given last, with no value: given is already true and the name stays in args. The
    // commands then refuse it, through the empty value or the leftover argument.
    if (at + 1 >= args.size())
        return QString();
    const QString value = args[at + 1];
    // Name and value go together, so args is left holding only the positional arguments.
    args.remove(at, 2);
    return value;
}

// What the list was made without: symbols of another library, legend
// pictures that could not be read.
void WarnOfListProblems(const TConfigList &list, int iconCount)
{
    if (!list.ForeignTags().empty()) {
        QStringList tags;
        for (int tag : list.ForeignTags())
            tags << QString::number(tag);
        Err() << "warning: symbols with Tag " << tags.join(QStringLiteral(", "))
              << " name no icon of the library (" << iconCount
              << " icons); they were counted by their own type\n";
    }
    for (const TConfigList::TUnreadable &picture : list.UnreadablePictures())
        Err() << "warning: cannot read the legend picture " << picture.Path << ": "
              << picture.Reason << "; its row has no picture\n";
    Err().flush();
}

} // namespace

int Bom(const QStringList &arguments)
{
    QStringList args = arguments;
    const QString appPath = TToolProject::TakeAppDir(args);
    bool csvGiven = false, xlsxGiven = false;
    const QString csv = TakeOption(args, QStringLiteral("--csv"), &csvGiven);
    const QString xlsx = TakeOption(args, QStringLiteral("--xlsx"), &xlsxGiven);
    // bom p.ini --csv a.csv leaves args as [p.ini]. Giving both --csv and --xlsx, or either one
    // with an empty value, gives the usage message.
    if (args.size() != 1 || args[0].startsWith(u"--") || (csvGiven && xlsxGiven) ||
        (csvGiven && csv.isEmpty()) || (xlsxGiven && xlsx.isEmpty())) {
        Err() << "usage: varneth-tool bom PROJECT.ini [--appdir DIR] [--csv FILE | --xlsx FILE]\n";
        return 2;
    }
    const TToolProject project(args[0], appPath, TToolProject::TFloorPlan::Skip);
    TConfigList list(project.Library.get(), project.AppPath);
    list.BuildConfigList(project.Wiring, project.Guard);
    WarnOfListProblems(list, project.Library->IconCount());
    if (csvGiven) {
        ConfigExport::WriteCsv(list.Items(), csv);
    } else if (xlsxGiven) {
        ConfigExport::WriteWorkbook(list.Items(), xlsx);
    } else {
        const QByteArray text = ConfigExport::Csv(list.Items(), ConfigExport::TCsvStyle::Plain);
        // A short fwrite, as on a closed pipe, or a failing flush returns 1, so a cut-off list
        // does not pass for a complete one.
        if (std::fwrite(text.constData(), 1, size_t(text.size()), stdout) != size_t(text.size()) ||
            std::fflush(stdout) != 0) {
            Err() << "Cannot write the list to standard output\n";
            return 1;
        }
    }
    return 0;
}

int Report(const QStringList &arguments)
{
    QStringList args = arguments;
    const QString appPath = TToolProject::TakeAppDir(args);
    bool pageGiven = false;
    const QString pageText = TakeOption(args, QStringLiteral("--page"), &pageGiven);
    bool pageOk = true;
    // Without --page the first page is taken. A non-number makes pageOk false and leads to the
    // usage message. Zero or negative numbers pass here and are refused against the page count
    // below.
    const int page = pageGiven ? pageText.toInt(&pageOk) : 1;
    if (args.size() != 2 || args[0].startsWith(u"--") || args[1].startsWith(u"--") || !pageOk) {
        Err() << "usage: varneth-tool report PROJECT.ini OUT [--page N] [--appdir DIR]\n";
        return 2;
    }
    const QString out = args[1];
    // The suffix is lower-cased so that OUT.PDF matches. A name without an extension gives an
    // empty suffix and is refused.
    const QString extension = QFileInfo(out).suffix().toLower();
    if (!QStringList{"pdf", "png", "emf", "wmf", "svg"}.contains(extension)) {
        Err() << "Unknown report file extension (." << extension << ")\n";
        return 2;
    }
    TToolProject project(args[0], appPath);
    for (const QString &warning : project.Warnings)
        Err() << "warning: " << warning << '\n';
    Err().flush();
    TReport report(
        {&project.Wiring, &project.Guard, project.Library.get(), project.AppPath, project.Scheme});
    if (extension == u"pdf") {
        ReportOutput::WritePdf(report, out);
    } else {
        // No printer here: the preview's fallback page.
        const QSize sheet = ReportOutput::PreviewPage(nullptr);
        const int pages = ReportOutput::PreviewPageCount(report, sheet);
        if (page < 1 || page > pages) {
            Err() << "There is no page " << page << "; the report has " << pages << " pages\n";
            return 1;
        }
        ReportOutput::WritePage(report, sheet, page, out);
    }
    // This is printed after the output file is written, so warnings about the list never stop the
    // report from being written.
    WarnOfListProblems(report.ConfigItems(), project.Library->IconCount());
    return 0;
}

} // namespace ToolCommands
