#pragma once

#include "GraphControl.h"
#include "SchemeData.h"

#include <QString>
#include <QStringList>
#include <memory>

class TIconstore;

// A design project read for the command-line tool: the settings file, the
// two drawings beside it, the floor plan and the library of a data folder.
// Every failure throws with a message that names the file.
class TToolProject {
public:
    // The configuration list needs no floor plan: a damaged one must not stop it.
    enum class TFloorPlan { Load, Skip };

    TToolProject(const QString &settingsFile, const QString &appPath,
                 TFloorPlan floorPlan = TFloorPlan::Load);
    ~TToolProject();

    TGraphControl Wiring;
    TGraphControl Guard;
    TSchemeData Scheme;
    // What the window too would only warn of: a floor plan that does not
    // load is left out of the drawing.
    QStringList Warnings;
    std::unique_ptr<TIconstore> Library;
    QString AppPath; // ends in '/'

    // The data folder: --appdir DIR taken out of args, else VARNETH_APPDIR,
    // else the tool's own folder.
    static QString TakeAppDir(QStringList &args);

private:
    static void LoadDrawing(TGraphControl &graph, const QString &fileName);
    void ReadSettings(const QString &settingsFile);

    QString FFloorPlan; // empty when the project has none on this data folder
};
