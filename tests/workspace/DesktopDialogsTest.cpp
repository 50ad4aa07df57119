/*
 * Opens the desktop dialogs for real and inspects them from a zero-delay timer that runs inside
 * their modal loop. Message boxes must show the whole application title and Chinese captions with
 * the requested default, a focused colour swatch must draw a frame contrasting with its colour,
 * Tab must leave multi-line fields without typing a tab, and the creation dialog must keep its
 * text between openings. Focus tests show a small window and skip when the platform gives no
 * focus. The creation test runs on the WorkspaceTest fixture through actFileCreate.
 */
#include "QStringPrinter.h"
#include "WorkspaceTestSupport.h"

#include "ColorSwatch.h"
#include "WiringCustomer.h"
#include "WiringTextProp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// What a message box showed: its width and the captions of its buttons.
struct TShownBox {
    int Width = 0;
    QStringList Buttons;
    // Default stays empty when the box has no default button.
    QString Default;
    QString Title;
};

// Runs show, which opens a message box, and notes the box before closing it.
TShownBox WithBox(const std::function<void()> &show)
{
    TShownBox seen;
    // Queued before show runs, the timer fires only once show's modal loop handles events, so the
    // box is then the active modal widget. Sorting the captions makes the comparison independent
    // of the platform's button order.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.Width = box->width();
        seen.Title = box->windowTitle();
        for (QAbstractButton *button : box->buttons())
            seen.Buttons << button->text();
        seen.Buttons.sort();
        if (box->defaultButton())
            seen.Default = box->defaultButton()->text();
        // Closing with No ends the modal loop, so show returns and seen holds what was captured.
        box->done(QMessageBox::No);
    });
    show();
    return seen;
}

TEST(DesktopDialogsTest, MessageBoxesShowTheWholeTitleAndChineseButtons)
{
    TDesktopDialogs dialogs;
    const QString title = IUserDialogs::ApplicationTitle();
    QFont bold = QApplication::font("QMessageBox");
    bold.setBold(true);
    // The window manager's title bar holds the title beside an icon and the
    // window's buttons.
    const int wholeTitle = QFontMetrics(bold).horizontalAdvance(title) + 100;

    const TShownBox told =
        WithBox([&] { dialogs.Tell(nullptr, QStringLiteral("好"), IUserDialogs::Information); });
    EXPECT_EQ(told.Title, title);
    EXPECT_GE(told.Width, wholeTitle) << "a short message keeps the title whole";
    EXPECT_EQ(told.Buttons, QStringList{QStringLiteral("确定")});

    // Both defaults are tried so the default is shown to follow the argument rather than the
    // button's position; captions carry their mnemonic ampersands.
    const struct {
        IUserDialogs::TButton defaultButton;
        const char16_t *caption;
    } questions[] = {{IUserDialogs::Yes, u"是(&Y)"}, {IUserDialogs::No, u"否(&N)"}};
    for (const auto &question : questions) {
        const TShownBox asked = WithBox([&] {
            dialogs.Ask(nullptr, QStringLiteral("存？"), IUserDialogs::Question,
                        question.defaultButton);
        });
        EXPECT_GE(asked.Width, wholeTitle);
        EXPECT_EQ(asked.Buttons, (QStringList{QStringLiteral("否(&N)"), QStringLiteral("是(&Y)")}));
        EXPECT_EQ(asked.Default, QString::fromUtf16(question.caption));
    }
}

// A window with the given widget and a line edit beside it, on screen and
// active, so that focus can move between the two.
class DialogFocusTest : public ::testing::Test {
protected:
    QWidget Window;
    QLineEdit *Other = new QLineEdit(&Window); // owned by the window, shown or not

    // Lays widget and Other side by side in Window, shows and activates it and gives Other the
    // focus; returns false when the window is not active or Other lacks focus within a second,
    // which callers treat as a reason to skip.
    bool ShowWith(QWidget *widget)
    {
        auto *layout = new QHBoxLayout(&Window);
        layout->addWidget(widget);
        layout->addWidget(Other);
        Window.show();
        Window.activateWindow();
        Other->setFocus();
        return QTest::qWaitForWindowActive(&Window) &&
               QTest::qWaitFor([this] { return Other->hasFocus(); }, 1000);
    }
};

