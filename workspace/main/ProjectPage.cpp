/*
 * Lays out the project page: eight line fields and a comment box in a width-capped, centred box,
 * above the four project buttons. Every field edit is forwarded as the Edited signal, except while
 * Show fills the fields. The window moves data through Scheme and Show, through Texts and SetTexts
 * for recovery, and through LabelledTexts for code-page messages. It switches the buttons with
 * EnableForProject.
 */
#include "ProjectPage.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

TProjectPage::TProjectPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet5"));
    // Every field is made in the box it stays in, in Tab order.
    auto *box = new QWidget(this);
    // The width is capped at 760 so that on a wide window the form stays compact and the stretches
    // beside it centre it.
    box->setMaximumWidth(760);
    auto *form = new QFormLayout;
    const auto edit = [&](QLineEdit *&field, const char *name) {
        field = new QLineEdit(box);
        field->setObjectName(QLatin1String(name));
        // A signal-to-signal connection: each text change re-emits Edited from the page, and
        // Show's blocker silences that.
        connect(field, &QLineEdit::textChanged, this, &TProjectPage::Edited);
        return field;
    };
    const auto pair = [&](QWidget *a, const QString &label, QWidget *b) {
        auto *row = new QHBoxLayout;
        row->addWidget(a);
        row->addWidget(new QLabel(label, box));
        row->addWidget(b);
        return row;
    };
    form->addRow(QStringLiteral("方案名称："), edit(FProjectName, "EdtProjectName"));
    // Made one by one: the order of a call's arguments is not the Tab order.
    edit(FCustomerName, "EdtCustomerName");
    edit(FCustomerPhone, "EdtCustomerPhone");
    form->addRow(QStringLiteral("客户姓名："),
                 pair(FCustomerName, QStringLiteral("客户电话："), FCustomerPhone));
    edit(FCustomerAddress, "EdtCustomerAddress");
    edit(FCustomerEmail, "EdtCustomerEmail");
    form->addRow(QStringLiteral("客户地址："),
                 pair(FCustomerAddress, QStringLiteral("客户EMail："), FCustomerEmail));
    edit(FDesignerCompany, "EdtDesignerCompany");
    edit(FDesignerName, "EdtDesignerName");
    form->addRow(QStringLiteral("设计师公司："),
                 pair(FDesignerCompany, QStringLiteral("设计师姓名："), FDesignerName));
    auto *background = new QHBoxLayout;
    background->addWidget(edit(FBackgroundPath, "EdtBackgroundPath"));
    FSpeedButton4 = new QToolButton(box);
    FSpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    FSpeedButton4->setText(QStringLiteral("..."));
    background->addWidget(FSpeedButton4);
    form->addRow(QStringLiteral("浏览户型图："), background);
    FProjectComment = new QPlainTextEdit(box);
    FProjectComment->setObjectName(QStringLiteral("EdtProjectComment"));
    connect(FProjectComment, &QPlainTextEdit::textChanged, this, &TProjectPage::Edited);
    form->addRow(QStringLiteral("备   注："), FProjectComment);

    const auto button = [box](QPushButton *&b, const QString &caption, const char *name) {
        b = new QPushButton(caption, box);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button(FOpenFile, QStringLiteral("打开文件"), "btnOpenFile"));
    buttons->addWidget(button(FCreateFile, QStringLiteral("创建文件"), "btnCreateFile"));
    buttons->addWidget(button(FSaveFile, QStringLiteral("保存文件"), "btnSaveFile"));
    buttons->addWidget(button(FCloseFile, QStringLiteral("关闭文件"), "btnCloseFile"));
    buttons->addStretch();
    // Enter presses "创建文件" while the page has the focus. Esc closes
    // nothing: a key that slips must not close the designer's scheme.
    FCreateFile->setDefault(true);
    auto *enter = new QShortcut(QKeySequence(Qt::Key_Return), this, nullptr, nullptr,
                                Qt::WidgetWithChildrenShortcut);
    // animateClick shows the press before clicking, as a real click would.
    // WidgetWithChildrenShortcut limits Return to times when the focus is inside this page.
    connect(enter, &QShortcut::activated, FCreateFile, &QPushButton::animateClick);

    auto *layout = new QVBoxLayout(this);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->addLayout(form);
    boxLayout->addLayout(buttons);
    auto *centred = new QHBoxLayout;
    centred->addStretch();
    centred->addWidget(box, 1);
    centred->addStretch();
    layout->addLayout(centred);
    layout->addStretch();
}

