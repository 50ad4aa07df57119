#pragma once

#include <QDialog>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;

// "打印设置": the printer, its paper and the orientation, which the report's
// preview and printing then use. Qt's own page-setup dialog sets up the paper
// of one printer only; here the printer is chosen too.
class TPrinterSetupDialog : public QDialog {
    Q_OBJECT

public:
    // The paper a printer offers; asked only when that printer is chosen, as
    // asking a print server may take a while.
    using TPageSizesOf = std::function<QList<QPageSize>(const QString &printer)>;

    // What is chosen: the printer's name (empty with no printer), its paper
    // and the orientation.
    struct TChoice {
        QString Printer;
        QPageSize Paper;
        QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    };
    static TChoice CurrentOf(const QPrinter &printer);
    // Puts a choice into the printer: its name first, as naming another
    // printer starts from that printer's own paper.
    static void ApplyTo(QPrinter &printer, const TChoice &choice);

    // printers: the names to choose from; the current printer is selected
    // when among them. With none the dialog sets up the paper only.
    TPrinterSetupDialog(const TChoice &current, const QStringList &printers,
                        TPageSizesOf pageSizesOf, QWidget *parent = nullptr);
    // The system's printers and what paper each offers.
    static QStringList SystemPrinters();
    static QList<QPageSize> SystemPageSizes(const QString &printer);

    TChoice Choice() const;

    QComboBox *CbxPrinter;
    QLabel *LblNoPrinter;
    QComboBox *CbxPaper;
    QRadioButton *RbPortrait;
    QRadioButton *RbLandscape;
    QPushButton *BtnOk;
    QPushButton *BtnCancel;

private:
    // The paper list of the chosen printer, keeping the paper shown if it
    // offers that too.
    void FillPaper();

    QPageSize FFirstPaper; // the current printer's, shown until another is chosen
    TPageSizesOf FPageSizesOf;
    QList<QPageSize> FSizes; // as listed in CbxPaper
};
