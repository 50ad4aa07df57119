// The symbol palettes beside the drawings and the symbol details window.

#include "WiringMain.h"

#include "GraphControl.h"
#include "GraphNode.h"
#include "GraphPicture.h"
#include "NavBar.h"
#include "SymbolGroups.h"
#include "ViewHint.h"
#include "WorkspaceGraph.h"
#include "iconstore.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace {

// Ends the change batches of both palettes however filling ends.
class TPaletteBatch {
public:
    // Both palettes go into update mode together and are released in the destructor, so an
    // exception while filling still ends both batches.
    TPaletteBatch(TNavBar *guard, TNavBar *wiring) : FGuard(guard), FWiring(wiring)
    {
        FGuard->BeginUpdate();
        FWiring->BeginUpdate();
    }
    ~TPaletteBatch()
    {
        FGuard->EndUpdate();
        FWiring->EndUpdate();
    }
    TPaletteBatch(const TPaletteBatch &) = delete;
    TPaletteBatch &operator=(const TPaletteBatch &) = delete;

private:
    TNavBar *FGuard;
    TNavBar *FWiring;
};

} // namespace

// Example: folder 20 and name a\b.png give AppPath() + iconstore/20/a/b.png; the name is copied
// before its separators are replaced.
QString TFrmMain::LibraryPicturePath(const char *folder, const QString &name) const
{
    // Library pictures are named with either separator, on every path that
    // reads them: palettes, drops and details alike.
    return AppPath() + QStringLiteral("iconstore/") + QLatin1String(folder) + u'/' +
           QString(name).replace(u'\\', u'/');
}

// Each palette getter builds the palettes on first use.
TNavBar *TFrmMain::navBarWiring()
{
    MakePalettes();
    return FWiringPalette;
}

TNavBar *TFrmMain::navBarGuard()
{
    MakePalettes();
    return FGuardPalette;
}

TNavImageList *TFrmMain::ImageListSmallNav()
{
    MakePalettes();
    return FPaletteImages.get();
}

TFrmHint *TFrmMain::FrmHint()
{
    // Created on first request, with this window as parent.
    if (!FHintWindow)
        FHintWindow = new TFrmHint(this);
    return FHintWindow;
}

void TFrmMain::MakePalettes()
{
    // FPaletteImages marks the palettes as built; it is set first, so a call reached during the
    // build returns at once.
    if (FPaletteImages)
        return;
    FPaletteImages = std::make_unique<TNavImageList>();
    // Group order gives the indexes that FillPalettes links items to through SymbolGroups.
    for (const char16_t *caption : {u"家用电器", u"灯", u"开关", u"插座", u"弱电系列"})
        FWiringPalette->AddGroup(QString::fromUtf16(caption));
    // Group 0 receives the scheme items and group 2 the tools below; FillPalettes clears only
    // groups 0 and 1, so the tools survive a refill.
    for (const char16_t *caption : {u"断路器配置方案", u"断路器", u"辅助元件"})
        FGuardPalette->AddGroup(QString::fromUtf16(caption));
    const struct {
        const char16_t *caption;
        int tag;
        int picture;
    } tools[] = {{u"水平电线", 10000, 0}, {u"垂直电线", 20000, 2}, {u"文字", 50000, 3}};
    for (const auto &tool : tools) {
        TNavBarItem *item = FGuardPalette->AddItem();
        item->Caption = QString::fromUtf16(tool.caption);
        item->Tag = tool.tag;
        item->SmallImageIndex = tool.picture;
        FGuardPalette->LinkItem(FGuardPalette->Groups(2), item);
    }
    // Only the distribution-box palette can be rearranged by its designer.
    FGuardPalette->SetRearrangeable(true);
    for (TNavBar *bar : {FWiringPalette, FGuardPalette}) {
        bar->SetImages(FPaletteImages.get());
        bar->OnLinkPress = [this](TNavBar *sender, TNavBarItem *link) {
            navBarWiringLinkPress(sender, link);
        };
        bar->OnDragOver = [this](TNavBar *sender, QDragMoveEvent *event, bool &accept) {
            navBarWiringDragOver(sender, event, accept);
        };
        bar->OnDragDrop = [this](TNavBar *sender, QDropEvent *event) {
            navBarWiringDragDrop(sender, event);
        };
    }
    if (Library())
        Run([this] { FillPalettes(); });
    // After the library's items: filling the palettes empties the scheme group.
    Run([this] { LoadRecommendedSchemes(); });
}

