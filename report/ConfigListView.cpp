/*
 * Shows the configuration list in a flat four-column tree widget. Fill replaces every row in list
 * order and clears the sort indicator. A header click goes to SortBy, which picks the order and
 * sorts using TConfigRow's comparison.
 */
#include "ConfigListView.h"

#include "ConfigItem.h"
#include "GraphFont.h"
#include "LegendPicture.h"

#include <QHeaderView>
#include <QPixmap>

namespace {

// Sorts quantities as numbers and the picture column by product name.
class TConfigRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    bool operator<(const QTreeWidgetItem &other) const override
    {
        // With no tree widget yet, column 0 is assumed.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        // Quantities are compared as integers, so 10 sorts after 9; as text, "10" would come
        // before "9".
        if (column == 3)
            return text(3).toInt() < other.text(3).toInt();
        // The picture column has no text, so its rows are ordered by product name (column 2).
        if (column == 0)
            return text(2) < other.text(2);
        return text(column) < other.text(column);
    }
};

} // namespace

TConfigListView::TConfigListView(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("lvConfig"));
    setHeaderLabels({QStringLiteral("图例"), QStringLiteral("编号"), QStringLiteral("产品名称"),
                     QStringLiteral("数量")});
    setRootIsDecorated(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(20, 20));
    setUniformRowHeights(true);
    setFont(TFont::WindowFont(13));
    header()->setStretchLastSection(false);
    header()->resizeSection(0, 40);
    header()->resizeSection(1, 50);
    header()->resizeSection(2, 400);
    header()->resizeSection(3, 50);
    // Sorting is not switched on for the widget; it happens only in SortBy, so Fill keeps the
    // list's order.
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, &TConfigListView::SortBy);
}

void TConfigListView::Fill(const std::vector<TConfigItem> &items)
{
    // Repainting is held off while all rows are replaced.
    setUpdatesEnabled(false);
    clear();
    header()->setSortIndicatorShown(false);
    // With the indicator cleared, the first click on any column after a fill sorts ascending.
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    QList<QTreeWidgetItem *> rows;
    rows.reserve(qsizetype(items.size()));
    for (const TConfigItem &item : items) {
        auto *row = new TConfigRow(
            QStringList{QString(), item.Code, item.Caption, QString::number(item.Quantity)});
        // The picture is averaged down to the 20 x 20 icon size; an item without a picture gets a
        // white square.
        row->setIcon(0, QIcon(QPixmap::fromImage(LegendPicture::Shrunk(item.Picture, iconSize()))));
        rows << row;
    }
    addTopLevelItems(rows);
    setUpdatesEnabled(true);
}

void TConfigListView::SortBy(int column)
{
    const bool again =
        header()->isSortIndicatorShown() && header()->sortIndicatorSection() == column;
    // Example: clicking column 3 sorts ascending, clicking it again sorts descending, and a third
    // click sorts ascending again; clicking another column always starts ascending.
    const Qt::SortOrder order = again && header()->sortIndicatorOrder() == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(column, order);
    sortItems(column, order);
}
