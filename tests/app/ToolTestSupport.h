/*
 * Builds a project under the app folder and runs the tool binary on it as a child process.
 * ToolFixture::SetUp creates the folders, a settings file with nine customer keys and the
 * background bitmap those settings name, and sets Project. Save and Beside depend on that SetUp,
 * because both build paths from the project's folder. RunTool stands apart: it takes only
 * arguments and an optional file size limit, and returns the exit status with everything written
 * to stdout and stderr.
 */
#pragma once

// A project on disk over the report fixture's data folder, and varneth-tool
// run on it.

#include "IniFile.h"
#include "ReportTestSupport.h"

#include <QProcess>
#include <csignal>
#include <sys/resource.h>

struct TToolRun {
    int Status = -1;
    QByteArray Out;
    QByteArray Err;
};

// fileSizeLimit > 0: the tool runs on a disk that is full after so many bytes.
inline TToolRun RunTool(const QStringList &args, rlim_t fileSizeLimit = 0)
{
    QProcess tool;
    if (fileSizeLimit > 0)
        tool.setChildProcessModifier([fileSizeLimit] {
            // Runs in the child before the tool starts. With SIGXFSZ ignored, a write past the
            // limit fails with an error the tool can report, instead of the signal killing it.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            // Only the soft limit is lowered; the hard limit read by getrlimit is kept as it was.
            limit.rlim_cur = fileSizeLimit;
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    tool.start(QStringLiteral(VARNETH_TOOL), args);
    // Waits at most 120 seconds for the tool to finish.
    tool.waitForFinished(120000);
    // A crash gives Status -1, which never matches the 0 or 1 that the tests expect.
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            tool.readAllStandardOutput(), tool.readAllStandardError()};
}

class ToolFixture : public ReportFixture {
protected:
    QString Project; // the settings file

    void SetUp() override
    {
        ReportFixture::SetUp();
        QDir(App).mkpath(QStringLiteral("projects/方案"));
        QDir(App).mkpath(QStringLiteral("background"));
        // Joined to App with no separator, as in Beside, so App must already end in one.
        Project = App + QStringLiteral("projects/方案/方案.ini");
        TIniFile settings(Project);
        const std::pair<const char *, const char16_t *> keys[] = {
            {"ProjectName", u"张宅"},
            {"CustomerName", u"张三"},
            {"CustomerPhone", u"010-1234"},
            {"CustomerAddress", u"北京"},
            {"CustomerEmail", u"z@e.cn"},
            {"DesignerCompany", u"瓦尼斯"},
            {"DesignerName", u"李四"},
            {"BackgroundPath", u"plan.bmp"},
            {"ProjectComment", u"第一行\n第二行"},
        };
        for (const auto &[key, value] : keys)
            settings.WriteString(QStringLiteral("customer"), QLatin1String(key),
                                 QString::fromUtf16(value));
        // The plan.bmp that BackgroundPath names is a 24-bit bitmap in the background folder.
        WriteBytes(App + QStringLiteral("background/plan.bmp"),
                   BitmapCodec::Encode24(Filled(qRgb(230, 240, 250), 400)));
    }
    // Writes the two drawings beside the settings file.
    void Save()
    {
        Wiring.SaveToFile(Beside(".wir"));
        Guard.SaveToFile(Beside(".gua"));
    }
    QString Beside(const char *extension) const
    {
        return App + QStringLiteral("projects/方案/方案") + QLatin1String(extension);
    }
};