void TFrmMain::ConnectHints()
{
    // One-second delay before a hover hint shows.
    FHintTimer = new QTimer(this);
    FHintTimer->setObjectName(QStringLiteral("FHintTimer"));
    FHintTimer->setInterval(1000);
    connect(FHintTimer, &QTimer::timeout, this, [this] { timerTimer(); });

    // Another handler of the pointer event stays in place and runs first.
    for (TGraphControl *graph : {FWiring, FGuard}) {
        // The handler already set is captured and called first, so adding the hint handler does
        // not replace it.
        auto previousMove = graph->OnMouseMove;
        graph->OnMouseMove = [this, previousMove](TGraphControl *sender, QMouseEvent *event) {
            if (previousMove)
                previousMove(sender, event);
            gcWiringMouseMove(sender, event->position().toPoint());
        };
        // Deleting, clearing and loading all pass here.
        static_cast<TWorkspaceGraph *>(graph)->OnObjectGone = [this](TGraphControl *,
                                                                     TGraphObject *object) {
            // Clearing FHintNode here keeps the timer from using a node that no longer exists.
            if (object == FHintNode) {
                CloseHint(); // it described what is gone
                FHintNode = nullptr;
            }
        };
    }
}

std::unique_ptr<QImage> TFrmMain::PictureToBitmap(const TPicture &picture)
{
    // Empty pictures give null, which FillPalettes treats as no image.
    if (picture.Empty())
        return nullptr;
    if (picture.GetFormat() == TPicture::Bitmap)
        return std::make_unique<QImage>(picture.Image());
    // Other formats are drawn onto a white 32-bit image of the picture's own size.
    auto bitmap = std::make_unique<QImage>(picture.Width(), picture.Height(), QImage::Format_RGB32);
    bitmap->fill(Qt::white);
    QPainter painter(bitmap.get());
    picture.Draw(painter, QRect(0, 0, picture.Width(), picture.Height()));
    return bitmap;
}

void TFrmMain::FillPalettes()
{
    TPaletteBatch batch(FGuardPalette, FWiringPalette);
    for (int g = 0; g < FWiringPalette->GroupCount(); ++g)
        FWiringPalette->ClearLinks(FWiringPalette->Groups(g));
    // Only guard groups 0 and 1 are cleared. Group 2 keeps the tools, and emptying group 0 is why
    // the scheme items load after this fill.
    FGuardPalette->ClearLinks(FGuardPalette->Groups(0));
    FGuardPalette->ClearLinks(FGuardPalette->Groups(1));

    QAction *select = Action(QStringLiteral("actObjSelect"));
    for (int i = 0; i < FIconStore->IconCount(); ++i) {
        const IXMLIconType *icon = FIconStore->Icon(i);
        TPicture picture;
        picture.LoadFromFile(LibraryPicturePath("20", icon->SmallImage()));
        std::unique_ptr<QImage> bmp = PictureToBitmap(picture);
        QImage small;
        if (bmp) {
            {
                QPainter painter(bmp.get());
                // The picture is drawn again, scaled into the top-left square of the palette size,
                // over the full-size bitmap; that corner is then cut out as the small image.
                picture.Draw(painter, QRect(0, 0, TNavImageList::Size, TNavImageList::Size));
            }
            small = bmp->copy(0, 0, TNavImageList::Size, TNavImageList::Size);
        }
        // Added even when null, so every icon gets an image index.
        const int index = FPaletteImages->Add(small);

        const bool wiring = icon->System() == SymbolGroups::WiringSystem();
        TNavBar *bar = wiring ? FWiringPalette : FGuardPalette;
        TNavBarItem *item = bar->AddItem();
        item->Action = select;
        item->Caption = icon->Caption();
        item->Hint = icon->Comment();
        item->SmallImageIndex = index;
        // The tag is the library index, which DropSymbol and the hint timer use to look the icon
        // up again.
        item->Tag = i;
        item->OnClick = [this](TNavBarItem *sender) { actObjSelectExecute(sender); };

        const TSymbolGroup group = SymbolGroups::Of(icon->System(), icon->Type());
        // An item whose group is invalid or beyond the bar's groups is created but not linked into
        // any group.
        if (group.IsValid() && group.index < bar->GroupCount())
            bar->LinkItem(bar->Groups(group.index), item);
    }
}

TNavBarItem *TFrmMain::AddSchemeItem(const QString &caption, const QString &fileName, int tag,
                                     int pictureIndex)
{
    // Builds the palettes if needed before adding to group 0.
    MakePalettes();
    TNavBarItem *item = FGuardPalette->AddItem();
    item->Caption = caption;
    // The file name is kept in the hint, where navBarWiringLinkPress reads it for tags above
    // 60000.
    item->Hint = fileName;
    item->Tag = tag;
    item->SmallImageIndex = pictureIndex;
    FGuardPalette->LinkItem(FGuardPalette->Groups(0), item);
    return item;
}

void TFrmMain::ClearSchemeItems()
{
    FGuardPalette->ClearLinks(FGuardPalette->Groups(0));
}

void TFrmMain::actObjSelectExecute(TNavBarItem *sender)
{
    // Arms a drop: the next drop on a drawing uses this tag.
    FPaletteTag = sender->Tag;
    FDropPending = true;
}

