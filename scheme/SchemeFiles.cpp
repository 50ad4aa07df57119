/*
 * Maps scheme names and settings values to paths under the application's folders, and moves the
 * page-0 fields between a TSchemeData and a TIniFile. The SchemeKeys table pairs each settings key
 * with its field, so ReadScheme and WriteScheme walk the same list; WriteScheme writes the project
 * name and the floor plan ahead of the rest. The name checks decide what may become a project
 * folder. The floor-plan checks accept only files lying directly in the data's background folder.
 * IsSchemeSettings tells a scheme's settings file from other files by its NAME/NAME.ini layout and
 * its contents.
 */
#include "SchemeFiles.h"

#include "IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

namespace {

// The keys of the page-0 fields, in the order the settings file has them.
const std::pair<const char *, QString TSchemeData::*> SchemeKeys[] = {
    {"ProjectName", &TSchemeData::ProjectName},
    {"CustomerName", &TSchemeData::CustomerName},
    {"CustomerPhone", &TSchemeData::CustomerPhone},
    {"CustomerAddress", &TSchemeData::CustomerAddress},
    {"CustomerEmail", &TSchemeData::CustomerEmail},
    {"DesignerCompany", &TSchemeData::DesignerCompany},
    {"DesignerName", &TSchemeData::DesignerName},
    {"ProjectComment", &TSchemeData::ProjectComment},
};

} // namespace

QString TSchemeFiles::ProjectsFolder() const
{
    // Joined with no separator: a User of "/home/u/" gives "/home/u/projects".
    return FFolders.User + QStringLiteral("projects");
}

QString TSchemeFiles::ProjectPathOf(const QString &name) const
{
    // Example: "Shop" gives ".../projects/Shop/Shop.ini". The name is not checked here;
    // SchemeNameProblem does that.
    return ProjectsFolder() + u'/' + name + u'/' + name + QStringLiteral(".ini");
}

QString TSchemeFiles::FloorPlanFolder() const
{
    return FFolders.Data + QStringLiteral("background/");
}

bool TSchemeFiles::FloorPlanAccepted(const QString &path, bool ignoreCase) const
{
    // Only '/' counts as a separator, so a path written with backslashes alone has no folder part
    // and is refused.
    const int slash = int(path.lastIndexOf(u'/'));
    if (slash < 0 || slash == path.size() - 1)
        return false; // a path without a folder, or without a file name, never passes
    // cleanPath folds "." and ".." parts, so ".../background/sub/../a.png" passes while
    // ".../background/sub/a.png" does not, because the whole folder, ending in '/', must equal
    // FloorPlanFolder().
    const QString folder = QDir::cleanPath(path.left(slash)) + u'/';
    return folder.compare(FloorPlanFolder(),
                          ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

QString TSchemeFiles::FloorPlanOf(const QString &settingsValue) const
{
    if (settingsValue.isEmpty())
        return QString();
    // Backslashes become slashes first, so a recorded "C:\plans\a.png" gives "a.png". Only the
    // file name is kept, so the value cannot lead out of the floor plan folder.
    const QString name = QFileInfo(QString(settingsValue).replace(u'\\', u'/')).fileName();
    const QString path = FloorPlanFolder() + name;
    // Empty when the value ends in a separator (no file name) or when no regular file of that name
    // lies in the folder.
    return !name.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

bool TSchemeFiles::IsPlainFileName(const QString &name)
{
    // No path, no climbing out, nothing a file name may not hold.
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    // Names like "a." and "a " fail, as Windows drops trailing dots and spaces and would open a
    // different file.
    bool bad = name == u"." || name == u".." || name.endsWith(u'.') || name.endsWith(u' ');
    for (QChar c : name)
        bad = bad || forbidden.contains(c) || c.unicode() < 0x20;
    return !bad;
}

QString TSchemeFiles::SchemeNameProblem(const QString &name)
{
    // The name becomes a folder and file name beside the other projects.
    if (IsPlainFileName(name))
        return QString();
    return QStringLiteral("方案名称不能包含 \\ / : * ? \" < > | 等字符，不能是 . 或 ..，"
                          "也不能以点或空格结尾，请使用其他名称！");
}

QString TSchemeFiles::ChangeFileExt(const QString &path, const QString &extension)
{
    const int slash = int(path.lastIndexOf(u'/'));
    const int dot = int(path.lastIndexOf(u'.'));
    // Example: "a/b.ini" with ".wir" gives "a/b.wir". In "a.d/b" the last dot lies before the last
    // slash, so the extension is appended: "a.d/b.wir".
    return (dot > slash ? path.left(dot) : path) + extension;
}

TSchemeData TSchemeFiles::ReadScheme(const TIniFile &settings)
{
    TSchemeData scheme;
    // TIniFile reads a missing key as empty, so a field absent from the file comes back as an
    // empty string.
    for (const auto &[key, field] : SchemeKeys)
        scheme.*field = settings.ReadString(CustomerSection, QLatin1String(key));
    return scheme;
}

bool TSchemeFiles::IsSchemeSettings(const QString &path)
{
    // Every scheme is NAME/NAME.ini; its settings name its drawing or the
    // scheme itself.
    const QFileInfo file(path);
    const QString name = file.completeBaseName();
    // compare() is nonzero for any suffix other than "ini" in any case. The folder must be named
    // like the file: "Shop/Shop.ini" passes, "Other/Shop.ini" does not.
    if (file.isSymLink() || !file.isFile() || file.suffix().compare(u"ini", Qt::CaseInsensitive) ||
        file.absoluteDir().dirName() != name)
        return false;
    try {
        // TIniFile throws when an existing file cannot be read; that is caught below and the file
        // counts as no scheme.
        const TIniFile settings(path);
        const QString wiring =
            settings.ReadString(ProjectSection, QStringLiteral("WiringPath")).replace(u'\\', u'/');
        // section(-1) takes the last path part, so "C:\x\Shop.wir" gives "Shop.wir". Either that
        // or a recorded ProjectName equal to the folder name is enough.
        return wiring.section(u'/', -1) == name + QStringLiteral(".wir") ||
               settings.ReadString(CustomerSection, QStringLiteral("ProjectName")) == name;
    } catch (const std::exception &) {
        return false;
    }
}

QString TSchemeFiles::RecordedFloorPlan(const TIniFile &settings)
{
    return settings.ReadString(CustomerSection, FloorPlanKey);
}

void TSchemeFiles::WriteScheme(TIniFile &settings, const TSchemeData &scheme,
                               const QString &floorPlanName)
{
    // The project name and the floor plan first, as the settings files of
    // earlier versions have them.
    settings.WriteString(CustomerSection, QStringLiteral("ProjectName"), scheme.ProjectName);
    // Written second, so that a new file lists it right after ProjectName; keys already in the
    // file keep their places.
    settings.WriteString(CustomerSection, FloorPlanKey, floorPlanName);
    // ProjectName was written above and is skipped; the other fields follow in SchemeKeys order.
    for (const auto &[key, field] : SchemeKeys)
        if (field != &TSchemeData::ProjectName)
            settings.WriteString(CustomerSection, QLatin1String(key), scheme.*field);
}
