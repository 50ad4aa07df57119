#include "IniFile.h"

#include "SafeFile.h"
#include "TextCodePage.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace {

bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Opens the escaped form of a value, right after its opening quote; no
// value written by hand begins like this.
const QString EscapeMarker = QStringLiteral("\\=");

const QByteArray Bom("\xEF\xBB\xBF");

// Written by another editor: UTF-8 with a byte-order mark, or valid UTF-8
// with characters beyond ASCII (Chinese in GBK is almost never valid UTF-8).
bool LooksLikeUtf8(const QByteArray &bytes)
{
    if (bytes.startsWith(Bom))
        return true;
    QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = strict.decode(bytes);
    return !strict.hasError() && text.size() != bytes.size();
}

// The "almost": a few GBK characters in a row can be valid UTF-8 ("梅" is
// C3 B7, "÷" in UTF-8). A file the program writes that would read as UTF-8
// gets this comment on top, which no UTF-8 text contains ("编" is B1 E0).
const QString GbkMarker = QStringLiteral("; 编码：GBK（代码页 936）");

bool Blank(QByteArrayView line)
{
    return line.trimmed().isEmpty();
}

const QByteArray LineEnd("\r\n");

// Where the trailing blank lines of kept lines begin.
qsizetype TrailingBlanks(const QByteArray &lines)
{
    qsizetype end = lines.size();
    while (end > 0) {
        const qsizetype start = lines.lastIndexOf(LineEnd, end - 1);
        const qsizetype begin = start < 0 ? 0 : start + LineEnd.size();
        if (!Blank(QByteArrayView(lines).sliced(begin, end - begin)))
            break;
        end = start < 0 ? 0 : start;
    }
    return end;
}

// Cut to the longest value read back, not inside a surrogate pair.
QString Cut(const QString &value)
{
    qsizetype size = TIniFile::MaxValueLength;
    if (value[size - 1].isHighSurrogate() && value[size].isLowSurrogate())
        --size;
    return value.left(size);
}

