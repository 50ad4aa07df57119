/*
 * A palette built on a QToolBox: each group is a page holding a TNavBarList, and the items, owned
 * by the bar, are linked into groups by pointer. Rebuild turns the groups' link lists into list
 * rows and is the only place rows are made, so each change to the links calls it unless
 * BeginUpdate holds it back. Presses, clicks and drags start in a list and are passed to the bar.
 * A drag carries the item's tag for outside drop targets, plus an origin naming this bar and an
 * index, so that with FRearrangeable set the bar can move items and reorder groups on a drop.
 * Other drags go to OnDragOver and OnDragDrop.
 */
#include "NavBar.h"

#include "GraphFont.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolBox>
#include <QVBoxLayout>
#include <algorithm>

// --- Pictures ---

namespace {

// Every picture starts as a Size by Size canvas in the list's background colour, so a smaller
// image shows that colour around it.
QImage BlankPicture()
{
    QImage image(TNavImageList::Size, TNavImageList::Size, QImage::Format_RGB32);
    image.fill(TNavImageList::Background());
    return image;
}

QImage BuiltInPicture(int index)
{
    QImage image = BlankPicture();
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 2));
    // Indexes 0 to 4 draw their own pictures; every other index draws the breaker.
    switch (index) {
    case 0: // horizontal wire
        painter.drawLine(2, 10, 17, 10);
        break;
    case 1: // diagonal wire
        painter.drawLine(3, 16, 16, 3);
        break;
    case 2: // vertical wire
        painter.drawLine(10, 2, 10, 17);
        break;
    case 3: { // text: a bold "A", drawn rather than set so that no font is loaded for it
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF letter[] = {{4.5, 17}, {10, 3}, {15.5, 17}};
        painter.drawPolyline(letter, 3);
        painter.drawLine(QPointF(6.5, 12), QPointF(13.5, 12));
        break;
    }
    case 4: // distribution box
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(3, 3, 13, 13);
        painter.drawLine(3, 8, 16, 8);
        break;
    default: // breaker
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(10, 2, 10, 7);
        painter.drawLine(10, 7, 15, 12);
        painter.drawLine(10, 13, 10, 18);
        break;
    }
    return image;
}

} // namespace

TNavImageList::TNavImageList()
{
    // The first BuiltInCount indexes always hold these pictures, so images added later start at
    // index BuiltInCount.
    for (int i = 0; i < BuiltInCount; ++i)
        FImages.push_back(BuiltInPicture(i));
}

int TNavImageList::Add(const QImage &image)
{
    // The image is drawn at the top left of a blank picture: a larger one is cut at Size, a
    // smaller one padded, so every entry has the same size.
    QImage picture = BlankPicture();
    {
        QPainter painter(&picture);
        painter.drawImage(0, 0, image);
    }
    FImages.push_back(picture);
    return Count() - 1;
}

QImage TNavImageList::Image(int index) const
{
    // An index out of range gives a null image; callers check isNull before using it.
    return index >= 0 && index < Count() ? FImages[size_t(index)] : QImage();
}

// --- Items ---

bool TNavBarItem::Enabled() const
{
    // An item without an action is always enabled; otherwise it follows its action.
    return !Action || Action->isEnabled();
}

