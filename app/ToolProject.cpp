/*
 * Loads a project for the command-line tool in a fixed order. First the settings file, which
 * yields the scheme and the floor plan's path; then the .wir and .gua drawings beside it; then, if
 * asked, the floor plan; then the data folder's icon library. A failure of the settings, a drawing
 * or the library throws std::runtime_error through Fail, naming the file. A floor plan that does
 * not load only adds a warning.
 */
#include "ToolProject.h"

#include "AppFolders.h"
#include "GraphPicture.h"
#include "IniFile.h"
#include "SchemeFiles.h"
#include "iconstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {

[[noreturn]] void Fail(const QString &fileName, const QString &problem)
{
    throw std::runtime_error(
        QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(fileName), problem).toStdString());
}

} // namespace

TToolProject::TToolProject(const QString &settingsFile, const QString &appPath,
                           TFloorPlan floorPlan)
    : AppPath(QDir::cleanPath(appPath) + u'/')
{
    ReadSettings(settingsFile);
    LoadDrawing(Wiring, TSchemeFiles::ChangeFileExt(settingsFile, QStringLiteral(".wir")));
    LoadDrawing(Guard, TSchemeFiles::ChangeFileExt(settingsFile, QStringLiteral(".gua")));
    if (floorPlan == TFloorPlan::Load && !FFloorPlan.isEmpty()) {
        try {
            Wiring.Background().LoadFromFile(FFloorPlan);
        } catch (const std::exception &error) {
            // The background is cleared so that a failed load leaves no floor plan in the drawing,
            // matching the warning's "left out".
            Wiring.Background().Clear();
            Warnings << QStringLiteral("%1: the floor plan cannot be read (%2); left out")
                            .arg(QDir::toNativeSeparators(FFloorPlan),
                                 QString::fromStdString(error.what()));
        }
    }
    const QString library = AppPath + QStringLiteral("iconstore.xml");
    try {
        Library = std::make_unique<TIconstore>(library);
    } catch (const std::exception &error) {
        Fail(library, QString::fromStdString(error.what()));
    }
}

TToolProject::~TToolProject() = default;

QString TToolProject::TakeAppDir(QStringList &args)
{
    const int option = int(args.indexOf(QStringLiteral("--appdir")));
    // --appdir given as the last argument, without a value, stays in args, and the data folder
    // falls through to VARNETH_APPDIR.
    if (option >= 0 && option + 1 < args.size()) {
        const QString dir = args[option + 1];
        args.remove(option, 2);
        return dir;
    }
    const QString environment = qEnvironmentVariable("VARNETH_APPDIR");
    // Installed, the library and floor plans lie in the system's data folder.
    return TAppFolders::ForThisRun(environment).Data;
}

void TToolProject::ReadSettings(const QString &settingsFile)
{
    // A dangling symbolic link fails exists() but passes isSymLink(), so it reaches TIniFile,
    // whose own error message is reported instead of "missing".
    if (!QFileInfo(settingsFile).exists() && !QFileInfo(settingsFile).isSymLink())
        Fail(settingsFile, QStringLiteral("cannot read the settings file (missing)"));
    std::unique_ptr<TIniFile> read;
    try {
        read = std::make_unique<TIniFile>(settingsFile);
    } catch (const EIniFileException &error) {
        // Fail never returns, so read is non-null when it is dereferenced below.
        Fail(settingsFile, error.Message());
    }
    const TIniFile &settings = *read;
    for (const QString &note : settings.Notes())
        Warnings << note;
    Scheme = TSchemeFiles::ReadScheme(settings);
    // The floor plan lies in the data folder's background folder; any folder
    // part of the recorded name is ignored, as the program does.
    FFloorPlan = TSchemeFiles(TAppFolders::Same(AppPath))
                     .FloorPlanOf(TSchemeFiles::RecordedFloorPlan(settings));
}

void TToolProject::LoadDrawing(TGraphControl &graph, const QString &fileName)
{
    if (!QFileInfo(fileName).isFile())
        Fail(fileName, QStringLiteral("the drawing is missing"));
    try {
        graph.LoadFromFile(fileName);
    } catch (const std::exception &error) {
        Fail(fileName, QString::fromStdString(error.what()));
    }
}
