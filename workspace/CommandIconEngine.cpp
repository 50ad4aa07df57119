/*
 * Serves a command's icon to Qt as a QIconEngine. An SVG or drawn picture is rendered once for
 * each size and faintness and kept in FDrawn, while a theme icon is passed on to the QIcon that
 * Made creates the first time it is needed. DrawAhead can start one size on the global thread
 * pool, and the first DrawPicture at exactly that size takes the finished image instead of drawing
 * again. A disabled pixmap is built from the normal pixmap of the same size. The worker uses only
 * its own copies of the file name, the draw function and the cache, never the engine's members.
 */
#include "CommandIconEngine.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QThreadPool>

namespace {

constexpr qreal DisabledOpacity = 0.3;

} // namespace

// A theme icon keeps only a function that makes it. FSvgFile stays empty, so Drawn() is false and
// the desktop theme serves every size.
TCommandIconEngine::TCommandIconEngine(TSource kind, const QString &name)
{
    if (kind == SvgFile)
        FSvgFile = name;
    else
        FMake = [name] { return QIcon::fromTheme(name); };
}

TCommandIconEngine::TCommandIconEngine(std::function<QIcon()> make) : FMake(std::move(make)) {}

TCommandIconEngine::TCommandIconEngine(std::function<QImage()> draw) : FDraw(std::move(draw)) {}

TCommandIconEngine::~TCommandIconEngine() = default;

// FMake runs at most once, on the first request. In the code shown it is reached only when Drawn()
// is false.
QIcon &TCommandIconEngine::Made()
{
    if (!FMade)
        FMade = FMake();
    return *FMade;
}

void TCommandIconEngine::DrawAhead(const QSize &size, const TIconCache &cache)
{
    // A theme icon is never drawn ahead. A call made while an earlier future has not been taken is
    // ignored, even at another size.
    if (!Drawn() || FAhead.valid())
        return;
    // The worker draws into an image, which, unlike a pixmap, may be made on
    // any thread; an SVG file is read into a renderer of its own.
    std::function<QImage()> draw;
    // The draw function is copied into the task, so the worker never reads the engine's members.
    if (FDraw)
        draw = [picture = FDraw, size] { return Fit(picture(), size); };
    else
        draw = [file = FSvgFile, size, cache] {
            QImage drawn = cache.Read(file, size);
            if (drawn.isNull()) {
                QSvgRenderer renderer(file);
                drawn = Draw(renderer, size);
                if (!drawn.isNull())
                    cache.Write(file, size, drawn);
            }
            return drawn;
        };
    // A packaged_task cannot be copied, so it is held by a shared_ptr and the lambda handed to the
    // pool stays copyable.
    auto task = std::make_shared<std::packaged_task<QImage()>>(std::move(draw));
    // DrawPicture takes the future only when it is asked for exactly this size.
    FAheadSize = size;
    FAhead = task->get_future();
    QThreadPool::globalInstance()->start([task] { (*task)(); });
}

// An unreadable file or an empty size gives a null image, which becomes a null pixmap.
QImage TCommandIconEngine::Draw(QSvgRenderer &renderer, const QSize &size)
{
    if (!renderer.isValid() || size.isEmpty())
        return {};
    QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    // The view box is fitted inside the size and centred. A 24 x 16 view box at 32 x 32 becomes 32
    // x 21.33, drawn from y 5.33. With no view box the picture fills the whole size.
    QSizeF picture = renderer.viewBoxF().size();
    if (picture.isEmpty())
        picture = size;
    picture.scale(size, Qt::KeepAspectRatio);
    renderer.render(&painter, QRectF(QPointF((size.width() - picture.width()) / 2,
                                             (size.height() - picture.height()) / 2),
                                     picture));
    return drawn;
}

// Keeps the picture's shape. When the shape differs from the size, the picture is centred on a
// transparent image of that size: 48 x 24 at 32 x 32 becomes 32 x 16, drawn at y 8.
QImage TCommandIconEngine::Fit(const QImage &picture, const QSize &size)
{
    if (picture.isNull() || size.isEmpty())
        return {};
    const QImage scaled = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (scaled.size() == size)
        return scaled;
    QImage fitted(size, QImage::Format_ARGB32_Premultiplied);
    fitted.fill(Qt::transparent);
    QPainter painter(&fitted);
    painter.drawImage((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2,
                      scaled);
    return fitted;
}

QPixmap TCommandIconEngine::DrawPicture(const QSize &size)
{
    // The image drawn ahead is used only once. get waits if the worker is still drawing.
    if (FAhead.valid() && size == FAheadSize) {
        const QImage drawn = FAhead.get(); // leaves the future empty
        return QPixmap::fromImage(drawn);
    }
    if (FDraw)
        return QPixmap::fromImage(Fit(FDraw(), size));
    // The renderer is made on first use and kept for every later size.
    if (!FRenderer)
        FRenderer = std::make_unique<QSvgRenderer>(FSvgFile);
    return QPixmap::fromImage(Draw(*FRenderer, size));
}

QPixmap TCommandIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    if (!Drawn())
        return Made().pixmap(size, mode, state);
    // Disabled is the only mode drawn differently; the active and selected modes share the normal
    // pixmap.
    const bool faint = mode == QIcon::Disabled;
    // Width goes in the high 32 bits and height in the low 32 bits, so 24 x 16 gives (24 << 32) |
    // 16.
    const auto key = std::make_pair((qint64(size.width()) << 32) | quint32(size.height()), faint);
    if (const auto found = FDrawn.find(key); found != FDrawn.end())
        return found->second;
    // The faint pixmap is made from the normal one of the same size, which is drawn and cached
    // first if needed.
    const QPixmap normal = faint ? pixmap(size, QIcon::Normal, state) : DrawPicture(size);
    QPixmap drawn = normal;
    // A null picture is cached as null too, so a failed draw is not tried again at that size.
    if (faint && !normal.isNull()) {
        drawn = QPixmap(normal.size());
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        painter.setOpacity(DisabledOpacity);
        painter.drawPixmap(0, 0, normal);
    }
    FDrawn.emplace(key, drawn);
    return drawn;
}

void TCommandIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
                               QIcon::State state)
{
    // Asks for device pixels. At a ratio of 2, a 16 x 16 rect needs a 32 x 32 pixmap, and setting
    // its ratio paints it back into the 16 x 16 rect.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
    drawn.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect, drawn);
}

QSize TCommandIconEngine::actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    if (!Drawn())
        return Made().actualSize(size, mode, state);
    // The symbolic pictures and our own are square and scale to any size.
    const int side = qMin(size.width(), size.height());
    return QSize(side, side);
}

// A clone carries only the source. Its pixmaps, renderer and pending drawing start empty.
QIconEngine *TCommandIconEngine::clone() const
{
    if (FDraw)
        return new TCommandIconEngine(FDraw);
    return FSvgFile.isEmpty() ? new TCommandIconEngine(FMake)
                              : new TCommandIconEngine(SvgFile, FSvgFile);
}

QString TCommandIconEngine::key() const
{
    return QStringLiteral("TCommandIconEngine");
}
