#include "AfterFirstPaint.h"
#include "AppFolders.h"
#include "GuardedApplication.h"
#include "InterfaceFont.h"
#include "PageTour.h"
#include "QtTranslations.h"
#include "ReportingDialogs.h"
#include "WiringMain.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <memory>

// The program entry: sets the application title, finds the data folders and
// runs the main window until it closes.
//
// The data (library, floor plans, projects, schemes) is read from the
// executable's folder unless --appdir or VARNETH_APPDIR names another. An
// installed program reads it from the system's data folder instead and keeps
// the designer's projects and schemes in a folder of the user's own.
int main(int argc, char *argv[])
{
    TGuardedApplication app(argc, argv);
    QApplication::setFont(InterfaceFont::WithChineseFallback(QApplication::font()));
    QApplication::setApplicationName(IUserDialogs::ApplicationTitle());
    InstallQtTranslations(app);
    QCommandLineParser parser;
    const QCommandLineOption appDir(QStringLiteral("appdir"),
                                    QStringLiteral("The folder of the program's data."),
                                    QStringLiteral("folder"));
    const QCommandLineOption check(
        QStringLiteral("check"),
        QStringLiteral("Show every page and the report, then quit; the exit status is 1 when a "
                       "message came up (written to the error output)."));
    parser.addOption(appDir);
    parser.addOption(check);
    parser.addPositionalArgument(QStringLiteral("scheme"),
                                 QStringLiteral("A scheme's settings file (.ini) to open."),
                                 QStringLiteral("[scheme.ini]"));
    parser.addHelpOption();
    parser.process(app);
    const QString named =
        parser.isSet(appDir) ? parser.value(appDir) : qEnvironmentVariable("VARNETH_APPDIR");
    const TAppFolders folders = TAppFolders::ForThisRun(named);
    const QString unmade = folders.MakeUserFolders();
    const QString scheme = parser.positionalArguments().value(0);

    // A check answers its own messages: nobody is there to click.
    const auto reporting = parser.isSet(check) ? std::make_unique<TReportingDialogs>() : nullptr;
    TFrmMain window(folders, reporting.get());
    app.SetErrorReporter([&window](const QString &message) {
        window.Dialogs().Tell(&window, message, IUserDialogs::Error);
    });
    // Once the window is up: a folder that could not be made, what a crash
    // left of unsaved work offered back, the scheme asked for.
    TAfterFirstPaint::Run(window, [&window, &reporting, unmade, scheme] {
        if (!unmade.isEmpty())
            window.Dialogs().Tell(&window,
                                  QStringLiteral("无法创建文件夹 %1，方案将无法保存！")
                                      .arg(QDir::toNativeSeparators(unmade)),
                                  IUserDialogs::Error);
        if (!reporting)
            window.OfferRecovery();
        if (!scheme.isEmpty())
            window.OpenProjectFile(QFileInfo(scheme).absoluteFilePath());
        if (reporting)
            TPageTour::Run(window, [&window] { window.close(); });
    });
    TAfterFirstPaint::ExitIfAsked(window);
    window.showMaximized();
    const int status = app.exec();
    return status != 0 ? status : reporting && reporting->Count() > 0 ? 1 : 0;
}
