/*
 * Runs every check on a loaded icon library and returns the findings as text, one per problem,
 * without stopping at the first. Each icon is checked for its caption, palette group, code, ref
 * and two pictures. Codes go into a hash keyed to the first icon that had them. Captions go into a
 * set built before the loop, so a ref may name an icon listed later. The pictures are loaded from
 * the folders under appPath, to see that they decode.
 */
#include "LibraryCheck.h"

#include "GraphPicture.h"
#include "SymbolGroups.h"
#include "iconstore.h"

#include <QDir>
#include <QHash>
#include <QSet>

namespace LibraryCheck {

namespace {

// Loads the picture as the program would. An exception's text or an empty picture becomes the
// message; an empty string means it loaded.
QString PictureProblem(const QString &path)
{
    try {
        TPicture picture;
        picture.LoadFromFile(path);
        if (picture.Empty())
            return QStringLiteral("the picture is empty");
    } catch (const std::exception &error) {
        return QString::fromStdString(error.what());
    }
    return QString();
}

} // namespace

QStringList Problems(const TIconstore &library, const QString &appPath)
{
    QStringList problems;
    // Only the count is reported here; every icon is still checked below.
    if (library.IconCount() > IconLimit)
        problems << QStringLiteral("the library holds %1 icons; the palette places at most %2, "
                                   "icons from %2 up would take the tags of its tools")
                        .arg(library.IconCount())
                        .arg(IconLimit);
    const QDir app(appPath);
    // Maps each code to the first icon that has it, so every later copy is reported against that
    // first icon.
    QHash<QString, int> codes;
    // Asking the library for each ref would be quadratic in the icon count.
    QSet<QString> captions;
    // Filled completely before the checks, so a ref may name an icon that comes after it.
    for (int i = 0; i < library.IconCount(); ++i)
        captions.insert(library.Icon(i)->Caption());
    for (int i = 0; i < library.IconCount(); ++i) {
        const IXMLIconType *icon = library.Icon(i);
        const QString name = QStringLiteral("icon %1 (%2)").arg(i).arg(icon->Caption());
        if (icon->Caption().isEmpty())
            problems << name + QStringLiteral(": no caption");
        if (!SymbolGroups::Of(icon->System(), icon->Type()).IsValid())
            problems << name +
                            QStringLiteral(": type \"%1\" of system \"%2\" is in no palette group")
                                .arg(icon->Type(), icon->System());
        // An empty code is reported once and is neither counted as a duplicate nor stored.
        if (icon->Code().isEmpty())
            problems << name + QStringLiteral(": no code");
        else if (codes.contains(icon->Code()))
            problems << name + QStringLiteral(": code %1 is also the code of icon %2")
                                   .arg(icon->Code())
                                   .arg(codes[icon->Code()]);
        else
            codes.insert(icon->Code(), i);
        // An empty ref is allowed; any other must equal a caption exactly, case included.
        if (!icon->Ref().isEmpty() && !captions.contains(icon->Ref()))
            problems << name + QStringLiteral(": ref \"%1\" names no caption").arg(icon->Ref());
        // Small pictures lie in iconstore/20/ and large ones in iconstore/150/. A picture with no
        // file name is reported and not loaded.
        const struct {
            const char *element;
            QString folder;
            QString file;
        } pictures[] = {{"smallimage", QStringLiteral("iconstore/20/"), icon->SmallImage()},
                        {"largeimage", QStringLiteral("iconstore/150/"), icon->LargeImage()}};
        for (const auto &picture : pictures) {
            if (picture.file.isEmpty()) {
                problems << name + QStringLiteral(": no %1").arg(QLatin1String(picture.element));
                continue;
            }
            // Example: small image "lamp.png" with appPath "/opt/v" is loaded from
            // "/opt/v/iconstore/20/lamp.png".
            const QString problem = PictureProblem(app.filePath(picture.folder + picture.file));
            if (!problem.isEmpty())
                problems << name + QStringLiteral(": %1 %2: %3")
                                       .arg(QLatin1String(picture.element), picture.file, problem);
        }
    }
    return problems;
}

} // namespace LibraryCheck
