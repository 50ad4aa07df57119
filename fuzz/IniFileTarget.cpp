// Fuzz target: a settings file of any bytes reads without crashing, no value
// it yields is longer than the profile functions return, every value it
// yields that can be written back reads back exactly, and writing to the
// file itself keeps every line the program does not read.

#include "FuzzSupport.h"
#include "IniFile.h"
#include "TextCodePage.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QTemporaryDir &Folder()
{
    static const QTemporaryDir *folder = new QTemporaryDir;
    return *folder;
}

// Only the first values are written back: every write replaces the file.
constexpr int MaxWrites = 40;

bool WriteFile(const QString &fileName, const uint8_t *data, size_t size)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size);
}

using TKey = std::pair<QString, QString>;

// Writes every key's value as read; the keys written, with their values.
QList<std::pair<TKey, QString>> WriteBack(const TIniFile &read, const QList<TKey> &keys,
                                          TIniFile &written)
{
    QList<std::pair<TKey, QString>> kept;
    for (const auto &[section, key] : keys) {
        const QString value = read.ReadString(section, key);
        try {
            written.WriteString(section, key, value);
            kept.append({{section, key}, value});
        } catch (const EIniFileException &) {
            // Text code page 936 cannot hold is refused, not mangled.
        }
    }
    return kept;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::StartApplication(argc, argv);
    Folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString in = Folder().filePath(QStringLiteral("in.ini"));
    const QString out = Folder().filePath(QStringLiteral("out.ini"));
    const QString same = Folder().filePath(QStringLiteral("same.ini"));
    if (!WriteFile(in, data, size) || !WriteFile(same, data, size))
        return 0;
    QFile::remove(out);
    // A regular file of any bytes reads: an exception here is a fault.
    const TIniFile read(in);
    if (read.ReadAsUtf8() && read.Notes().isEmpty())
        std::abort(); // the change to GBK goes unsaid
    QList<TKey> keys;
    QSet<QString> seen;
    for (const QString &section : read.Sections())
        for (const QString &key : read.Keys(section)) {
            if (read.ReadString(section, key).size() > TIniFile::MaxValueLength)
                std::abort(); // longer than the profile functions return
            const QString id = section.toCaseFolded() + u'\n' + key.toCaseFolded();
            if (seen.contains(id) || keys.size() >= MaxWrites)
                continue;
            seen.insert(id);
            keys.append({section, key});
        }
    try {
        TIniFile written(out);
        const auto kept = WriteBack(read, keys, written);
        const TIniFile again(out);
        for (const auto &[where, value] : kept)
            if (again.ReadString(where.first, where.second) != value)
                std::abort(); // a value written did not read back as it was
    } catch (const EIniFileException &) {
    }
    // Written over itself, the file keeps its other lines, the file's other
    // values and its sections; text GBK cannot hold becomes "?" and may
    // then read differently, so such files are left out.
    bool utf8 = false;
    const QString text = TIniFile::DecodeFile(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)), utf8);
    if (utf8 && !TCodePage936().Unheld(text).isEmpty())
        return 0;
    try {
        TIniFile itself(same);
        WriteBack(read, keys, itself);
        const TIniFile after(same);
        const QStringList before = read.KeptLines();
        const QStringList lines = after.KeptLines();
        // Only a comment on top may be new, keeping GBK from reading as UTF-8.
        const qsizetype added = lines.size() - before.size();
        if (added < 0 || added > 1 || lines.mid(added) != before ||
            after.KeptLines() != itself.KeptLines())
            std::abort(); // a line the program does not read was lost or moved
        if (after.Sections() != read.Sections())
            std::abort();
        for (const QString &section : read.Sections()) {
            if (after.Keys(section) != read.Keys(section))
                std::abort();
            for (const QString &key : read.Keys(section))
                if (after.ReadString(section, key) != read.ReadString(section, key))
                    std::abort(); // a value changed by writing another
        }
    } catch (const EIniFileException &) {
    }
    return 0;
}
