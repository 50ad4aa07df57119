/*
 * Tests for TPrinterSetupDialog. The dialog is built from the current choice of printer, paper and
 * orientation, a list of printer names, and a callback that returns the paper a printer offers.
 * The fixture's callback adds each printer it is asked about to Asked and answers from the fixed
 * Offered map, so a test can check both the sizes listed and which printers were looked up.
 * Choice() reads the widgets back as a TChoice. The static CurrentOf and ApplyTo read a choice
 * from a QPrinter and write one into it.
 */
#include "QStringPrinter.h"

#include "PrinterSetupDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <map>

namespace {

// Two printers that offer different paper; the office printer is the current
// one, with A4 upright.
class PrinterSetupDialogTest : public ::testing::Test {
protected:
    // The callback captures this, so Asked and Offered must outlive the dialog.
    // std::map::operator[] inserts and returns an empty list for a printer that Offered does not
    // name.
    TPrinterSetupDialog::TPageSizesOf SizesOf()
    {
        return [this](const QString &printer) {
            Asked << printer;
            return Offered[printer];
        };
    }
    // Item texts in combo-box order, so each comparison also checks the order in which the dialog
    // lists the sizes.
    static QStringList Listed(const QComboBox &box)
    {
        QStringList texts;
        for (int i = 0; i < box.count(); ++i)
            texts << box.itemText(i);
        return texts;
    }

    const QStringList Printers{QStringLiteral("办公室"), QStringLiteral("绘图仪")};
    TPrinterSetupDialog::TChoice Current{QStringLiteral("办公室"), QPageSize(QPageSize::A4),
                                         QPageLayout::Portrait};
    // The two printers share only A3, which lets a test switch printers and keep the paper.
    std::map<QString, QList<QPageSize>> Offered{
        {QStringLiteral("办公室"),
         {QPageSize(QPageSize::A4), QPageSize(QPageSize::A3), QPageSize(QPageSize::Letter)}},
        {QStringLiteral("绘图仪"), {QPageSize(QPageSize::A3), QPageSize(QPageSize::A1)}},
    };
    QStringList Asked;
};

TEST_F(PrinterSetupDialogTest, ShowsThePrinterAsItIsAndAsksOnlyForThePaperOfTheChosenPrinter)
{
    Current.Orientation = QPageLayout::Landscape;
    // The printer list is passed in reverse order, yet the combo box still selects the current
    // printer by its name.
    TPrinterSetupDialog dialog(Current, {Printers[1], Printers[0]}, SizesOf());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("打印设置"));
    EXPECT_EQ(dialog.CbxPrinter->currentText(), Printers[0]);
    EXPECT_EQ(Listed(*dialog.CbxPaper), (QStringList{"A4", "A3", "Letter / ANSI A"}));
    EXPECT_EQ(dialog.CbxPaper->currentText(), QStringLiteral("A4"));
    EXPECT_TRUE(dialog.RbLandscape->isChecked());
    EXPECT_FALSE(dialog.LblNoPrinter->isVisibleTo(&dialog));
    // Only the current printer was looked up while the dialog was built; the other printer's paper
    // is not fetched in advance.
    EXPECT_EQ(Asked, QStringList{Printers[0]});
}

TEST_F(PrinterSetupDialogTest, AnotherPrinterKeepsThePaperShownWhenItOffersIt)
{
    TPrinterSetupDialog dialog(Current, Printers, SizesOf());
    // Index 1 of the office printer's list is A3, which the plotter also offers.
    dialog.CbxPaper->setCurrentIndex(1); // A3
    dialog.CbxPrinter->setCurrentIndex(1);
    EXPECT_EQ(Listed(*dialog.CbxPaper), (QStringList{"A3", "A1"}));
    EXPECT_EQ(dialog.CbxPaper->currentText(), QStringLiteral("A3"));
    dialog.CbxPaper->setCurrentIndex(1); // A1, which the first printer lacks
    dialog.RbLandscape->setChecked(true);
    const TPrinterSetupDialog::TChoice plotter = dialog.Choice();
    EXPECT_EQ(plotter.Printer, Printers[1]);
    EXPECT_EQ(plotter.Paper.id(), QPageSize::A1);
    EXPECT_EQ(plotter.Orientation, QPageLayout::Landscape);

    // The office printer does not offer A1, so the paper selection falls to index 0.
    dialog.CbxPrinter->setCurrentIndex(0);
    EXPECT_EQ(dialog.CbxPaper->currentText(), QStringLiteral("A4")) << "its first paper";
}

// No printer installed, or one that names no paper: the common sizes, and
// with no printer at all the printer's own paper stays among them.
TEST_F(PrinterSetupDialogTest, WithoutPrintersOrTheirPaperTheCommonSizesAreOffered)
{
    const QStringList common{"A4", "A3", "A5", "B5", "Letter / ANSI A", "Legal"};
    // An empty printer list and an empty printer name. B4 is not among the six common sizes, so it
    // is appended after them.
    TPrinterSetupDialog none({QString(), QPageSize(QPageSize::B4), QPageLayout::Portrait}, {},
                             SizesOf());
    EXPECT_FALSE(none.CbxPrinter->isEnabled());
    EXPECT_TRUE(none.LblNoPrinter->isVisibleTo(&none));
    EXPECT_EQ(Listed(*none.CbxPaper), common + QStringList{"B4"});
    EXPECT_EQ(none.CbxPaper->currentText(), QStringLiteral("B4"));
    EXPECT_TRUE(none.Choice().Printer.isEmpty());
    EXPECT_TRUE(Asked.isEmpty());

    Current.Paper = QPageSize(QPageSize::A3);
    TPrinterSetupDialog silent(Current, {QStringLiteral("办公室")},
                               [](const QString &) { return QList<QPageSize>(); });
    EXPECT_EQ(Listed(*silent.CbxPaper), common);
    EXPECT_EQ(silent.CbxPaper->currentText(), QStringLiteral("A3"));
}

// A printer writing PDF takes paper and orientation as any other; the name
// only where the printer is known.
TEST_F(PrinterSetupDialogTest, ApplyToPutsPaperAndOrientationIntoThePrinter)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // ApplyTo gets the printer name that CurrentOf reports, so only the paper and the orientation
    // change.
    const TPrinterSetupDialog::TChoice before = TPrinterSetupDialog::CurrentOf(printer);
    TPrinterSetupDialog::ApplyTo(
        printer, {before.Printer, QPageSize(QPageSize::A3), QPageLayout::Landscape});
    const TPrinterSetupDialog::TChoice after = TPrinterSetupDialog::CurrentOf(printer);
    EXPECT_EQ(after.Paper.id(), QPageSize::A3);
    EXPECT_EQ(after.Orientation, QPageLayout::Landscape);
    // Landscape A3 must also show in the printer's page dimensions, not only in its layout.
    EXPECT_GT(printer.width(), printer.height());
}

} // namespace
