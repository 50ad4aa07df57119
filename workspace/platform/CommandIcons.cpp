#include "CommandIcons.h"

#include "CommandIconEngine.h"
#include "GraphCursors.h"

#include <QDir>
#include <QFileInfo>

namespace CommandIcons {

namespace {

const QStringList ThemeFolders = {
    QStringLiteral("/usr/share/icons/Adwaita/scalable/actions"),
    QStringLiteral("/usr/share/icons/Adwaita/scalable/status"),
    QStringLiteral("/usr/share/icons/Adwaita/scalable/legacy"),
    QStringLiteral("/usr/share/icons/Adwaita/scalable/mimetypes"),
};

} // namespace

QIcon Icon(const QString &name)
{
    if (name.isEmpty())
        return QIcon();
    if (name == u"hand") // moving the view: the control's own open hand, outlined for any window
        return QIcon(
            new TCommandIconEngine([] { return GraphCursors::Picture(GraphCursors::HandFlat); }));
    for (const QString &folder : ThemeFolders) {
        const QString path = QDir(folder).filePath(name + QStringLiteral("-symbolic.svg"));
        if (QFileInfo::exists(path))
            return QIcon(new TCommandIconEngine(path));
    }
    // The desktop theme's own picture, looked up when first shown: reading the
    // theme for a command in a closed menu would slow the start.
    return QIcon(new TCommandIconEngine(
        [name] { return QIcon::fromTheme(name).pixmap(QSize(64, 64)).toImage(); }));
}

} // namespace CommandIcons
