/*
 * Edits text labels of a drawing through a modal dialog. Load copies the first label's values into
 * the controls and remembers them. Apply compares the controls with those remembered values to
 * decide which properties to write, checks the new text and font name against code page 936, and
 * writes the values to every label inside one undo step and one update batch. OK runs Apply and
 * closes only if Apply succeeds; 应用 runs it and leaves the dialog open. Line breaks are kept as \n
 * in the text box and as \r\n on the labels.
 */
#include "WiringTextProp.h"

#include "DialogPlacement.h"
#include "GraphControl.h"
#include "GraphNode.h"
#include "TextCodePage.h"
#include "UserDialogs.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Exposes QSpinBox's protected lineEdit() so the constructor can hand out the spin box's editor as
// edtMargin.
class TSpinBox : public QSpinBox {
public:
    using QSpinBox::lineEdit;
};

// The text box shows line breaks as lines; the label keeps them as the
// text of a memo holds them.
QString ShownText(QString text)
{
    // \r\n is replaced before a lone \r. In the other order each \r\n would become two line
    // breaks, so "a\r\nb" would show as three lines instead of two.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

int ItemOf(TAlignment alignment)
{
    // Any alignment other than left or right maps to item 1, centred.
    return alignment == taLeftJustify ? 0 : alignment == taRightJustify ? 2 : 1;
}

TAlignment AlignmentOf(int item)
{
    // The inverse of ItemOf; an unknown item, such as -1, gives taCenter.
    return item == 0 ? taLeftJustify : item == 2 ? taRightJustify : taCenter;
}

} // namespace