void TFrmMain::navBarWiringLinkPress(TNavBar *, TNavBarItem *link)
{
    FPaletteTag = link->Tag;
    FDropPending = true;
    if (link->Tag > 60000)
        FSchemeFileName = link->Hint;
}

void TFrmMain::navBarWiringDragOver(TNavBar *, QDragMoveEvent *, bool &accept)
{
    // A palette accepts a drag only while an item is armed.
    accept = FDropPending;
}

void TFrmMain::navBarWiringDragDrop(TNavBar *, QDropEvent *)
{
    // A drop on a palette places nothing.
}

void TFrmMain::StopHintTimer()
{
    // Unlike CloseHint, this also forgets the hint node, but it does not hide a window already
    // shown.
    FHintArmed = false;
    FHintNode = nullptr;
    FHintTimer->stop();
}

void TFrmMain::CloseHint()
{
    FHintArmed = false;
    // The timer may not exist yet if this runs before ConnectHints.
    if (FHintTimer)
        FHintTimer->stop();
    if (FHintWindow && FHintWindow->isVisible())
        FHintWindow->hide();
}

void TFrmMain::gcWiringMouseMove(TGraphControl *sender, const QPoint &clientPoint)
{
    // Without a current drawing, the one under the pointer is searched.
    TGraphControl *graph = FActiveGraph ? FActiveGraph : sender;
    if (!graph)
        return;
    const QPoint point = graph->ClientToGraph(clientPoint);
    TGraphObject *object = graph->FindObjectAt(point.x(), point.y());
    // Moving off every object hides the hint.
    if (!object) {
        CloseHint();
        return;
    }
    // While armed, the timer is already running, and further moves do not restart it.
    if (FHintArmed)
        return;
    auto *node = dynamic_cast<TGraphNode *>(object);
    if (!node)
        return;
    // While the last palette pick is a tool or scheme (tag 9999 or more), hovering shows no hint
    // and the hint node is cleared.
    if (FPaletteTag >= 9999) {
        StopHintTimer();
        return;
    }
    FHintArmed = true;
    // The hint appears after one interval unless the pointer leaves all objects first.
    FHintTimer->start();
    FHintNode = node;
}

void TFrmMain::timerTimer()
{
    // Only library symbols (node tags 0–9998) have hints; anything else stops the timer.
    if (!FHintArmed || !FHintNode || FHintNode->Tag() < 0 || FHintNode->Tag() > 9998 ||
        !Library()) {
        FHintTimer->stop();
        return;
    }
    try {
        const IXMLIconType *icon = FIconStore->Icon(FHintNode->Tag());
        FrmHint()->Memo->setPlainText(icon->Comment());
        TPicture picture;
        picture.LoadFromFile(LibraryPicturePath("150", icon->LargeImage()));
        // Large pictures come from the 150 folder, palette pictures from 20.
        FrmHint()->Image->setPixmap(QPixmap::fromImage(picture.Image()));
    } catch (const std::exception &error) {
        // Reported once, not at every tick.
        FHintTimer->stop();
        ShowError(QString::fromStdString(error.what()));
        return;
    }
    // The node's own diagram, which is the current one whenever the pointer
    // can reach it.
    TGraphControl *owner = FHintNode->Owner();
    const QPoint corner =
        owner->viewport()->mapToGlobal(owner->GraphToClient(FHintNode->Left(), FHintNode->Top()));
    // The window's corner goes to the node's bottom-right corner, in screen coordinates.
    QPoint topLeft(corner.x() + FHintNode->Width(), corner.y() + FHintNode->Height());
    KeepHintOnScreen(topLeft);
    FrmHint()->move(topLeft);
    FrmHint()->show();
}

void TFrmMain::KeepHintOnScreen(QPoint &topLeft) const
{
    // Beside a symbol near the screen's edge the window would be cut off;
    // it moves back just enough to be seen whole.
    const QScreen *screen = QGuiApplication::screenAt(topLeft);
    // When the point is on no screen, the screen of the node's drawing is used, then the primary
    // screen.
    if (!screen && FHintNode && FHintNode->Owner())
        screen = FHintNode->Owner()->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // A window never shown yet has no frame: its frame geometry may come
    // out a pixel short of its size.
    const QSize size = FHintWindow->frameGeometry().size().expandedTo(FHintWindow->size());
    // Example: with an area 0–1919 wide and a 300-wide window, x 1800 moves back to 1620. The
    // outer max keeps the upper bound from falling below the lower when the window is wider than
    // the area.
    topLeft.setX(std::clamp(topLeft.x(), area.left(),
                            std::max(area.left(), area.right() + 1 - size.width())));
    topLeft.setY(std::clamp(topLeft.y(), area.top(),
                            std::max(area.top(), area.bottom() + 1 - size.height())));
}
