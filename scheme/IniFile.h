#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

// A profile file could not be read or written; the message says which and
// why ("Unable to write to %s" and the reason, for a write).
class EIniFileException : public std::runtime_error {
public:
    explicit EIniFileException(const QString &message) : std::runtime_error(message.toStdString())
    {
    }
    QString Message() const { return QString::fromStdString(what()); }
};

// A profile file: sections in square brackets, "key=value" lines, kept in
// code page 936 with Windows line ends. Every write goes to disk at once,
// through a temporary file, so a failed write leaves the old file whole;
// the order of sections and keys is kept; a missing key reads as empty.
// Section and key names compare without regard to case.
//
// What the program does not read is kept where it stands: comments (';' or
// '#'), blank lines, lines before the first section, lines that are no
// "key=value" and later copies of a key (the first one is read). Lines not
// written to are written back byte for byte; a new key goes after the last
// key of its section.
//
// A value is one line. As the system's profile functions do, a value in
// double quotes is read without them and otherwise as it stands, so values
// that other programs wrote ("C:\new") read back as typed. Values that a
// plain line cannot carry (leading or trailing blanks, surrounding quotes)
// are written in quotes; values with line breaks in quotes behind the
// marker \= with backslash escapes. A value that code page 936 cannot hold,
// or longer than MaxValueLength, is refused rather than written changed.
class TIniFile {
public:
    // The longest value read back, in UTF-16 units, as the profile functions'
    // buffer of 2048 holds: longer values are cut when read, refused when
    // written.
    static constexpr int MaxValueLength = 2047;

    // Reads the file if it exists; a missing file is an empty profile. A file
    // that exists but cannot be read (no permission, no regular file, too
    // large) throws EIniFileException: taken as empty, the next write would
    // erase it.
    explicit TIniFile(const QString &fileName);

    const QString &FileName() const { return FFileName; }
    // The file was in UTF-8 (another editor's); it is written back in GBK.
    bool ReadAsUtf8() const { return FReadAsUtf8; }
    // What the designer should learn once about the file as it was read, in
    // the designer's words: written in UTF-8, values cut to MaxValueLength.
    // Empty for a file written by the program.
    QStringList Notes() const { return FNotes; }
    QString ReadString(const QString &section, const QString &key,
                       const QString &defaultValue = QString()) const;
    void WriteString(const QString &section, const QString &key, const QString &value);
    QStringList Sections() const;
    QStringList Keys(const QString &section) const;
    // The lines kept as they stand, in file order: comments, blank lines and
    // the lines the program does not read.
    QStringList KeptLines() const;

    // For a caller that writes the file together with others: the bytes of
    // the file as it stands in memory, and then word that they were written.
    QByteArray Encoded();
    void Written(const QByteArray &bytes);
    // While one lives, writes change the profile in memory only; the caller
    // writes Encoded() with its other files.
    class TDeferredWrites {
    public:
        explicit TDeferredWrites(TIniFile &file) : FFile(file), FWas(file.FDeferred)
        {
            FFile.FDeferred = true;
        }
        ~TDeferredWrites() { FFile.FDeferred = FWas; }
        TDeferredWrites(const TDeferredWrites &) = delete;
        TDeferredWrites &operator=(const TDeferredWrites &) = delete;

    private:
        TIniFile &FFile;
        bool FWas;
    };
    // Another program changed or removed the file since it was last read or
    // written here (or made it, where there was none).
    bool ChangedOnDisk() const;

    // A file's text: GBK, or UTF-8 with or without a byte-order mark; any
    // line ends (CR LF, LF, CR) become LF. utf8 tells which it was.
    static QString DecodeFile(const QByteArray &bytes, bool &utf8);
    // How a value is written on its line, and how a line's value is read.
    static QString EncodeValue(const QString &value);
    static QString DecodeValue(const QString &text);

private:
    // An entry, or lines kept as they stand: those in a row share one
    // record, so that a file of blank lines takes no more than its size.
    struct TLine {
        QByteArray Bytes; // in GBK, lines joined by CR LF, without the last line end
        bool Entry = false;
        QString Key;
        QString Value;
    };
    // A section header and the lines up to the next one; the lines before
    // the first header form a block without one. A section named twice has
    // two blocks, read as one.
    struct TBlock {
        bool Header = false;
        QString Name;
        QByteArray HeaderBytes;
        std::vector<TLine> Lines;
    };

    void Load();
    void Parse(const QByteArray &bytes);
    void Save();
    const TLine *FindEntry(const QString &section, const QString &key) const;
    TBlock *FindBlock(const QString &section);

    QString FFileName;
    std::vector<TBlock> FBlocks;
    bool FReadAsUtf8 = false;
    QStringList FNotes;
    // The file as last read or written here; none while there was no file.
    std::optional<QByteArray> FOnDisk;
    bool FDeferred = false;
};