// One group's list: reports presses, starts drags and passes drags over
// it on to the bar.
class TNavBarList : public QListWidget {
public:
    explicit TNavBarList(TNavBar *bar) : FBar(bar)
    {
        setAcceptDrops(true);
        setDragEnabled(false); // drags are started by hand, with our own data
        setSelectionMode(QAbstractItemView::NoSelection);
        setIconSize(QSize(TNavImageList::Size, TNavImageList::Size));
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        QPalette colours = palette();
        colours.setColor(QPalette::Base, Qt::white);
        setPalette(colours);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Every press first clears the pressed item, so a right press cancels a pending click or
        // drag.
        FPressed = nullptr;
        if (event->button() == Qt::LeftButton) {
            FPressPos = event->position().toPoint();
            TNavBarItem *item = FBar->ItemAt(this, FPressPos);
            // PressItem refuses disabled items and reports the press through OnLinkPress; only an
            // item it accepted can later be clicked or dragged.
            if (item && FBar->PressItem(item))
                FPressed = item;
        }
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        // A drag starts once the left button is held and the mouse has moved startDragDistance
        // from the press, measured as a Manhattan length. FPressed is cleared first, so the
        // release that follows the drag does not also click.
        if (FPressed && (event->buttons() & Qt::LeftButton) &&
            (event->position().toPoint() - FPressPos).manhattanLength() >=
                QApplication::startDragDistance()) {
            TNavBarItem *item = FPressed;
            FPressed = nullptr;
            FBar->StartDrag(item);
            return;
        }
        QListWidget::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        TNavBarItem *item = FPressed;
        FPressed = nullptr;
        // The click fires only when the release lies over the item that was pressed. Enabled is
        // checked again because the item's action may have changed since the press.
        if (item && event->button() == Qt::LeftButton &&
            FBar->ItemAt(this, event->position().toPoint()) == item && item->Enabled() &&
            item->OnClick)
            item->OnClick(item);
        event->accept();
    }
    // Drags over a list are decided by the bar, which knows where the rows of every group lie.
    void dragEnterEvent(QDragEnterEvent *event) override { FBar->DragOverBar(event, this); }
    void dragMoveEvent(QDragMoveEvent *event) override { FBar->DragOverBar(event, this); }
    void dropEvent(QDropEvent *event) override { FBar->DropOnBar(event, this); }

private:
    TNavBar *FBar;
    TNavBarItem *FPressed = nullptr;
    QPoint FPressPos;
};

// --- The bar ---

QString TNavBar::MimeType()
{
    return QStringLiteral("application/x-varneth-palette-item");
}

QMimeData *TNavBar::MimeDataFor(const TNavBarItem &item)
{
    auto *data = new QMimeData;
    // The tag as decimal text; TagOf reads it back, and outside drop targets see this format.
    data->setData(MimeType(), QByteArray::number(item.Tag));
    return data;
}

namespace {

// Drag data that names an item or a group of one bar: "bar:index".
const QString ItemOriginType = QStringLiteral("application/x-varneth-palette-item-origin");
const QString GroupOriginType = QStringLiteral("application/x-varneth-palette-group");

QByteArray Origin(const TNavBar *bar, int index)
{
    // The bar's address tells the bars of this process apart: a bar at address 4096 and index 3
    // give "4096:3".
    return QByteArray::number(quintptr(bar)) + ':' + QByteArray::number(index);
}

// The index named by origin data of this bar; -1 otherwise.
int IndexFrom(const TNavBar *bar, const QMimeData *data, const QString &type)
{
    // Data without the type, from another bar, with other than two parts, or with an index that is
    // not a number gives -1, which fails the range checks of DraggedItem and DraggedGroup.
    if (!data || !data->hasFormat(type))
        return -1;
    const QList<QByteArray> parts = data->data(type).split(':');
    bool ok = false;
    if (parts.size() != 2 || parts[0] != QByteArray::number(quintptr(bar)))
        return -1;
    const int index = parts[1].toInt(&ok);
    return ok ? index : -1;
}

} // namespace

QMimeData *TNavBar::DragDataFor(TNavBarItem *item) const
{
    // The tag is always set; the origin is added only when the item is one of this bar's.
    QMimeData *data = MimeDataFor(*item);
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == item)
            data->setData(ItemOriginType, Origin(this, int(i)));
    return data;
}

QMimeData *TNavBar::DragDataFor(TNavBarGroup *group) const
{
    auto *data = new QMimeData;
    for (size_t i = 0; i < FGroups.size(); ++i)
        if (FGroups[i].get() == group)
            data->setData(GroupOriginType, Origin(this, int(i)));
    return data;
}

TNavBarItem *TNavBar::DraggedItem(const QMimeData *data) const
{
    const int index = IndexFrom(this, data, ItemOriginType);
    // The range check also refuses an index beyond the current items.
    return index >= 0 && index < ItemCount() ? Items(index) : nullptr;
}

TNavBarGroup *TNavBar::DraggedGroup(const QMimeData *data) const
{
    const int index = IndexFrom(this, data, GroupOriginType);
    return index >= 0 && index < GroupCount() ? Groups(index) : nullptr;
}

bool TNavBar::TagOf(const QMimeData *data, int &tag)
{
    if (!data || !data->hasFormat(MimeType()))
        return false;
    bool ok = false;
    const int value = data->data(MimeType()).toInt(&ok);
    // On failure tag is left as it was; "12" gives 12, while text that is no number gives false.
    if (ok)
        tag = value;
    return ok;
}

