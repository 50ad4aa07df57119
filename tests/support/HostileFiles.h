#pragma once

#include <QFile>
#include <QString>
#include <sys/stat.h>

// Inputs that are no plain files, planted where the program expects one: a
// FIFO hangs a blocking open(), /dev/zero never ends.
namespace HostileFiles {

enum class TKind { Fifo, LinkToZero, Folder };

inline const char *Name(TKind kind)
{
    switch (kind) {
    case TKind::Fifo:
        return "fifo";
    case TKind::LinkToZero:
        return "link-to-dev-zero";
    case TKind::Folder:
        return "folder";
    }
    return "";
}

inline bool Plant(TKind kind, const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case TKind::Fifo:
        return mkfifo(name.constData(), 0600) == 0;
    case TKind::LinkToZero:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    case TKind::Folder:
        return mkdir(name.constData(), 0700) == 0;
    }
    return false;
}

constexpr TKind AllKinds[] = {TKind::Fifo, TKind::LinkToZero, TKind::Folder};

} // namespace HostileFiles