TEST_F(DialogFocusTest, AColourSwatchWithTheFocusShowsAFrameSeenOnAnyColour)
{
    // Added to the layout, the swatch becomes Window's child and is deleted with it.
    auto *swatch = new TColorSwatch;
    swatch->setFixedSize(60, 24);
    if (!ShowWith(swatch))
        GTEST_SKIP() << "the platform gives no focus";
    const struct {
        TColor colour;
        QColor frame;
    } cases[] = {{clWhite, Qt::black}, {clBlack, Qt::white}, {clBlue, Qt::white}};
    for (const auto &c : cases) {
        swatch->SetColor(c.colour);
        // Pixels of the frame's colour inside the sunken edge.
        const auto framePixels = [&] {
            const QImage image = swatch->grab().toImage();
            int count = 0;
            // The scan keeps 3 pixels clear of each side so the sunken edge is not counted; with
            // focus on Other no pixel may have the frame colour, with focus on the swatch more
            // than 20 must.
            for (int y = 3; y < image.height() - 3; ++y)
                for (int x = 3; x < image.width() - 3; ++x)
                    count += image.pixelColor(x, y) == c.frame;
            return count;
        };
        Other->setFocus();
        EXPECT_EQ(framePixels(), 0) << c.colour;
        swatch->setFocus();
        ASSERT_TRUE(swatch->hasFocus());
        EXPECT_GT(framePixels(), 20) << c.colour;
    }
}

TEST_F(DialogFocusTest, TabLeavesTheMultiLineFieldsOfTheDialogs)
{
    TScriptedDialogs dialogs;
    TFrmTextProp text(nullptr, dialogs);
    TFrmCustomer customer(
        nullptr, [](TFrmCustomer &) { return QString(); },
        [](const QString &) { return QString(); }, QString());
    const struct {
        const char *what;
        QDialog *dialog;
        QPlainTextEdit *field;
    } cases[] = {{"文字内容", &text, text.NodeText},
                 {"备注", &customer, customer.EdtProjectComment}};
    // For each dialog text is typed, Tab pressed, and the field must lose focus with its text
    // unchanged; a dialog that cannot get focus skips the remaining cases too.
    for (const auto &c : cases) {
        c.dialog->show();
        c.dialog->activateWindow();
        c.field->setFocus();
        if (!QTest::qWaitForWindowActive(c.dialog) ||
            !QTest::qWaitFor([&] { return c.field->hasFocus(); }, 1000))
            GTEST_SKIP() << "the platform gives no focus";
        c.field->setPlainText(QStringLiteral("第一行"));
        QTest::keyClick(c.field, Qt::Key_Tab);
        EXPECT_FALSE(c.field->hasFocus()) << c.what;
        EXPECT_EQ(c.field->toPlainText(), QStringLiteral("第一行")) << c.what << ": no tab typed";
        c.dialog->hide();
    }
}

// The creation dialog is made once: what was typed is there at the next
// opening, after a cancel and after a creation alike.
using CreationDialogTest = WorkspaceTest;

TEST_F(CreationDialogTest, KeepsWhatWasTypedFromOneOpeningToTheNext)
{
    Start();
    // Collects every field in a fixed order, so two openings compare field by field.
    const auto texts = [](TFrmCustomer &d) {
        return QStringList{d.EdtProjectName->text(),          d.EdtCustomerName->text(),
                           d.EdtCustomerPhone->text(),        d.EdtCustomerAddress->text(),
                           d.EdtCustomerEmail->text(),        d.EdtDesignerCompany->text(),
                           d.EdtDesignerName->text(),         d.EdtBackgroundPath->text(),
                           d.EdtProjectComment->toPlainText()};
    };
    QStringList typed;
    // The first opening is filled and cancelled from a timer running inside actFileCreate's modal
    // dialog, so no project may be open afterwards.
    QTimer::singleShot(0, Window.get(), [&] {
        auto *dialog = ShownDialog<TFrmCustomer>();
        ASSERT_NE(dialog, nullptr);
        FillDialog(*dialog, QStringLiteral("留着"), Plan());
        typed = texts(*dialog);
        dialog->BitBtnCancel->click();
    });
    Act("actFileCreate")->trigger();
    ASSERT_FALSE(Window->ProjectOpen());

    QStringList seen;
    // The fields read by the callback must equal what was typed before the cancel; on failure the
    // recorded dialog texts are printed.
    ASSERT_TRUE(CreateThroughDialog([&](TFrmCustomer &d) { seen = texts(d); }))
        << Dialogs.Texts().join(u" | ").toStdString();
    EXPECT_EQ(seen, typed) << "kept after a cancel";
    ASSERT_TRUE(Window->ProjectOpen());

    // Closing with No and clearing the recorded dialogs leaves a clean slate for the third
    // opening, which only reads the fields and cancels.
    CloseProject(IUserDialogs::No);
    Dialogs.Clear();
    seen.clear();
    QTimer::singleShot(0, Window.get(), [&] {
        auto *dialog = ShownDialog<TFrmCustomer>();
        ASSERT_NE(dialog, nullptr);
        seen = texts(*dialog);
        dialog->BitBtnCancel->click();
    });
    Act("actFileCreate")->trigger();
    EXPECT_EQ(seen, typed) << "kept after a creation";
}

} // namespace