// A value as written on its line; quote puts it in quotes even where a
// plain line could carry it.
QString Encode(const QString &value, bool quote)
{
    const bool breaks = value.contains(u'\n') || value.contains(u'\r');
    quote = quote || value.trimmed() != value ||
            (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'));
    if (!breaks && !quote)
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

bool IsHeader(const QString &trimmed)
{
    return trimmed.startsWith(u'[') && trimmed.endsWith(u']');
}

// A key that begins with '[' and a value that ends with ']' would read as a
// section header: the value then goes in quotes.
QString EntryLine(const QString &key, const QString &value)
{
    const QString line = key + u'=' + Encode(value, false);
    return IsHeader(line.trimmed()) ? key + u'=' + Encode(value, true) : line;
}

} // namespace

TIniFile::TIniFile(const QString &fileName) : FFileName(fileName)
{
    Load();
}

QString TIniFile::DecodeFile(const QByteArray &bytes, bool &utf8)
{
    utf8 = LooksLikeUtf8(bytes);
    QString text = utf8 ? QString::fromUtf8(bytes.mid(bytes.startsWith(Bom) ? Bom.size() : 0))
                        : QStringDecoder("GBK").decode(bytes);
    // Lines end in CR LF, LF or CR alone.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

void TIniFile::Load()
{
    FBlocks.push_back(TBlock{}); // the lines before the first section
    // Whether the file is there is asked without opening it: a FIFO would
    // block the open. Only a missing file is an empty profile.
    struct stat status {};
    if (::lstat(QFile::encodeName(FFileName).constData(), &status) != 0) {
        const int error = errno;
        if (error == ENOENT)
            return;
        throw EIniFileException(SafeFile::CannotRead(FFileName, SafeFile::Reason(error)));
    }
    QString problem;
    const std::optional<QByteArray> bytes =
        SafeFile::Read(FFileName, SafeFile::SettingsLimit, &problem);
    if (!bytes)
        throw EIniFileException(SafeFile::CannotRead(FFileName, problem));
    Parse(*bytes);
    FOnDisk = *bytes;
}

void TIniFile::Parse(const QByteArray &bytes)
{
    FReadAsUtf8 = LooksLikeUtf8(bytes);
    // Line ends never occur inside a GBK or UTF-8 character, so the bytes
    // split into lines before they are decoded, and a line not written to
    // keeps its bytes, even those that decode to nothing.
    QStringDecoder gbk("GBK", QStringDecoder::Flag::Stateless);
    QStringEncoder toGbk("GBK", QStringEncoder::Flag::Stateless);
    TCodePage936 codePage;
    QString unheld; // characters of a UTF-8 file that GBK cannot hold
    // The keys of each section seen so far, case-folded as SameName compares
    // them: one look-up a line.
    QHash<QString, QSet<QString>> seen;
    QSet<QString> *keys = nullptr;
    const auto keep = [this](QByteArrayView line) {
        std::vector<TLine> &lines = FBlocks.back().Lines;
        if (lines.empty() || lines.back().Entry)
            lines.push_back(TLine{line.toByteArray(), false, {}, {}});
        else
            lines.back().Bytes.append(LineEnd).append(line);
    };
    qsizetype start = FReadAsUtf8 && bytes.startsWith(Bom) ? Bom.size() : 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        QByteArrayView raw = QByteArrayView(bytes).sliced(start, end - start);
        start =
            end + (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n' ? 2 : 1);
        QString line;
        QByteArray converted; // a UTF-8 line in GBK
        if (std::all_of(raw.begin(), raw.end(), [](char c) { return uchar(c) < 0x80; })) {
            line = QString::fromLatin1(raw);
        } else if (FReadAsUtf8) {
            line = QString::fromUtf8(raw);
            converted = toGbk.encode(line);
            raw = converted;
            for (const QChar c : codePage.Unheld(line))
                if (!unheld.contains(c))
                    unheld += c;
        } else {
            line = gbk.decode(raw);
        }
        const QString trimmed = line.trimmed();
        if (IsHeader(trimmed)) {
            const QString name = trimmed.mid(1, trimmed.size() - 2).trimmed();
            FBlocks.push_back(TBlock{true, name, raw.toByteArray(), {}});
            keys = &seen[name.toCaseFolded()];
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        const bool comment = trimmed.startsWith(u';') || trimmed.startsWith(u'#');
        if (!keys || equals < 0 || comment) {
            keep(raw);
            continue;
        }
        const QString key = line.left(equals).trimmed();
        // The first of two equal keys is the one read; the others stay.
        if (keys->contains(key.toCaseFolded())) {
            keep(raw);
            continue;
        }
        keys->insert(key.toCaseFolded());
        QString value = DecodeValue(line.mid(equals + 1));
        if (value.size() > MaxValueLength) {
            value = Cut(value);
            FNotes << QStringLiteral("设置文件“%1”中 [%2] %3 的值超过 %4 个字符，已截断。")
                          .arg(FFileName, FBlocks.back().Name, key)
                          .arg(MaxValueLength);
        }
        FBlocks.back().Lines.push_back(TLine{raw.toByteArray(), true, key, value});
    }
    if (FReadAsUtf8) {
        QString note = QStringLiteral("设置文件“%1”是 UTF-8 编码，保存时将改为 GBK（代码页 936）。")
                           .arg(FFileName);
        if (!unheld.isEmpty())
            note += QStringLiteral("其中 GBK 无法保存的字符（%1）将变为“?”。").arg(unheld);
        FNotes.prepend(note);
    }
}

QByteArray TIniFile::Encoded()
{
    const auto text = [this] {
        QByteArray bytes;
        for (const TBlock &block : FBlocks) {
            if (block.Header)
                bytes += block.HeaderBytes + LineEnd;
            for (const TLine &line : block.Lines)
                bytes += line.Bytes + LineEnd;
        }
        return bytes;
    };
    QByteArray bytes = text();
    if (LooksLikeUtf8(bytes)) {
        QStringEncoder toGbk("GBK");
        FBlocks.front().Lines.insert(FBlocks.front().Lines.begin(),
                                     TLine{toGbk.encode(GbkMarker), false, {}, {}});
        bytes = text();
    }
    return bytes;
}

void TIniFile::Written(const QByteArray &bytes)
{
    FOnDisk = bytes;
}

bool TIniFile::ChangedOnDisk() const
{
    struct stat status {};
    if (::lstat(QFile::encodeName(FFileName).constData(), &status) != 0)
        return errno != ENOENT || FOnDisk.has_value();
    QString problem;
    const std::optional<QByteArray> bytes =
        SafeFile::Read(FFileName, SafeFile::SettingsLimit, &problem);
    return !bytes || !FOnDisk || *bytes != *FOnDisk;
}

void TIniFile::Save()
{
    if (FDeferred)
        return;
    const QByteArray bytes = Encoded();
    QString problem;
    if (!SafeFile::Write(FFileName, bytes, &problem))
        throw EIniFileException(
            QStringLiteral("Unable to write to %1\n%2").arg(FFileName, problem));
    Written(bytes);
}

const TIniFile::TLine *TIniFile::FindEntry(const QString &section, const QString &key) const
{
    for (const TBlock &block : FBlocks)
        if (block.Header && SameName(block.Name, section))
            for (const TLine &line : block.Lines)
                if (line.Entry && SameName(line.Key, key))
                    return &line;
    return nullptr;
}

TIniFile::TBlock *TIniFile::FindBlock(const QString &section)
{
    for (TBlock &block : FBlocks)
        if (block.Header && SameName(block.Name, section))
            return &block;
    return nullptr;
}

QString TIniFile::ReadString(const QString &section, const QString &key,
                             const QString &defaultValue) const
{
    const TLine *entry = FindEntry(section, key);
    return entry ? entry->Value : defaultValue;
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    TCodePage936 codePage;
    for (const QString &text : {section, key, value})
        if (const QString unheld = codePage.Unheld(text); !unheld.isEmpty())
            throw EIniFileException(QStringLiteral("Unable to write to %1\n%2")
                                        .arg(FFileName, TCodePage936::Message(key, unheld)));
    // Cut when read back, the value would change without a word.
    if (value.size() > MaxValueLength)
        throw EIniFileException(
            QStringLiteral("Unable to write to %1\n%2")
                .arg(FFileName, QStringLiteral("“%1”的内容有 %2 个字符，超过了上限 %3 个字符，"
                                               "请缩短后再试。")
                                    .arg(key)
                                    .arg(value.size())
                                    .arg(MaxValueLength)));
    QStringEncoder toGbk("GBK");
    // Put back as it was if the file cannot be written: memory and disk agree.
    const std::vector<TBlock> before = FBlocks;
    if (const TLine *found = FindEntry(section, key)) {
        TLine &entry = const_cast<TLine &>(*found);
        entry.Value = value;
        entry.Bytes = toGbk.encode(EntryLine(entry.Key, value));
    } else {
        TBlock *block = FindBlock(section);
        if (!block) {
            // A blank line between sections, as the program writes them.
            std::vector<TLine> &last = FBlocks.back().Lines;
            if (FBlocks.size() > 1 || !last.empty()) {
                if (last.empty() || last.back().Entry)
                    last.push_back(TLine{});
                else if (TrailingBlanks(last.back().Bytes) == last.back().Bytes.size())
                    last.back().Bytes += LineEnd;
            }
            FBlocks.push_back(
                TBlock{true, section, toGbk.encode(u'[' + section + u']'), {TLine{}}});
            block = &FBlocks.back();
        }
        const TLine line{toGbk.encode(EntryLine(key, value)), true, key, value};
        std::vector<TLine> &lines = block->Lines;
        const auto lastEntry =
            std::find_if(lines.rbegin(), lines.rend(), [](const TLine &l) { return l.Entry; });
        if (lastEntry != lines.rend()) {
            // After the section's last key.
            lines.insert(lastEntry.base(), line);
        } else if (lines.empty()) {
            lines.push_back(line);
        } else {
            // In a section of comments alone, below them and above the blank
            // lines that part it from the next.
            QByteArray kept = lines.front().Bytes;
            for (auto more = lines.begin() + 1; more != lines.end(); ++more)
                kept += LineEnd + more->Bytes;
            const qsizetype blanks = TrailingBlanks(kept);
            lines.clear();
            if (blanks > 0)
                lines.push_back(TLine{kept.left(blanks), false, {}, {}});
            lines.push_back(line);
            if (blanks < kept.size() || blanks == 0)
                lines.push_back(
                    TLine{kept.mid(blanks == 0 ? 0 : blanks + LineEnd.size()), false, {}, {}});
        }
    }
    try {
        Save();
    } catch (...) {
        FBlocks = before;
        throw;
    }
}

QStringList TIniFile::Sections() const
{
    QStringList names;
    QSet<QString> seen;
    for (const TBlock &block : FBlocks)
        if (block.Header && !seen.contains(block.Name.toCaseFolded())) {
            seen.insert(block.Name.toCaseFolded());
            names << block.Name;
        }
    return names;
}

QStringList TIniFile::Keys(const QString &section) const
{
    QStringList keys;
    for (const TBlock &block : FBlocks)
        if (block.Header && SameName(block.Name, section))
            for (const TLine &line : block.Lines)
                if (line.Entry)
                    keys << line.Key;
    return keys;
}

QStringList TIniFile::KeptLines() const
{
    QStringDecoder gbk("GBK", QStringDecoder::Flag::Stateless);
    QStringList lines;
    for (const TBlock &block : FBlocks)
        for (const TLine &line : block.Lines)
            if (!line.Entry)
                for (qsizetype start = 0;;) {
                    const qsizetype end = line.Bytes.indexOf(LineEnd, start);
                    lines << gbk.decode(
                        QByteArrayView(line.Bytes)
                            .sliced(start, (end < 0 ? line.Bytes.size() : end) - start));
                    if (end < 0)
                        break;
                    start = end + LineEnd.size();
                }
    return lines;
}

QString TIniFile::EncodeValue(const QString &value)
{
    return Encode(value, false);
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
