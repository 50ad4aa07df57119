/*
 * Builds the configuration list from the objects of both drawings. Every graph node that is not a
 * THLineNode or TTextNode, and whose type is counted, goes into the row for its caption; each
 * further object with that caption raises the row's quantity. FRowOfCaption, FForeignSeen and
 * FPictures only serve one build and are emptied after it. The rows, the foreign tags and the
 * unreadable pictures remain for the caller. Each large picture file is read and turned into a
 * bitmap at most once per build.
 */
#include "ConfigList.h"

#include "GraphControl.h"
#include "GraphNode.h"
#include "GraphPicture.h"
#include "LineNode.h"
#include "RectangularNode.h"
#include "iconstore.h"

#include <QFileInfo>
#include <QPainter>

namespace {

// The picture as a bitmap of its own size; null for an empty picture.
QImage ToBitmap(const TPicture &picture)
{
    if (picture.Empty())
        return QImage();
    // Bitmaps are returned as loaded; any other format is painted onto a white RGB32 image of the
    // picture's own size.
    if (picture.GetFormat() == TPicture::Bitmap)
        return picture.Image();
    QImage bitmap(picture.Width(), picture.Height(), QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    picture.Draw(painter, bitmap.rect());
    return bitmap;
}

} // namespace

TConfigList::TConfigList(const TIconstore *library, const QString &appPath)
    : FLibrary(library), FAppPath(appPath)
{
}

void TConfigList::Clear()
{
    FItems.clear();
    FForeignTags.clear();
    FForeignSeen.clear();
    FRowOfCaption.clear();
    FUnreadable.clear();
}

bool TConfigList::IsUncountedType(const QString &type)
{
    return type == u"家用电器" || type == u"灯";
}

bool TConfigList::HasLibraryIcon(const TGraphObject &object) const
{
    // The Tag is an index into the library's icons, so a null library or a Tag that is negative or
    // past the last icon means no library icon.
    return FLibrary && object.Tag() >= 0 && object.Tag() < FLibrary->IconCount();
}

bool TConfigList::IsListedObject(const TGraphObject &object) const
{
    if (!dynamic_cast<const TGraphNode *>(&object) || dynamic_cast<const THLineNode *>(&object) ||
        dynamic_cast<const TTextNode *>(&object))
        return false;
    // A Tag that names no icon of this library comes from another library:
    // the node's own type is the only one there is.
    const QString type =
        HasLibraryIcon(object) ? FLibrary->Icon(object.Tag())->Type() : object.IconType();
    // Example: a node whose type is household appliance or lamp is drawn but gives no row.
    return !IsUncountedType(type);
}

void TConfigList::BuildConfigList(const TGraphControl &wiring, const TGraphControl &guard)
{
    Clear();
    FPictures.clear();
    // The wiring drawing is walked first, so a caption found in both drawings keeps the row
    // position it got in the wiring drawing.
    for (const TGraphControl *graph : {&wiring, &guard})
        graph->Objects().ForEach([this](const TGraphObject *object) {
            if (IsListedObject(*object))
                Count(*object);
        });
    // Clear at the start leaves these empty for grouping; emptying them here drops working state
    // that no later build reuses.
    FRowOfCaption.clear();
    FForeignSeen.clear();
    FPictures.clear();
}

void TConfigList::Count(const TGraphObject &object)
{
    // The tag is recorded even when the object then joins an existing row; FForeignSeen keeps each
    // tag once while the vector keeps the order met.
    if (!HasLibraryIcon(object)) {
        const int tag = object.Tag();
        if (!FForeignSeen.contains(tag)) {
            FForeignSeen.insert(tag);
            FForeignTags.push_back(tag);
        }
    }
    // Grouping is by caption alone, so later objects with the same caption share the first one's
    // Code and picture. Example: captions A, B, A give row A with one increment and row B.
    const auto found = FRowOfCaption.constFind(object.IconCaption());
    if (found != FRowOfCaption.cend()) {
        ++FItems[size_t(*found)].Quantity;
        return;
    }
    TConfigItem item;
    item.Caption = object.IconCaption();
    item.ImagePath = object.IconLargeImagePath();
    item.Picture = LegendPicture(item.ImagePath);
    item.Code = object.Text();
    // The index is taken before push_back, so it is the new item's position.
    FRowOfCaption.insert(item.Caption, int(FItems.size()));
    FItems.push_back(std::move(item));
}

QString TConfigList::LargePicturePath(const QString &appPath, const QString &imagePath)
{
    // Drawings made on Windows separate folders with backslashes.
    QString name = imagePath;
    name.replace(u'\\', u'/');
    name = QFileInfo(name).fileName();
    // An empty name, "." or ".." would name the folder itself or its parent rather than a file.
    // Example: "C:\icons\lamp.bmp" becomes "lamp.bmp", looked up as AppPath +
    // "iconstore/150/lamp.bmp".
    if (name.isEmpty() || name == u"." || name == u"..")
        return QString();
    const QString path = appPath + QStringLiteral("iconstore/150/") + name;
    return QFileInfo(path).isFile() ? path : QString();
}

QImage TConfigList::LegendPicture(const QString &imagePath)
{
    const QString path = LargePicturePath(FAppPath, imagePath);
    if (path.isEmpty())
        return QImage();
    // A null image cached after a failed read is also a hit, so each unreadable file is reported
    // only once per build.
    const auto cached = FPictures.constFind(path);
    if (cached != FPictures.cend())
        return *cached;
    QImage bitmap;
    try {
        TPicture picture;
        picture.LoadFromFile(path);
        bitmap = ToBitmap(picture);
    } catch (const std::exception &error) {
        // The row stays, with an empty cell as for a missing picture; the
        // caller tells why.
        FUnreadable.push_back({path, QString::fromStdString(error.what())});
    }
    FPictures.insert(path, bitmap);
    return bitmap;
}
