/*
 * A QIconEngine that draws command icons at any requested size from one of two sources. One is an
 * SVG file, rendered and then recoloured with the application palette's colour for the icon mode.
 * The other is a callback returning a full-colour image, which is scaled to fit and only faded
 * when disabled. pixmap does the drawing and caches each result in FDrawn, keyed by size, mode and
 * colour; paint goes through pixmap as well. Since the colour is part of the key, a palette change
 * creates new entries instead of reusing old ones. The SVG renderer is created on the first draw,
 * and clone builds a fresh engine from the source with an empty cache.
 */
#include "CommandIconEngine.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

namespace {

// Converted to alpha as int(255 * 0.35), which is 89.
constexpr qreal DisabledOpacity = 0.35;

// The picture scaled to fit size, centred.
QImage Fitted(const QImage &picture, const QSize &size)
{
    // An empty, transparent image of the requested size is returned even when the picture is null
    // or the size is empty, so callers always get an image they can paint on.
    QImage fitted(size, QImage::Format_ARGB32_Premultiplied);
    fitted.fill(Qt::transparent);
    if (picture.isNull() || size.isEmpty())
        return fitted;
    const QImage scaled = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&fitted);
    // Example: a 64x32 picture fitted into 32x32 becomes 32x16 and is drawn at (0, 8).
    painter.drawImage((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2,
                      scaled);
    return fitted;
}

} // namespace

TCommandIconEngine::TCommandIconEngine(const QString &svgFile) : FSvgFile(svgFile) {}

TCommandIconEngine::TCommandIconEngine(std::function<QImage()> draw) : FDraw(std::move(draw)) {}

TCommandIconEngine::~TCommandIconEngine() = default;

QColor TCommandIconEngine::ColorOf(QIcon::Mode mode)
{
    const QPalette palette = QGuiApplication::palette();
    // Selected takes the highlighted text colour. Disabled takes the disabled window text colour.
    // Normal, Active and any other mode take the active window text colour.
    switch (mode) {
    case QIcon::Selected:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case QIcon::Disabled:
        return palette.color(QPalette::Disabled, QPalette::WindowText);
    default:
        return palette.color(QPalette::Active, QPalette::WindowText);
    }
}

QImage TCommandIconEngine::DrawSvg(const QSize &size)
{
    // The renderer is created on first use and reused for every later size and mode. An invalid
    // file still yields a transparent image.
    if (!FRenderer)
        FRenderer = std::make_unique<QSvgRenderer>(FSvgFile);
    QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    if (!FRenderer->isValid() || size.isEmpty())
        return drawn;
    QPainter painter(&drawn);
    QSizeF picture = FRenderer->viewBoxF().size();
    // Without a viewBox, the picture fills the whole requested size.
    if (picture.isEmpty())
        picture = size;
    picture.scale(size, Qt::KeepAspectRatio);
    FRenderer->render(&painter, QRectF(QPointF((size.width() - picture.width()) / 2,
                                               (size.height() - picture.height()) / 2),
                                       picture));
    return drawn;
}

QImage TCommandIconEngine::DrawOwn(const QSize &size) const
{
    return Fitted(FDraw(), size);
}

QPixmap TCommandIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State)
{
    // Own-drawn icons use an invalid QColor, so only size and mode vary in their cache key.
    const QColor color = FDraw ? QColor() : ColorOf(mode);
    const auto key = std::make_tuple(size.width(), size.height(), int(mode), color.rgba());
    if (const auto found = FDrawn.find(key); found != FDrawn.end())
        return found->second;
    QImage drawn = FDraw ? DrawOwn(size) : DrawSvg(size);
    QPainter painter(&drawn);
    if (FDraw) {
        if (mode == QIcon::Disabled) { // faint: keep DisabledOpacity of every pixel
            painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            painter.fillRect(drawn.rect(), QColor(0, 0, 0, int(255 * DisabledOpacity)));
        }
    } else {
        // The symbolic picture's shape in the colour of the palette.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // SourceIn keeps each pixel's alpha from the shape and replaces its colour with the
        // palette colour.
        painter.fillRect(drawn.rect(), color);
    }
    // The painter must finish before the image is turned into a pixmap.
    painter.end();
    // emplace returns the newly stored entry, and the pixmap is returned from there.
    return FDrawn.emplace(key, QPixmap::fromImage(drawn)).first->second;
}

void TCommandIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
                               QIcon::State state)
{
    // Example: a 16x16 rect on a device with ratio 2 asks for a 32x32 pixmap, which is then drawn
    // at 16x16 logical size. Without a device, the ratio is 1.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
    drawn.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect, drawn);
}

QSize TCommandIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    // The symbolic pictures and our own are square and scale to any size.
    const int side = qMin(size.width(), size.height());
    return QSize(side, side);
}

QIconEngine *TCommandIconEngine::clone() const
{
    // The copy shares the draw callback or the file name but none of the cached pixmaps or the
    // renderer.
    return FDraw ? new TCommandIconEngine(FDraw) : new TCommandIconEngine(FSvgFile);
}

QString TCommandIconEngine::key() const
{
    return QStringLiteral("TCommandIconEngine");
}