TNavBar::TNavBar(QWidget *parent) : QWidget(parent), FBox(new QToolBox)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FBox);
    setFont(TFont::WindowFont(13));
    setAcceptDrops(true);
}

TNavBar::~TNavBar() = default;

void TNavBar::SetImages(const TNavImageList *images)
{
    // Only the pointer is kept; the rows are rebuilt so that their icons come from the new list.
    FImages = images;
    Rebuild();
}

TNavBarGroup *TNavBar::AddGroup(const QString &caption)
{
    auto group = std::make_unique<TNavBarGroup>();
    group->Caption = caption;
    // addItem hands the list to the tool box as its page widget; the group keeps only the pointer,
    // to fill it and find it.
    group->FList = new TNavBarList(this);
    group->FList->setObjectName(caption);
    FBox->addItem(group->FList, caption);
    FGroups.push_back(std::move(group));
    // Each new page brings its own header button, which needs the filter for group drags.
    WatchHeaders();
    return FGroups.back().get();
}

TNavBarItem *TNavBar::AddItem()
{
    // A new item is in no group until LinkItem puts it into one.
    FItems.push_back(std::make_unique<TNavBarItem>());
    return FItems.back().get();
}

void TNavBar::LinkItem(TNavBarGroup *group, TNavBarItem *item)
{
    // Appended at the end of the group; every call rebuilds the rows of every group unless updates
    // are held.
    group->FLinks.push_back(item);
    Rebuild();
}

void TNavBar::ClearLinks(TNavBarGroup *group)
{
    group->FLinks.clear();
    Rebuild();
}

TNavBarGroup *TNavBar::GroupOf(const TNavBarItem *item) const
{
    for (const auto &group : FGroups)
        if (std::find(group->FLinks.begin(), group->FLinks.end(), item) != group->FLinks.end())
            return group.get();
    return nullptr;
}

void TNavBar::MoveItem(TNavBarItem *item, TNavBarGroup *group, int row)
{
    // Only an item linked to some group can move, and only to a group; otherwise nothing changes.
    TNavBarGroup *from = GroupOf(item);
    if (!group || !from)
        return;
    auto &source = from->FLinks;
    const auto at = std::find(source.begin(), source.end(), item);
    const int oldRow = int(at - source.begin());
    source.erase(at);
    auto &target = group->FLinks;
    // Example: in [A,B,C,D], B (row 1) dropped on D (row 3): after the erase, row becomes 2 and
    // the result is [A,C,B,D], so B lands before D, where it was dropped.
    if (group == from && row > oldRow)
        --row; // the rows below moved up by one
    // Row -1 (a drop below the rows or on a header) and any row out of range append at the end.
    if (row < 0 || row > int(target.size()))
        row = int(target.size());
    target.insert(target.begin() + row, item);
    Rebuild();
}

int TNavBar::GroupPosition(const TNavBarGroup *group) const
{
    // Positions are tool box page indexes, which differ from the order of FGroups once groups have
    // been moved.
    return FBox->indexOf(group->FList);
}

void TNavBar::MoveGroup(TNavBarGroup *group, int position)
{
    const int from = GroupPosition(group);
    if (from < 0)
        return;
    // A position out of range is taken as the first or last page.
    position = std::clamp(position, 0, FBox->count() - 1);
    if (position == from)
        return;
    // Removing a page can change the shown one, so the page that was shown is shown again
    // afterwards.
    QWidget *shown = FBox->currentWidget();
    const QString caption = FBox->itemText(from);
    FBox->removeItem(from);
    // The same list widget is put back, so its rows are kept without a rebuild.
    FBox->insertItem(position, group->FList, caption);
    FBox->setCurrentWidget(shown);
    // Inserting the page makes a new header button, which needs the filter.
    WatchHeaders();
}

void TNavBar::BeginUpdate()
{
    // Calls nest; only the outermost EndUpdate rebuilds.
    ++FUpdateCount;
}

void TNavBar::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        Rebuild();
}

TNavBarItem *TNavBar::ItemAt(QListWidget *list, const QPoint &pos) const
{
    // A point below the last row gives row -1 and so no item. Rows match FLinks by position,
    // because Rebuild makes them in that order.
    const int row = list->row(list->itemAt(pos));
    for (const auto &group : FGroups)
        if (group->FList == list)
            return row >= 0 && row < int(group->FLinks.size()) ? group->FLinks[size_t(row)]
                                                               : nullptr;
    return nullptr;
}

