/*
 * Finds characters that GBK cannot hold by encoding text, decoding it again and comparing, first
 * for the whole text and then one code point at a time.
 */
#include "TextCodePage.h"

TCodePage936::TCodePage936()
    : FEncoder("GBK", QStringConverter::Flag::Stateless),
      FDecoder("GBK", QStringConverter::Flag::Stateless)
{
}

bool TCodePage936::Survives(const QString &text)
{
    // A character missing from the code page comes back replaced, so any difference means the text
    // would change.
    return FDecoder.decode(FEncoder.encode(text)) == text;
}

QString TCodePage936::Unheld(const QString &text)
{
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    // Text of ASCII alone always survives, so no round trip is needed for it.
    if (ascii || Survives(text))
        return QString();
    // Rare: find the culprits one character (code point) at a time.
    QString unheld;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is tested as one code point, so a character outside the BMP is reported
        // whole rather than as two halves.
        const bool pair =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QString one = text.mid(i, pair ? 2 : 1);
        i += pair ? 1 : 0;
        if (one[0].unicode() >= 0x80 && !unheld.contains(one) && !Survives(one))
            unheld += one;
    }
    return unheld;
}

QString TCodePage936::Message(const QString &where, const QString &unheld)
{
    return QStringLiteral("“%1”中含有无法保存的字符：%2\n"
                          "方案和图纸只能保存简体中文（GBK）字符，请修改后再试。")
        .arg(where, unheld);
}
