#include "UserDialogs.h"

#include "GraphFont.h"
#include "PrinterSetupDialog.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QMessageBox::Icon BoxIcon(IUserDialogs::TIcon icon)
{
    switch (icon) {
    case IUserDialogs::Warning:
        return QMessageBox::Warning;
    case IUserDialogs::Error:
        return QMessageBox::Critical;
    case IUserDialogs::Question:
        return QMessageBox::Question;
    default:
        return QMessageBox::Information;
    }
}

// A file dialog roomy enough that its name, size, type and date columns are
// not cut off, as they are at Qt's own size and widths; the platform's native
// dialog, where there is one, keeps its own.
QString RunFileDialog(QWidget *parent, QFileDialog::AcceptMode mode, const QString &start,
                      const QString &filter, QString *chosenFilter = nullptr)
{
    QFileDialog dialog(parent, QString(), start, filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.resize(860, 520);
    // Qt's own dialog: the name column takes what the others leave.
    if (auto *files = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = files->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        header->resizeSection(1, 90);
        header->resizeSection(2, 110);
        header->resizeSection(3, 150);
    }
    if (auto *splitter = dialog.findChild<QSplitter *>(QStringLiteral("splitter")))
        splitter->setSizes({150, 690});
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    if (chosenFilter)
        *chosenFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().value(0);
}

// The platform's font dialog has no colour; a drawing's font has one, so
// the font choice carries a colour button beside the font list.
class TFontColorDialog : public QDialog {
public:
    TFontColorDialog(QWidget *parent, const TFont &font)
        : QDialog(parent), FFonts(new QFontDialog(this)), FColor(font.Color())
    {
        setWindowTitle(QStringLiteral("字体"));
        FFonts->setWindowFlags(Qt::Widget);
        FFonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
        FFonts->setCurrentFont(FontChoice::DialogFont(font));
        auto *colour = new QPushButton(QStringLiteral("颜色..."), this);
        connect(colour, &QPushButton::clicked, this, [this, colour] {
            const QColor chosen =
                QColorDialog::getColor(GraphColor::ToQColor(FColor), this, QString());
            if (chosen.isValid())
                FColor = GraphColor::FromQColor(chosen);
            ShowColor(colour);
        });
        ShowColor(colour);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
        buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(FFonts);
        layout->addWidget(colour, 0, Qt::AlignLeft);
        layout->addWidget(buttons);
    }

    void TakeInto(TFont &font) const
    {
        FontChoice::TakeChoice(FFonts->currentFont(), font);
        font.SetColor(FColor);
    }

private:
    void ShowColor(QPushButton *button)
    {
        QPixmap swatch(16, 16);
        swatch.fill(GraphColor::ToQColor(FColor));
        button->setIcon(QIcon(swatch));
    }

    QFontDialog *FFonts;
    TColor FColor;
};

// The captions Qt gives the buttons are English where it has no Chinese
// catalogue; the title bar is drawn by the window manager beside the icon
// and the window's buttons, while the box sizes itself for its text, so a
// short message would cut the application title.
void PrepareBox(QMessageBox &box)
{
    // Messages carry names from files and fields: shown as typed, never as markup.
    box.setTextFormat(Qt::PlainText);
    const std::pair<QMessageBox::StandardButton, QString> captions[] = {
        {QMessageBox::Ok, QStringLiteral("确定")},
        {QMessageBox::Yes, QStringLiteral("是(&Y)")},
        {QMessageBox::No, QStringLiteral("否(&N)")},
    };
    for (const auto &[which, caption] : captions)
        if (QAbstractButton *button = box.button(which))
            button->setText(caption);
    QFont titleFont = box.font();
    titleFont.setBold(true);
    // Title bars use a larger font than the windows' texts.
    if (titleFont.pixelSize() > 0)
        titleFont.setPixelSize(titleFont.pixelSize() * 6 / 5);
    else
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    // Room for the window's icon and its three buttons beside the title.
    constexpr int Decorations = 160;
    const int width = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + Decorations;
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

QFont FontChoice::DialogFont(const TFont &font)
{
    // The face Qt finds for the name, after the stand-ins for the Windows faces.
    QFont start(QFontInfo(font.ToQFont()).family());
    start.setPointSize(std::max(1, std::abs(font.Size())));
    start.setBold(font.Style() & fsBold);
    start.setItalic(font.Style() & fsItalic);
    start.setUnderline(font.Style() & fsUnderline);
    start.setStrikeOut(font.Style() & fsStrikeOut);
    return start;
}

void FontChoice::TakeChoice(const QFont &chosen, TFont &font)
{
    const QFont start = DialogFont(font);
    if (chosen.family() != start.family() && chosen.family() != font.Name())
        font.SetName(chosen.family());
    if (chosen.pointSize() > 0 && chosen.pointSize() != start.pointSize())
        font.SetSize(chosen.pointSize());
    font.SetStyle(TFontStyles((chosen.bold() ? fsBold : 0) | (chosen.italic() ? fsItalic : 0) |
                              (chosen.underline() ? fsUnderline : 0) |
                              (chosen.strikeOut() ? fsStrikeOut : 0)));
}

QString IUserDialogs::PictureFilter()
{
    return QStringLiteral("所有图片 (*.bmp *.jpg *.jpeg *.ico *.emf *.wmf);;"
                          "位图 (*.bmp);;JPEG 图片 (*.jpg *.jpeg);;图标 (*.ico);;"
                          "增强型图元文件 (*.emf);;图元文件 (*.wmf)");
}

void TDesktopDialogs::Tell(QWidget *parent, const QString &text, TIcon icon)
{
    QMessageBox box(BoxIcon(icon), ApplicationTitle(), text, QMessageBox::Ok, parent);
    PrepareBox(box);
    box.exec();
}

IUserDialogs::TButton TDesktopDialogs::Ask(QWidget *parent, const QString &text, TIcon icon,
                                           TButton defaultButton)
{
    QMessageBox box(BoxIcon(icon), ApplicationTitle(), text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setDefaultButton(defaultButton == Yes ? QMessageBox::Yes : QMessageBox::No);
    PrepareBox(box);
    return box.exec() == QMessageBox::Yes ? Yes : No;
}

QString TDesktopDialogs::OpenFile(QWidget *parent, const QString &filter, const QString &start)
{
    return RunFileDialog(parent, QFileDialog::AcceptOpen, start, filter);
}

QString TDesktopDialogs::SaveFile(QWidget *parent, const QString &filter, const QString &start)
{
    QString chosenFilter;
    QString name = RunFileDialog(parent, QFileDialog::AcceptSave, start, filter, &chosenFilter);
    // A name typed without extension takes the one of the chosen file type.
    static const QRegularExpression firstPattern(QStringLiteral("\\(\\*(\\.[A-Za-z0-9]+)"));
    const QRegularExpressionMatch match = firstPattern.match(chosenFilter);
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty() && match.hasMatch())
        name += match.captured(1);
    return name;
}

QString TDesktopDialogs::OpenPicture(QWidget *parent, const QString &start)
{
    return RunFileDialog(parent, QFileDialog::AcceptOpen, start, PictureFilter());
}

bool TDesktopDialogs::ChooseColor(QWidget *parent, TColor &color)
{
    const QColor chosen = QColorDialog::getColor(GraphColor::ToQColor(color), parent, QString());
    if (!chosen.isValid())
        return false;
    color = GraphColor::FromQColor(chosen);
    return true;
}

bool TDesktopDialogs::ChooseFont(QWidget *parent, TFont &font)
{
    TFontColorDialog dialog(parent, font);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.TakeInto(font);
    return true;
}

bool IUserDialogs::Print(QWidget *, QPrinter &)
{
    return false;
}

bool IUserDialogs::PageSetup(QWidget *, QPrinter &)
{
    return false;
}

bool TDesktopDialogs::Print(QWidget *parent, QPrinter &printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool TDesktopDialogs::PageSetup(QWidget *parent, QPrinter &printer)
{
    TPrinterSetupDialog dialog(TPrinterSetupDialog::CurrentOf(printer),
                               TPrinterSetupDialog::SystemPrinters(),
                               &TPrinterSetupDialog::SystemPageSizes, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    TPrinterSetupDialog::ApplyTo(printer, dialog.Choice());
    return true;
}