bool TNavBar::PressItem(TNavBarItem *item)
{
    if (!item || !item->Enabled())
        return false;
    // OnLinkPress fires on the press, before any click or drag; ClickItem goes through here too,
    // so a click made in code looks like one made by hand.
    if (OnLinkPress)
        OnLinkPress(this, item);
    return true;
}

bool TNavBar::ClickItem(TNavBarItem *item)
{
    if (!PressItem(item))
        return false;
    if (item->OnClick)
        item->OnClick(item);
    return true;
}

void TNavBar::Rebuild()
{
    // While updates are held nothing is rebuilt; the last EndUpdate rebuilds once.
    if (Updating())
        return;
    for (const auto &group : FGroups) {
        QListWidget *list = group->FList;
        // Each list is cleared and refilled, so its rows always match FLinks by position, as
        // ItemAt and RefreshEnabled need.
        list->clear();
        for (TNavBarItem *item : group->FLinks) {
            auto *row = new QListWidgetItem(item->Caption, list);
            // A hint from the library is shown as written, never as markup.
            row->setToolTip(item->Hint.isEmpty()
                                ? QString()
                                : QStringLiteral("<p style='white-space:pre'>") +
                                      item->Hint.toHtmlEscaped() + QStringLiteral("</p>"));
            // With no image list, or an index outside it, the row has no icon.
            if (FImages) {
                const QImage picture = FImages->Image(item->SmallImageIndex);
                if (!picture.isNull())
                    row->setIcon(QIcon(QPixmap::fromImage(picture)));
            }
            // Watching the action makes a change to its enabled state update the row, with no
            // rebuild.
            if (item->Action)
                WatchAction(item->Action);
        }
    }
    RefreshEnabled();
}

void TNavBar::WatchAction(QAction *action)
{
    // Each action is connected only once, however many rebuilds see it.
    if (std::find(FWatched.begin(), FWatched.end(), action) != FWatched.end())
        return;
    FWatched.emplace_back(action);
    connect(action, &QAction::changed, this, &TNavBar::RefreshEnabled);
}

void TNavBar::RefreshEnabled()
{
    // Flags are changed in place. A link with no row yet, as while updates are held, is skipped.
    for (const auto &group : FGroups)
        for (size_t i = 0; i < group->FLinks.size(); ++i) {
            QListWidgetItem *row = group->FList->item(int(i));
            if (!row)
                continue;
            const Qt::ItemFlags flags = row->flags();
            row->setFlags(group->FLinks[i]->Enabled() ? flags | Qt::ItemIsEnabled
                                                      : flags & ~Qt::ItemIsEnabled);
        }
}

