/*
 * Chooses the engine for a command's icon. The name "hand" gets the control's own drawing, a name
 * with a symbolic SVG in one of the theme folders gets that file, and any other name is left to
 * the desktop theme. Only the first two kinds can be drawn ahead.
 */
#include "CommandIcons.h"

#include "CommandIconEngine.h"
#include "GraphCursors.h"

#include <QDir>
#include <QFileInfo>

namespace CommandIcons {

namespace {

// Searched in this order, so the first folder holding name-symbolic.svg wins.
const QStringList ThemeFolders = {
    QStringLiteral("/usr/share/icons/Adwaita/scalable/actions"),
    QStringLiteral("/usr/share/icons/Adwaita/scalable/status"),
    QStringLiteral("/usr/share/icons/Adwaita/scalable/legacy"),
    QStringLiteral("/usr/share/icons/Adwaita/scalable/mimetypes"),
};

} // namespace

QIcon Icon(const QString &name, const QSize &drawAhead, const TIconCache &cache)
{
    // An empty name gives an icon with no engine.
    if (name.isEmpty())
        return QIcon();
    if (name == u"hand") { // moving the view: the control's own open hand
        auto *engine = new TCommandIconEngine(
            std::function<QImage()>([] { return GraphCursors::Picture(GraphCursors::HandFlat); }));
        // The hand comes from a function rather than a file, so it is drawn ahead without the
        // cache.
        if (drawAhead.isValid())
            engine->DrawAhead(drawAhead);
        return QIcon(engine);
    }
    for (const QString &folder : ThemeFolders) {
        const QString path = QDir(folder).filePath(name + QStringLiteral("-symbolic.svg"));
        // The file's existence is checked each time an icon is made. Its content is read only when
        // a size is drawn ahead or first shown.
        if (QFileInfo::exists(path)) {
            auto *engine = new TCommandIconEngine(TCommandIconEngine::SvgFile, path);
            if (drawAhead.isValid())
                engine->DrawAhead(drawAhead, cache);
            return QIcon(engine);
        }
    }
    // A name with no symbolic file in any folder is never drawn ahead.
    return QIcon(new TCommandIconEngine(TCommandIconEngine::ThemeIcon, name));
}

} // namespace CommandIcons
