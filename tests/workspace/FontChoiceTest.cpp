#include "QStringPrinter.h"

#include "GraphFont.h"
#include "UserDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Drawings name Windows faces; "Noto Serif CJK SC" stands in for the
// classic Chinese ones here.
const QString StandIn = QStringLiteral("Noto Serif CJK SC");

void Set(TFont &font, const QString &name, int height, TFontStyles style = 0)
{
    font.SetName(name);
    font.SetHeight(height);
    font.SetStyle(style);
}

TEST(FontChoiceTest, TheDialogStartsAtTheFaceTheFontIsDrawnWithAtItsPointSize)
{
    const struct {
        const char16_t *name;
        int height;
        TFontStyles style;
        QString family;
        int points;
    } cases[] = {
        {u"新宋体", -13, 0, StandIn, 10},
        {u"宋体", -16, fsBold, StandIn, 12},
        {u"SimSun", -13, fsItalic, StandIn, 10},
        {u"NSimSun", -18, fsUnderline | fsStrikeOut, StandIn, 14},
        {u"DejaVu Sans", -13, 0, QStringLiteral("DejaVu Sans"), 10},
    };
    // Heights convert at three quarters of a point per pixel: -13 gives 9.75, shown as 10; -16
    // gives 12; -18 gives 13.5, shown as 14. Each style flag must come through as the matching
    // QFont property.
    for (const auto &c : cases) {
        const QString name = QString::fromUtf16(c.name);
        TFont font;
        Set(font, name, c.height, c.style);
        const QFont start = FontChoice::DialogFont(font);
        EXPECT_EQ(start.family(), c.family) << name.toStdString();
        EXPECT_EQ(start.pointSize(), c.points) << name.toStdString();
        EXPECT_EQ(start.bold(), bool(c.style & fsBold)) << name.toStdString();
        EXPECT_EQ(start.italic(), bool(c.style & fsItalic)) << name.toStdString();
        EXPECT_EQ(start.underline(), bool(c.style & fsUnderline)) << name.toStdString();
        EXPECT_EQ(start.strikeOut(), bool(c.style & fsStrikeOut)) << name.toStdString();
    }
}

TEST(FontChoiceTest, TheChoiceKeepsTheWindowsNameOfTheFaceThatStandsForIt)
{
    const struct {
        const char *what;
        const char16_t *name;
        int height;
        std::function<void(QFont &)> choose;
        const char16_t *nameAfter;
        int heightAfter;
        TFontStyles styleAfter;
    } cases[] = {
        {"bold only", u"新宋体", -13, [](QFont &f) { f.setBold(true); }, u"新宋体", -13, fsBold},
        {"nothing changed", u"宋体", -13, [](QFont &) {}, u"宋体", -13, 0},
        // 13.5 points shown as 14, which would be 19 pixels.
        {"bold only, an odd height", u"新宋体", -18, [](QFont &f) { f.setBold(true); }, u"新宋体",
         -18, fsBold},
        {"a new size", u"新宋体", -13, [](QFont &f) { f.setPointSize(12); }, u"新宋体", -16, 0},
        {"the Windows name itself", u"SimSun", -13,
         [](QFont &f) {
             f.setFamily(QStringLiteral("SimSun"));
             f.setItalic(true);
         },
         u"SimSun", -13, fsItalic},
        {"another face", u"新宋体", -13,
         [](QFont &f) { f.setFamily(QStringLiteral("Noto Sans CJK SC")); }, u"Noto Sans CJK SC",
         -13, 0},
        {"an installed face named as it is", u"DejaVu Sans", -13,
         [](QFont &f) { f.setUnderline(true); }, u"DejaVu Sans", -13, fsUnderline},
    };
    // Each case starts from the dialog's own starting font, so an unchanged point size must give
    // back the original height: -18 stays -18 although 14 points would be 19 pixels, while a new
    // size of 12 points becomes -16.
    for (const auto &c : cases) {
        TFont font;
        Set(font, QString::fromUtf16(c.name), c.height);
        font.SetColor(clRed);
        QFont chosen = FontChoice::DialogFont(font);
        c.choose(chosen);
        FontChoice::TakeChoice(chosen, font);
        EXPECT_EQ(font.Name(), QString::fromUtf16(c.nameAfter)) << c.what;
        EXPECT_EQ(font.Height(), c.heightAfter) << c.what;
        EXPECT_EQ(font.Style(), c.styleAfter) << c.what;
        EXPECT_EQ(font.Color(), clRed) << c.what << ": the colour is the colour button's";
    }
}

// The desktop's font dialog itself: a label of 新宋体 −13 made bold.
TEST(FontChoiceTest, TheDesktopDialogOpensAtTheLabelsFontAndKeepsItsName)
{
    TDesktopDialogs dialogs;
    TFont font;
    Set(font, QStringLiteral("新宋体"), -13);
    QFont shown;
    // Inside ChooseFont's modal loop the timer reads the font the list starts at, picks the bold
    // style row, checks the Chinese captions and accepts; a dialog without a font list or buttons
    // is rejected first so ChooseFont still returns.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto *fonts = dialog->findChild<QFontDialog *>();
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        if (!fonts || !buttons) {
            dialog->reject();
            FAIL() << "no font list or buttons";
        }
        shown = fonts->currentFont();
        QFont bold = shown;
        bold.setBold(true);
        bold.setStyleName(QStringLiteral("Bold")); // the style row the designer picks
        fonts->setCurrentFont(bold);
        EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
        EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_TRUE(dialogs.ChooseFont(nullptr, font));
    EXPECT_EQ(shown.family(), StandIn);
    EXPECT_EQ(shown.pointSize(), 10);
    EXPECT_EQ(font.Name(), QStringLiteral("新宋体"));
    EXPECT_EQ(font.Height(), -13);
    EXPECT_EQ(font.Style(), fsBold);
}

} // namespace
