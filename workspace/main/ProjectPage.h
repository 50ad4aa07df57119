#pragma once

#include "SchemeData.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <utility>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// The first page, "方案配置": the scheme's customer and designer fields, its
// floor plan and the four project buttons. It knows nothing of projects; the
// window reads and fills it.
class TProjectPage : public QWidget {
    Q_OBJECT

public:
    explicit TProjectPage(QWidget *parent = nullptr);

    QLineEdit *EdtProjectName() const { return FProjectName; }
    QLineEdit *EdtCustomerName() const { return FCustomerName; }
    QLineEdit *EdtCustomerPhone() const { return FCustomerPhone; }
    QLineEdit *EdtCustomerAddress() const { return FCustomerAddress; }
    QLineEdit *EdtCustomerEmail() const { return FCustomerEmail; }
    QLineEdit *EdtDesignerCompany() const { return FDesignerCompany; }
    QLineEdit *EdtDesignerName() const { return FDesignerName; }
    QLineEdit *EdtBackgroundPath() const { return FBackgroundPath; }
    QPlainTextEdit *EdtProjectComment() const { return FProjectComment; }
    QToolButton *SpeedButton4() const { return FSpeedButton4; }
    QPushButton *btnOpenFile() const { return FOpenFile; }
    QPushButton *btnCreateFile() const { return FCreateFile; }
    QPushButton *btnSaveFile() const { return FSaveFile; }
    QPushButton *btnCloseFile() const { return FCloseFile; }

    // The fields as the report and the settings file take them.
    TSchemeData Scheme() const;
    // Shows a scheme and its floor plan, without reporting an edit.
    void Show(const TSchemeData &scheme, const QString &floorPlan);
    void Clear();
    // Every field's text, in the order of the form (the comment last), as a
    // recovery keeps them; and those texts put back.
    QStringList Texts() const;
    void SetTexts(const QStringList &texts);
    // The fields with their labels, as the designer is told of text the code
    // page cannot hold; the floor plan by its file name.
    std::vector<std::pair<QString, QString>> LabelledTexts() const;
    // The buttons that need an open project, and those that need none.
    void EnableForProject(bool open);

signals:
    // The designer changed a field.
    void Edited();

private:
    std::vector<QLineEdit *> LineFields() const;

    QLineEdit *FProjectName = nullptr;
    QLineEdit *FCustomerName = nullptr;
    QLineEdit *FCustomerPhone = nullptr;
    QLineEdit *FCustomerAddress = nullptr;
    QLineEdit *FCustomerEmail = nullptr;
    QLineEdit *FDesignerCompany = nullptr;
    QLineEdit *FDesignerName = nullptr;
    QLineEdit *FBackgroundPath = nullptr;
    QPlainTextEdit *FProjectComment = nullptr;
    QToolButton *FSpeedButton4 = nullptr;
    QPushButton *FOpenFile = nullptr;
    QPushButton *FCreateFile = nullptr;
    QPushButton *FSaveFile = nullptr;
    QPushButton *FCloseFile = nullptr;
};