void TNavBar::StartDrag(TNavBarItem *item)
{
    auto *drag = new QDrag(this);
    drag->setMimeData(DragDataFor(item));
    if (FImages) {
        const QImage picture = FImages->Image(item->SmallImageIndex);
        if (!picture.isNull())
            drag->setPixmap(QPixmap::fromImage(picture));
    }
    // Copy and move are both offered, with copy as the default; exec returns when the drag ends.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

void TNavBar::StartGroupDrag(TNavBarGroup *group)
{
    auto *drag = new QDrag(this);
    drag->setMimeData(DragDataFor(group));
    // A group can only be moved.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

std::vector<QWidget *> TNavBar::HeaderButtons() const
{
    // The tool box shows a button per group; top to bottom is group order.
    std::vector<QWidget *> buttons;
    // The buttons are found by the object name the tool box gives them, among its direct children
    // only.
    for (QAbstractButton *button : FBox->findChildren<QAbstractButton *>(
             QStringLiteral("qt_toolbox_toolboxbutton"), Qt::FindDirectChildrenOnly))
        buttons.push_back(button);
    // Sorted by height on screen, so that button i is page i, as PlaceAt expects.
    std::sort(buttons.begin(), buttons.end(),
              [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
    return buttons;
}

void TNavBar::WatchHeaders()
{
    for (QWidget *button : HeaderButtons())
        button->installEventFilter(this);
}

bool TNavBar::eventFilter(QObject *watched, QEvent *event)
{
    auto *header = qobject_cast<QWidget *>(watched);
    // Without FRearrangeable, and for objects that are not widgets, events pass through untouched.
    if (!FRearrangeable || !header)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        auto *press = static_cast<QMouseEvent *>(event);
        // Any press other than a left one clears the pressed header, so only a left press can
        // start a group drag.
        FPressedHeader = press->button() == Qt::LeftButton ? header : nullptr;
        FHeaderPressPos = press->position().toPoint();
    } else if (event->type() == QEvent::MouseMove && FPressedHeader == header) {
        auto *move = static_cast<QMouseEvent *>(event);
        if ((move->buttons() & Qt::LeftButton) &&
            (move->position().toPoint() - FHeaderPressPos).manhattanLength() >=
                QApplication::startDragDistance()) {
            FPressedHeader = nullptr;
            // The group is found at the press point, not the current one, so the group dragged is
            // the one whose header was pressed.
            const TPlace place = PlaceAt(header->mapTo(this, FHeaderPressPos), this);
            if (auto *button = qobject_cast<QAbstractButton *>(header))
                button->setDown(false); // the release went to the drag
            if (place.Group)
                StartGroupDrag(place.Group);
            // The move is consumed even when no group was found there, so the button does not act
            // on it.
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        FPressedHeader = nullptr;
    }
    return QWidget::eventFilter(watched, event);
}

TNavBar::TPlace TNavBar::PlaceAt(const QPoint &barPoint, QWidget *over) const
{
    for (const auto &group : FGroups) {
        QListWidget *list = group->FList;
        // When over is a list, only that list counts. Over the bar, a visible list containing the
        // point counts, so closed pages are skipped.
        if (list != over && !(over == this && list->isVisible() &&
                              QRect(list->mapTo(this, QPoint()), list->size()).contains(barPoint)))
            continue;
        const QModelIndex index = list->indexAt(list->mapFrom(this, barPoint));
        // Row -1 when the point lies below the last row; MoveItem then appends.
        return {group.get(), index.isValid() ? index.row() : -1};
    }
    // A group's header: the end of that group.
    const std::vector<QWidget *> headers = HeaderButtons();
    // Button i is page i, and its group is found by page index, since FGroups may be in another
    // order.
    for (size_t i = 0; i < headers.size(); ++i)
        if (QRect(headers[i]->mapTo(this, QPoint()), headers[i]->size()).contains(barPoint))
            for (const auto &group : FGroups)
                if (FBox->indexOf(group->FList) == int(i))
                    return {group.get(), -1};
    // No group: a drop here changes nothing.
    return {};
}

void TNavBar::dragEnterEvent(QDragEnterEvent *event)
{
    DragOverBar(event, this);
}

void TNavBar::dragMoveEvent(QDragMoveEvent *event)
{
    DragOverBar(event, this);
}

void TNavBar::dropEvent(QDropEvent *event)
{
    DropOnBar(event, this);
}

void TNavBar::DragOverBar(QDragMoveEvent *event, QWidget *)
{
    bool accept = false;
    // This bar's own item or group data is accepted only when FRearrangeable; everything else is
    // left to OnDragOver, and without that handler the drag is refused.
    if (FRearrangeable && (DraggedItem(event->mimeData()) || DraggedGroup(event->mimeData())))
        accept = true; // rearranging within the bar
    else if (OnDragOver)
        OnDragOver(this, event, accept);
    if (accept)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TNavBar::DropOnBar(QDropEvent *event, QWidget *over)
{
    TNavBarItem *item = FRearrangeable ? DraggedItem(event->mimeData()) : nullptr;
    TNavBarGroup *group = FRearrangeable ? DraggedGroup(event->mimeData()) : nullptr;
    // Data not from this bar, or any drop when not rearrangeable, goes to OnDragDrop; the drop is
    // accepted even when no handler is set.
    if (!item && !group) {
        if (OnDragDrop)
            OnDragDrop(this, event);
        event->acceptProposedAction();
        return;
    }
    // The point is mapped into bar coordinates from the widget that received the event, so drops
    // on a list and on the bar share one PlaceAt.
    const TPlace place = PlaceAt(over->mapTo(this, event->position().toPoint()), over);
    if (place.Group && item)
        MoveItem(item, place.Group, place.Row);
    else if (place.Group && group)
        MoveGroup(group, GroupPosition(place.Group));
    event->acceptProposedAction();
}
