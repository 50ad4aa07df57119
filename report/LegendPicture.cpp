/*
 * Shrinks legend pictures for small display. Shrunk scales onto a white image with smooth
 * transformation. Draw uses it only when a raster painter would show the picture smaller than it
 * is.
 */
#include "LegendPicture.h"

#include <QPaintEngine>
#include <QPainter>

namespace LegendPicture {

QImage Shrunk(const QImage &picture, const QSize &size)
{
    QImage shrunk(size, QImage::Format_RGB32);
    shrunk.fill(Qt::white);
    if (!picture.isNull() && !size.isEmpty()) {
        QPainter painter(&shrunk);
        painter.drawImage(0, 0,
                          picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    return shrunk;
}

void Draw(QPainter &painter, const QRect &target, const QImage &picture)
{
    if (picture.isNull())
        return;
    // The target is mapped through the world transform to find the device pixels it covers.
    // Example: a 150-pixel picture shown 20 x 20 is shrunk to 20 x 20 first.
    const QRectF shown = painter.worldTransform().mapRect(QRectF(target));
    const QSize pixels(qRound(shown.width()), qRound(shown.height()));
    const bool raster =
        painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
    if (raster && !pixels.isEmpty() &&
        (pixels.width() < picture.width() || pixels.height() < picture.height()))
        painter.drawImage(QRectF(target), Shrunk(picture, pixels));
    else
        painter.drawImage(target, picture);
}

} // namespace LegendPicture
