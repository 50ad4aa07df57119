/*
 * Holds the configuration list page. The list view is built on the first View call and gets the
 * export action as its context menu.
 */
#include "ConfigPage.h"

#include "ConfigListView.h"

#include <QVBoxLayout>

TConfigPage::TConfigPage(QAction *exportCommand, QWidget *parent)
    : QWidget(parent), FExport(exportCommand)
{
    setObjectName(QStringLiteral("TabSheet3"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
}

TConfigListView *TConfigPage::View()
{
    if (!FView) {
        FView = new TConfigListView;
        FView->setContextMenuPolicy(Qt::ActionsContextMenu);
        FView->addAction(FExport);
        // layout() is the padded QVBoxLayout made in the constructor.
        layout()->addWidget(FView);
    }
    return FView;
}

void TConfigPage::Clear()
{
    if (FView)
        FView->clear();
}
