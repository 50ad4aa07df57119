#include "IniFile.h"

#include "TextCodePage.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Opens the escaped form of a value, right after its opening quote; no
// value written by hand begins like this.
const QString EscapeMarker = QStringLiteral("\\=");

} // namespace

TIniFile::TIniFile(const QString &fileName) : FFileName(fileName)
{
    Load();
}

QString TIniFile::DecodeFile(const QByteArray &bytes, bool &utf8)
{
    // Written by another editor: UTF-8 with a byte-order mark, or valid UTF-8
    // with characters beyond ASCII (Chinese in GBK is almost never valid UTF-8).
    static const QByteArray Bom("\xEF\xBB\xBF");
    utf8 = bytes.startsWith(Bom);
    if (!utf8) {
        QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = strict.decode(bytes);
        utf8 = !strict.hasError() && text.size() != bytes.size();
    }
    QString text = utf8 ? QString::fromUtf8(bytes.mid(bytes.startsWith(Bom) ? Bom.size() : 0))
                        : QStringDecoder("GBK").decode(bytes);
    // Lines end in CR LF, LF or CR alone.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

void TIniFile::Load()
{
    QFile file(FFileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = DecodeFile(file.readAll(), FReadAsUtf8);
    TSection *current = nullptr;
    // The keys of each section seen so far, by lower-case name: one look-up a line.
    QHash<QString, QSet<QString>> seen;
    QSet<QString> *keys = nullptr;
    for (const QString &line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';'))
            continue;
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            const QString name = trimmed.mid(1, trimmed.size() - 2).trimmed();
            current = FindSection(name);
            if (!current) {
                FSections.push_back(TSection{name, {}});
                current = &FSections.back();
            }
            keys = &seen[name.toLower()];
            continue;
        }
        const int equals = int(line.indexOf(u'='));
        if (!current || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        // The first of two equal keys is the one read.
        if (keys->contains(key.toLower()))
            continue;
        keys->insert(key.toLower());
        current->Entries.push_back(TEntry{key, DecodeValue(line.mid(equals + 1))});
    }
}

void TIniFile::Save() const
{
    QString text;
    for (const TSection &section : FSections) {
        text += u'[' + section.Name + QStringLiteral("]\r\n");
        for (const TEntry &entry : section.Entries)
            text += entry.Key + u'=' + EncodeValue(entry.Value) + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    QStringEncoder encoder("GBK");
    const QByteArray bytes = encoder.encode(text);
    QSaveFile file(FFileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EIniFileException(QStringLiteral("Unable to write to %1").arg(FFileName));
}

const TIniFile::TSection *TIniFile::FindSection(const QString &name) const
{
    for (const TSection &section : FSections)
        if (SameName(section.Name, name))
            return &section;
    return nullptr;
}

TIniFile::TSection *TIniFile::FindSection(const QString &name)
{
    return const_cast<TSection *>(std::as_const(*this).FindSection(name));
}

QString TIniFile::ReadString(const QString &section, const QString &key,
                             const QString &defaultValue) const
{
    if (const TSection *s = FindSection(section))
        for (const TEntry &entry : s->Entries)
            if (SameName(entry.Key, key))
                return entry.Value;
    return defaultValue;
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    TCodePage936 codePage;
    for (const QString &text : {section, key, value})
        if (const QString unheld = codePage.Unheld(text); !unheld.isEmpty())
            throw EIniFileException(QStringLiteral("Unable to write to %1\n%2")
                                        .arg(FFileName, TCodePage936::Message(key, unheld)));
    TSection *s = FindSection(section);
    if (!s) {
        FSections.push_back(TSection{section, {}});
        s = &FSections.back();
    }
    bool found = false;
    for (TEntry &entry : s->Entries)
        if (SameName(entry.Key, key)) {
            entry.Value = value;
            found = true;
            break;
        }
    if (!found)
        s->Entries.push_back(TEntry{key, value});
    Save();
}

QStringList TIniFile::Sections() const
{
    QStringList names;
    for (const TSection &section : FSections)
        names << section.Name;
    return names;
}

QStringList TIniFile::Keys(const QString &section) const
{
    QStringList keys;
    if (const TSection *s = FindSection(section))
        for (const TEntry &entry : s->Entries)
            keys << entry.Key;
    return keys;
}

QString TIniFile::EncodeValue(const QString &value)
{
    const bool breaks = value.contains(u'\n') || value.contains(u'\r');
    const bool quoted = value.trimmed() != value ||
                        (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'));
    if (!breaks && !quoted)
        return value;
    // Quotes alone keep blanks and quotes, read as the profile functions
    // read them; unless the value would then look like the escaped form.
    if (!breaks && !value.startsWith(EscapeMarker))
        return u'"' + value + u'"';
    QString escaped;
    for (const QChar c : value) {
        if (c == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (c == u'\r')
            escaped += QStringLiteral("\\r");
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else
            escaped += c;
    }
    return u'"' + EscapeMarker + escaped + u'"';
}

QString TIniFile::DecodeValue(const QString &text)
{
    const QString value = text.trimmed();
    if (value.size() < 2 || !value.startsWith(u'"') || !value.endsWith(u'"'))
        return value;
    const QString inner = value.mid(1, value.size() - 2);
    if (!inner.startsWith(EscapeMarker))
        return inner; // quotes dropped, the rest as it stands
    QString decoded;
    for (qsizetype i = EscapeMarker.size(); i < inner.size(); ++i) {
        if (inner[i] != u'\\' || i + 1 == inner.size()) {
            decoded += inner[i];
            continue;
        }
        const QChar next = inner[++i];
        if (next == u'n')
            decoded += u'\n';
        else if (next == u'r')
            decoded += u'\r';
        else
            decoded += next;
    }
    return decoded;
}
