#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The command pictures the window shows at start, kept as plain pixels in the
// user's cache folder: drawing the toolbar's SVG pictures takes about 15 ms of
// processor time at every start, on threads that share the machine with the
// window's own work; reading them back takes well under one. An entry is named
// after the SVG file and the size and records the file's length and time of
// change, so a changed picture is drawn afresh, as is an entry that does not
// read. Copies are cheap and may be used on any thread.
class TIconCache {
public:
    TIconCache() = default; // keeps nothing
    explicit TIconCache(const QString &folder);
    // "varneth/icons" in the user's cache folder ($XDG_CACHE_HOME).
    static TIconCache ForUser();

    // The picture kept for the file at this size; null when there is none.
    QImage Read(const QString &svgFile, const QSize &size) const;
    // Keeps a picture; a failure only means it is drawn again next time.
    void Write(const QString &svgFile, const QSize &size, const QImage &image) const;

private:
    QString EntryOf(const QString &svgFile, const QSize &size) const;

    QString FFolder;
};
