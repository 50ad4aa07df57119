/*
 * Builds the printer setup dialog from a starting choice and a list of printer names, and reads
 * the final choice back with Choice. CurrentOf and ApplyTo move a choice out of and into a
 * QPrinter. FillPaper refills the paper list whenever another printer is picked, asking the
 * injected size query about that printer only. FSizes keeps the same order as the paper combo, so
 * an index in one names the entry in the other.
 */
#include "PrinterSetupDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QGroupBox *Group(const QString &title, QLayout *content)
{
    auto *group = new QGroupBox(title);
    group->setLayout(content);
    return group;
}

} // namespace

TPrinterSetupDialog::TChoice TPrinterSetupDialog::CurrentOf(const QPrinter &printer)
{
    return {printer.printerName(), printer.pageLayout().pageSize(),
            printer.pageLayout().orientation()};
}

void TPrinterSetupDialog::ApplyTo(QPrinter &printer, const TChoice &choice)
{
    // An empty name, as from a dialog with no printers, keeps the printer; the same name is not
    // set again.
    if (!choice.Printer.isEmpty() && choice.Printer != printer.printerName())
        printer.setPrinterName(choice.Printer);
    // An invalid size leaves the paper as it is, while the orientation is always written.
    if (choice.Paper.isValid())
        printer.setPageSize(choice.Paper);
    printer.setPageOrientation(choice.Orientation);
}

TPrinterSetupDialog::TPrinterSetupDialog(const TChoice &current, const QStringList &printers,
                                         TPageSizesOf pageSizesOf, QWidget *parent)
    : QDialog(parent), FFirstPaper(current.Paper), FPageSizesOf(std::move(pageSizesOf))
{
    setObjectName(QStringLiteral("PrinterSetupDialog"));
    setWindowTitle(QStringLiteral("打印设置"));

    CbxPrinter = new QComboBox;
    CbxPrinter->setObjectName(QStringLiteral("CbxPrinter"));
    CbxPrinter->setMinimumWidth(260);
    CbxPrinter->addItems(printers);
    // A printer missing from the list gives index -1, so the first name is selected instead; on an
    // empty list the combo stays without a selection.
    CbxPrinter->setCurrentIndex(std::max(0, int(printers.indexOf(current.Printer))));
    CbxPrinter->setEnabled(!printers.isEmpty());
    LblNoPrinter = new QLabel(QStringLiteral("没有安装打印机，只能设置纸张。"));
    LblNoPrinter->setVisible(printers.isEmpty());
    auto *printerRows = new QFormLayout;
    printerRows->addRow(QStringLiteral("名称："), CbxPrinter);
    printerRows->addRow(LblNoPrinter);

    CbxPaper = new QComboBox;
    CbxPaper->setObjectName(QStringLiteral("CbxPaper"));
    auto *paperRows = new QFormLayout;
    paperRows->addRow(QStringLiteral("大小："), CbxPaper);

    RbPortrait = new QRadioButton(QStringLiteral("纵向"));
    RbLandscape = new QRadioButton(QStringLiteral("横向"));
    (current.Orientation == QPageLayout::Landscape ? RbLandscape : RbPortrait)->setChecked(true);
    auto *orientation = new QVBoxLayout;
    orientation->addWidget(RbPortrait);
    orientation->addWidget(RbLandscape);

    BtnOk = new QPushButton(QStringLiteral("确定"));
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("取消"));
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);

    auto *paperAndOrientation = new QHBoxLayout;
    paperAndOrientation->addWidget(Group(QStringLiteral("纸张"), paperRows), 1);
    paperAndOrientation->addWidget(Group(QStringLiteral("方向"), orientation));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Group(QStringLiteral("打印机"), printerRows));
    layout->addLayout(paperAndOrientation);
    layout->addLayout(buttons);

    // The first fill finds the paper combo empty and so looks for FFirstPaper in the current
    // printer's sizes.
    FillPaper();
    connect(CbxPrinter, &QComboBox::currentIndexChanged, this, [this] { FillPaper(); });
}

QStringList TPrinterSetupDialog::SystemPrinters()
{
    return QPrinterInfo::availablePrinterNames();
}

QList<QPageSize> TPrinterSetupDialog::SystemPageSizes(const QString &printer)
{
    return QPrinterInfo::printerInfo(printer).supportedPageSizes();
}

void TPrinterSetupDialog::FillPaper()
{
    // The paper shown, or the printer's when nothing is shown yet.
    const QPageSize shown =
        CbxPaper->currentIndex() >= 0 ? FSizes[CbxPaper->currentIndex()] : FFirstPaper;
    FSizes = CbxPrinter->currentIndex() >= 0 ? FPageSizesOf(CbxPrinter->currentText())
                                             : QList<QPageSize>();
    if (FSizes.isEmpty()) // a printer that does not say: the common sizes
        for (QPageSize::PageSizeId id : {QPageSize::A4, QPageSize::A3, QPageSize::A5, QPageSize::B5,
                                         QPageSize::Letter, QPageSize::Legal})
            FSizes << QPageSize(id);
    int current = -1;
    for (int i = 0; i < FSizes.size() && current < 0; ++i)
        if (FSizes[i].isEquivalentTo(shown))
            current = i;
    // Only without printers is an unlisted paper added: a 100 x 150 mm paper after the six common
    // sizes becomes the seventh entry, index 6. With printers, an unlisted paper falls back to the
    // first entry.
    if (current < 0 && CbxPrinter->count() == 0 && shown.isValid()) {
        FSizes << shown; // no printer to offer others: what it has stays choosable
        current = int(FSizes.size()) - 1;
    }
    // Blocks the paper combo's signals while it is cleared and refilled.
    const QSignalBlocker quiet(CbxPaper);
    CbxPaper->clear();
    for (const QPageSize &size : FSizes)
        CbxPaper->addItem(size.name());
    CbxPaper->setCurrentIndex(std::max(0, current));
}

TPrinterSetupDialog::TChoice TPrinterSetupDialog::Choice() const
{
    // The printer name is empty when there are no printers; a paper combo with no selection gives
    // an invalid size, which ApplyTo ignores.
    return {CbxPrinter->currentText(),
            CbxPaper->currentIndex() >= 0 ? FSizes[CbxPaper->currentIndex()] : QPageSize(),
            RbLandscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait};
}
