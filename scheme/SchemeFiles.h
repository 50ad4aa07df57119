#pragma once

#include "AppFolders.h"
#include "SchemeData.h"

#include <QString>

class TIniFile;

// The files of a scheme on disk and the rules they follow: where a project
// lies and what it may be called, which floor plans it may use, and the
// page-0 fields as its settings file keeps them. No widgets: the window, the
// tool and the report read and write a scheme through it.
class TSchemeFiles {
public:
    explicit TSchemeFiles(const TAppFolders &folders) : FFolders(folders) {}

    static inline const QString CustomerSection = QStringLiteral("customer");
    static inline const QString ProjectSection = QStringLiteral("project");
    static inline const QString FloorPlanKey = QStringLiteral("BackgroundPath");

    const TAppFolders &Folders() const { return FFolders; }
    // The user's projects/ folder, without a separator at the end.
    QString ProjectsFolder() const;
    // The settings file of a scheme name.
    QString ProjectPathOf(const QString &name) const;
    // Where floor plans must lie: the data's "background", with a separator.
    QString FloorPlanFolder() const;
    // The path lies directly in FloorPlanFolder().
    bool FloorPlanAccepted(const QString &path, bool ignoreCase) const;
    // The floor plan a settings value names, when it is there; any folder
    // part of the recorded name is ignored. Empty when there is none.
    QString FloorPlanOf(const QString &settingsValue) const;

    // Whether a name can be a file or folder name as it stands, directly in a folder.
    static bool IsPlainFileName(const QString &name);
    // Why a scheme cannot have that name, in the designer's words; empty when it can.
    static QString SchemeNameProblem(const QString &name);
    // The path with the extension of its file name replaced (or appended).
    static QString ChangeFileExt(const QString &path, const QString &extension);

    // The page-0 fields of a settings file, and the floor plan it names.
    static TSchemeData ReadScheme(const TIniFile &settings);
    static QString RecordedFloorPlan(const TIniFile &settings);
    // The file is a scheme's settings file (NAME/NAME.ini naming its own
    // drawing or scheme), not just any file a record or a link points at.
    static bool IsSchemeSettings(const QString &path);
    // Writes the fields and the floor plan's file name; throws
    // EIniFileException when the file cannot be written.
    static void WriteScheme(TIniFile &settings, const TSchemeData &scheme,
                            const QString &floorPlanName);

private:
    TAppFolders FFolders;
};
