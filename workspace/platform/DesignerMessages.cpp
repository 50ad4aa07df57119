/*
 * Puts English run-time messages into Chinese by regular-expression replacement. A table of
 * English patterns and Chinese texts is built once, then each pattern replaces every match in the
 * message, in table order. Text that no pattern matches, such as names and paths, stays as it was.
 */
#include "DesignerMessages.h"

#include <QRegularExpression>
#include <utility>

namespace DesignerMessages {

namespace {

struct TPhrase {
    QRegularExpression English;
    QString Chinese; // \1, \2 … stand for the English phrase's captures
};

const std::vector<TPhrase> &Phrases()
{
    // Built on the first call only; later calls share the same vector.
    static const std::vector<TPhrase> phrases = [] {
        // Example: "Error reading Frame1: Property Color does not exist" becomes "读取 Frame1 出错：属性
        // Color 不存在". The property rule fills \1 with Color, and the later reading rule fills it
        // with Frame1.
        const std::pair<const char *, const char16_t *> table[] = {
            {R"(Bitmap image is not valid)", u"位图图片无效（文件已损坏或格式不符）"},
            {R"(JPEG image is not valid)", u"JPEG 图片无效（文件已损坏或格式不符）"},
            {R"(Icon image is not valid)", u"图标文件无效（文件已损坏或格式不符）"},
            {R"(Metafile is not valid)", u"图元文件无效（文件已损坏或格式不符）"},
            {R"(Unknown picture file extension \((\.[^)]*)\))", u"不支持的图片类型（\\1）"},
            {R"(Unknown report file extension \((\.[^)]*)\))", u"不支持的报告文件类型（\\1）"},
            {R"(Invalid stream content)", u"文件内容无效，不是 Varneth 图纸"},
            {R"(Invalid stream format)", u"文件格式无效"},
            {R"(Stream read error)", u"读取数据出错，文件可能已损坏或不完整"},
            {R"(Stream write error)", u"写入数据出错"},
            {R"(Invalid property value)", u"属性值无效"},
            {R"(Property (\S+) does not exist)", u"属性 \\1 不存在"},
            {R"(Class (\S+) not found)", u"未知的图形对象类型 \\1"},
            {R"(Error reading (\S+?)\.?: )", u"读取 \\1 出错："},
            {R"(List index out of bounds \((-?\d+)\))", u"列表下标越界（\\1）"},
            {R"(Unable to write to )", u"无法写入 "},
            {R"(deflate failed)", u"无法压缩 PNG 图片数据"},
            {R"(Unknown error)", u"未知错误"},
        };
        std::vector<TPhrase> made;
        for (const auto &[english, chinese] : table)
            made.push_back(
                {QRegularExpression(QLatin1String(english)), QString::fromUtf16(chinese)});
        return made;
    }();
    return phrases;
}

} // namespace

QString InChinese(const QString &message)
{
    QString text = message;
    for (const TPhrase &phrase : Phrases())
        text.replace(phrase.English, phrase.Chinese);
    return text;
}

} // namespace DesignerMessages
