#pragma once

// What the system says of the memory a test touched: whether it offers
// transparent huge pages, what smaps reports of the mapping that holds an
// address, and how often a huge page was asked for and none was free.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <cstdint>

namespace MemoryMapping {

inline bool HugePagesOffered()
{
    QFile file(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return !file.readAll().contains("[never]");
}

struct TMapping {
    bool HugePagesAllowed = false;
    long RssKb = -1;
    long HugeKb = -1;
};

inline TMapping MappingOf(const void *address)
{
    TMapping mapping;
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return mapping;
    const auto at = uintptr_t(address);
    bool inside = false;
    // Read whole: files under /proc report no size.
    const QList<QByteArray> lines = smaps.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // A mapping's line starts with its range, a field's with its name.
        const int space = int(line.indexOf(' '));
        const int dash = int(line.left(space).indexOf('-'));
        const QList<QByteArray> words = line.simplified().split(' ');
        if (dash > 0) {
            const uintptr_t begin = line.left(dash).toULongLong(nullptr, 16);
            const uintptr_t end = line.mid(dash + 1, space - dash - 1).toULongLong(nullptr, 16);
            inside = begin <= at && at < end;
        } else if (inside && words.size() >= 2) {
            if (words[0] == "Rss:")
                mapping.RssKb = words[1].toLong();
            else if (words[0] == "AnonHugePages:")
                mapping.HugeKb = words[1].toLong();
            else if (words[0] == "THPeligible:")
                mapping.HugePagesAllowed = words[1] == "1";
        }
    }
    return mapping;
}

inline long HugePageFallbacks()
{
    QFile vmstat(QStringLiteral("/proc/vmstat"));
    if (!vmstat.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : vmstat.readAll().split('\n'))
        if (line.startsWith("thp_fault_fallback "))
            return line.mid(line.indexOf(' ') + 1).toLong();
    return 0;
}

} // namespace MemoryMapping