TFrmTextProp::TFrmTextProp(QWidget *parent, IUserDialogs &dialogs)
    : QDialog(parent), FDialogs(dialogs)
{
    setObjectName(QStringLiteral("FrmTextProp"));
    setWindowTitle(QStringLiteral("设置文字属性"));
    NodeText = new QPlainTextEdit;
    NodeText->setObjectName(QStringLiteral("NodeText"));
    // Tab goes on to the next control, as in every other field of a dialog;
    // a label's text has no use for tab characters.
    NodeText->setTabChangesFocus(true);

    rgAlignment = new QGroupBox(QStringLiteral(" 对齐 "));
    rgAlignment->setObjectName(QStringLiteral("rgAlignment"));
    AlignmentItems = new QButtonGroup(this);
    auto *alignmentLayout = new QVBoxLayout(rgAlignment);
    const QString captions[] = {QStringLiteral("居左"), QStringLiteral("居中"),
                                QStringLiteral("居右")};
    for (int item = 0; item < 3; ++item) {
        auto *radio = new QRadioButton(captions[item]);
        AlignmentItems->addButton(radio, item);
        alignmentLayout->addWidget(radio);
    }
    connect(AlignmentItems, &QButtonGroup::idClicked, this,
            [this](int item) { rgAlignmentClick(item); });

    auto *spin = new TSpinBox;
    UpDownMargin = spin;
    UpDownMargin->setObjectName(QStringLiteral("UpDownMargin"));
    UpDownMargin->setRange(0, 100);
    // This is the spin box's own editor, not a separate field, so edtMargin holds the box's typed
    // text.
    edtMargin = spin->lineEdit();
    edtMargin->setObjectName(QStringLiteral("edtMargin"));
    auto *margin = new QGroupBox(QStringLiteral(" 文字边距 "));
    auto *marginLayout = new QHBoxLayout(margin);
    marginLayout->addWidget(UpDownMargin);

    BitBtn1 = new QPushButton(QStringLiteral("改变字体"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

    btnOK = new QPushButton(QStringLiteral("确定"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"));
    BitBtn4 = new QPushButton(QStringLiteral("应用"));
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });

    auto *side = new QVBoxLayout;
    side->addWidget(rgAlignment);
    side->addWidget(margin);
    side->addWidget(BitBtn1);
    side->addStretch();
    auto *body = new QHBoxLayout;
    auto *textColumn = new QVBoxLayout;
    textColumn->addWidget(new QLabel(QStringLiteral("文字内容")));
    textColumn->addWidget(NodeText);
    body->addLayout(textColumn, 1);
    body->addLayout(side);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addWidget(BitBtn4);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);
    resize(460, 300);
}

void TFrmTextProp::Load(const std::vector<TGraphNode *> &labels)
{
    FLabels = labels;
    // With no labels nothing is shown and FDrawing stays null, so Apply later returns true without
    // changing anything.
    if (labels.empty())
        return;
    const TGraphNode *first = labels.front();
    FDrawing = first->Owner();
    FLoadedAlignment = ItemOf(first->Alignment());
    AlignmentItems->button(FLoadedAlignment)->setChecked(true);
    UpDownMargin->setValue(first->Margin());
    // The value is read back from the box rather than from the label, because setValue clamps it
    // to 0..100. A margin of 150 shows as 100, and storing 100 keeps an untouched box from
    // counting as a change.
    FLoadedMargin = UpDownMargin->value();
    FLoadedText = ShownText(first->Text());
    NodeText->setPlainText(FLoadedText);
    // FFont is what the font chooser edits. FLoadedFont stays as loaded so Apply can tell whether
    // the font changed.
    FFont.Assign(first->Font());
    FLoadedFont.Assign(first->Font());
    NodeText->setFont(FFont.ToQFont());
}

QString TFrmTextProp::Text() const
{
    // Undoes ShownText for the labels: "a\nb" becomes "a\r\nb".
    return NodeText->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

int TFrmTextProp::AlignmentItem() const
{
    const int item = AlignmentItems->checkedId();
    // checkedId is -1 while no button is checked, as after Load with no labels. In that case the
    // loaded item, 1 by default, is used.
    return item < 0 ? FLoadedAlignment : item;
}

bool TFrmTextProp::Apply()
{
    if (FLabels.empty() || !FDrawing)
        return true;
    // Commits text typed in the spin box but not yet confirmed, so value() below matches what the
    // designer sees.
    UpDownMargin->interpretText();
    // Example: with three labels where only the font was changed, text, alignment and margin are
    // false and each label keeps its own. With a single label all four are true.
    const bool all = FLabels.size() == 1;
    const bool text = all || NodeText->toPlainText() != FLoadedText;
    const bool alignment = all || AlignmentItem() != FLoadedAlignment;
    const bool margin = all || UpDownMargin->value() != FLoadedMargin;
    const bool font = all || !(FFont == FLoadedFont);
    // Checked before anything changes: a character the drawing cannot
    // hold would silently turn into a question mark.
    TCodePage936 codePage;
    // The text is checked only when it will be written, so untouched text on several labels never
    // blocks a font change.
    if (const QString unheld = codePage.Unheld(NodeText->toPlainText());
        text && !unheld.isEmpty()) {
        FDialogs.Tell(this, TCodePage936::Message(QStringLiteral("文字内容"), unheld),
                      IUserDialogs::Warning);
        return false;
    }
    if (const QString unheld = codePage.Unheld(FFont.Name()); font && !unheld.isEmpty()) {
        FDialogs.Tell(this, TCodePage936::Message(QStringLiteral("字体"), unheld),
                      IUserDialogs::Warning);
        return false;
    }
    // Each 确定 or 应用 is one undo step.
    const TGraphEdit edit(FDrawing, QStringLiteral("属性设置"));
    // The guard is held to the end of Apply, so every label's changes fall in one batch of the
    // drawing.
    TGraphUpdateGuard batch(FDrawing);
    for (TGraphNode *label : FLabels) {
        if (alignment)
            label->SetAlignment(AlignmentOf(AlignmentItem()));
        if (margin)
            label->SetMargin(UpDownMargin->value());
        if (text)
            label->SetText(Text());
        if (font)
            label->SetFont(FFont);
    }
    return true;
}

void TFrmTextProp::accept()
{
    // OK goes through Apply first. A false Apply has already shown its warning, and the dialog
    // stays open with the designer's edits.
    if (Apply())
        QDialog::accept();
}

void TFrmTextProp::BitBtn1Click()
{
    // FFont changes only when the chooser returns true. The text box then shows the chosen font,
    // so the preview matches.
    if (FDialogs.ChooseFont(this, FFont))
        NodeText->setFont(FFont.ToQFont());
}

void TFrmTextProp::rgAlignmentClick(int item)
{
    // Only previews the alignment in the text box. The labels are changed by Apply, which reads
    // the checked button.
    NodeText->document()->setDefaultTextOption(QTextOption(item == 0   ? Qt::AlignLeft
                                                           : item == 2 ? Qt::AlignRight
                                                                       : Qt::AlignHCenter));
}

void TFrmTextProp::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    DialogPlacement::CentreOnDesktop(*this);
}

bool TFrmTextProp::EditTextNodes(QWidget *parent, IUserDialogs &dialogs,
                                 const std::vector<TGraphNode *> &labels)
{
    TFrmTextProp dialog(parent, dialogs);
    dialog.Load(labels);
    // The dialog lives on the stack. True means OK was pressed and Apply succeeded.
    return dialog.exec() == QDialog::Accepted;
}
