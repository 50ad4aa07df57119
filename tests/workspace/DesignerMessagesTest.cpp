// The window's messages are Chinese: the English phrases of the lower layers
// are put in Chinese, names and reasons kept as they stand.

#include "QStringPrinter.h"
#include "WorkspaceTestSupport.h"

#include "DesignerMessages.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

TEST(DesignerMessagesTest, EnglishPhrasesBecomeChineseAndNamesStay)
{
    const std::pair<const char *, const char16_t *> cases[] = {
        {"JPEG image is not valid", u"JPEG 图片无效（文件已损坏或格式不符）"},
        {"户型图 /x/plan.jpg 无法读取：\nBitmap image is not valid",
         u"户型图 /x/plan.jpg 无法读取：\n位图图片无效（文件已损坏或格式不符）"},
        {"Unknown picture file extension (.gif)", u"不支持的图片类型（.gif）"},
        {"Error reading TTextNode.Font: Invalid property value",
         u"读取 TTextNode.Font 出错：属性值无效"},
        {"Class TFooNode not found", u"未知的图形对象类型 TFooNode"},
        {"Unable to write to /p/方案.ini\n磁盘已满", u"无法写入 /p/方案.ini\n磁盘已满"},
        {"无法打开文件“/p/a.wir”：不是普通文件", u"无法打开文件“/p/a.wir”：不是普通文件"},
    };
    for (const auto &[english, chinese] : cases)
        EXPECT_EQ(DesignerMessages::InChinese(QString::fromUtf8(english)),
                  QString::fromUtf16(chinese));
}

} // namespace