std::vector<QLineEdit *> TProjectPage::LineFields() const
{
    // This order sets the order of Texts and SetTexts. Changing it makes recovery lists fill the
    // wrong fields.
    return {FProjectName,   FCustomerName,    FCustomerPhone, FCustomerAddress,
            FCustomerEmail, FDesignerCompany, FDesignerName,  FBackgroundPath};
}

TSchemeData TProjectPage::Scheme() const
{
    // The floor plan path is not part of TSchemeData; Show takes it separately.
    return {FProjectName->text(),     FCustomerName->text(),         FCustomerPhone->text(),
            FCustomerAddress->text(), FCustomerEmail->text(),        FDesignerCompany->text(),
            FDesignerName->text(),    FProjectComment->toPlainText()};
}

void TProjectPage::Show(const TSchemeData &scheme, const QString &floorPlan)
{
    // Blocks only this page's own signals. The fields still emit textChanged, but the Edited
    // signal they are forwarded to is not emitted.
    const QSignalBlocker quiet(this);
    FProjectName->setText(scheme.ProjectName);
    FBackgroundPath->setText(floorPlan);
    FCustomerName->setText(scheme.CustomerName);
    FCustomerPhone->setText(scheme.CustomerPhone);
    FCustomerAddress->setText(scheme.CustomerAddress);
    FCustomerEmail->setText(scheme.CustomerEmail);
    FDesignerCompany->setText(scheme.DesignerCompany);
    FDesignerName->setText(scheme.DesignerName);
    FProjectComment->setPlainText(scheme.ProjectComment);
}

void TProjectPage::Clear()
{
    // Clears through Show, so clearing reports no edit.
    Show(TSchemeData(), QString());
}

QStringList TProjectPage::Texts() const
{
    QStringList texts;
    for (const QLineEdit *field : LineFields())
        texts << field->text();
    // The comment goes last, after the eight line fields.
    texts << FProjectComment->toPlainText();
    return texts;
}

void TProjectPage::SetTexts(const QStringList &texts)
{
    const std::vector<QLineEdit *> fields = LineFields();
    // Stops at the shorter of the two lists. With 5 texts, the first five fields are set and the
    // rest keep their text.
    for (size_t i = 0; i < fields.size() && int(i) < texts.size(); ++i)
        fields[i]->setText(texts[int(i)]);
    // The comment is text 8, after the eight line fields, so a list of 8 or fewer leaves it
    // unchanged. Signals are not blocked here, so each changed field reports Edited.
    if (texts.size() > int(fields.size()))
        FProjectComment->setPlainText(texts[int(fields.size())]);
}

std::vector<std::pair<QString, QString>> TProjectPage::LabelledTexts() const
{
    // The floor plan appears by file name only: "plans/a.png" gives "a.png".
    return {
        {QStringLiteral("方案名称"), FProjectName->text()},
        {QStringLiteral("客户姓名"), FCustomerName->text()},
        {QStringLiteral("客户电话"), FCustomerPhone->text()},
        {QStringLiteral("客户地址"), FCustomerAddress->text()},
        {QStringLiteral("客户EMail"), FCustomerEmail->text()},
        {QStringLiteral("设计师公司"), FDesignerCompany->text()},
        {QStringLiteral("设计师姓名"), FDesignerName->text()},
        {QStringLiteral("浏览户型图"), QFileInfo(FBackgroundPath->text()).fileName()},
        {QStringLiteral("备注"), FProjectComment->toPlainText()},
    };
}

void TProjectPage::EnableForProject(bool open)
{
    // Creating and opening need no open project; saving and closing need one.
    FCreateFile->setEnabled(!open);
    FOpenFile->setEnabled(!open);
    FSaveFile->setEnabled(open);
    FCloseFile->setEnabled(open);
}
