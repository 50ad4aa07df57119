#pragma once

#include <QWidget>

class QAction;
class TConfigListView;

// The page "配置单": the configuration list's view, made the first time the
// page is shown (its header's bold captions load fonts the first page does
// not need).
class TConfigPage : public QWidget {
public:
    // export is offered in the list's context menu.
    explicit TConfigPage(QAction *exportCommand, QWidget *parent = nullptr);

    TConfigListView *View();
    // Empties the view, if it was made.
    void Clear();

private:
    QAction *FExport;
    TConfigListView *FView = nullptr;
};
