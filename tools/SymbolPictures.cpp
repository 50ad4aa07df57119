#include "SymbolPictures.h"

#include "MetafileCanvas.h"
#include "SymbolFamilies.h"

#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>

// Symbols are drawn in a logical box of 100 x 100 units (breakers in the
// 100 x 40 units of their node) and mapped onto either picture. Pens are
// cosmetic, so a stroke keeps its width in pixels however far the drawing
// is scaled down, and the small pictures stay legible instead of fading
// to grey.

QString SansFace()
{
    return QStringLiteral("Noto Sans CJK SC");
}

QString SerifFace()
{
    return QStringLiteral("Noto Serif CJK SC");
}

namespace {

// The drawings, by code.
const DrawingTable &Drawings()
{
    static const DrawingTable drawings = [] {
        DrawingTable all;
        for (const DrawingTable &family :
             {SwitchDrawings(), SocketDrawings(), LowVoltageDrawings(), ApplianceDrawings(),
              LampDrawings(), DistributionDrawings()})
            for (auto it = family.begin(); it != family.end(); ++it) {
                if (all.contains(it.key()))
                    throw std::logic_error("two drawings for " + it.key().toStdString());
                all.insert(it.key(), it.value());
            }
        return all;
    }();
    return drawings;
}

bool IsBreaker(const SymbolEntry &entry)
{
    return QString::fromUtf8(entry.type) == QStringLiteral("漏电保护器");
}

QImage WhitePicture(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void Draw(Ink &k, const SymbolEntry &entry)
{
    if (IsBreaker(entry)) {
        BreakerSymbol(k, BreakerKindOf(QString::fromUtf8(entry.caption)));
        return;
    }
    const auto found = Drawings().find(QLatin1String(entry.code));
    if (found == Drawings().end())
        throw std::logic_error(std::string("no drawing for ") + entry.code);
    found.value()(k);
}

// Writes text centred in a box, shrinking the font until it fits.
void FittedText(QPainter &p, const QRectF &box, const QString &text, int pixelSize, bool bold)
{
    QFont font(SansFace());
    font.setBold(bold);
    for (int size = pixelSize; size >= 8; --size) {
        font.setPixelSize(size);
        p.setFont(font);
        // Measured on the painter, which lays the text out as it will draw it.
        if (p.boundingRect(QRectF(0, 0, 1000, 100), Qt::AlignLeft, text).width() <= box.width())
            break;
    }
    p.setPen(Qt::black);
    p.drawText(box, Qt::AlignCenter, text);
}

} // namespace

// The part of the logical box a drawing covers, found by drawing it large.
QRectF DrawnArea(const SymbolEntry &entry)
{
    QImage probe = WhitePicture(200);
    {
        QPainter painter(&probe);
        painter.scale(2, 2);
        Ink ink(painter, false);
        Draw(ink, entry);
    }
    int left = 200, top = 200, right = -1, bottom = -1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (probe.pixel(x, y) != qRgb(255, 255, 255)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return QRectF(0, 0, 100, 100);
    return QRectF(left / 2.0, top / 2.0, (right - left + 1) / 2.0, (bottom - top + 1) / 2.0);
}

QByteArray SmallSymbolMetafile(const SymbolEntry &entry)
{
    TMetafile metafile(SmallPictureSize, SmallPictureSize, SmallPictureUnits);
    QPainter painter(metafile.Device());
    painter.fillRect(QRectF(0, 0, SmallPictureSize, SmallPictureSize), Qt::white);
    if (IsBreaker(entry)) {
        // Stretched to the 100 x 40 node, this is drawn at its true shape.
        painter.scale(0.2, 0.5);
        const QString caption = QString::fromUtf8(entry.caption);
        BreakerAtDrawingSize(painter, BreakerKindOf(caption), RatingOf(caption));
    } else {
        // The code of a placed symbol covers the bottom rows of its picture,
        // so the symbol is fitted into the rows above, centred across.
        const QRectF area = DrawnArea(entry);
        const qreal scale = std::min({0.18, 13.0 / area.height(), 18.0 / area.width()});
        painter.translate(10 - scale * area.center().x(), 0.75 - scale * area.top());
        painter.scale(scale, scale);
        Ink ink(painter, true);
        Draw(ink, entry);
    }
    painter.end();
    return metafile.EmfBytes();
}

QByteArray StandingBreakerMetafile(const SymbolEntry &entry)
{
    TMetafile metafile(40, 100, SmallPictureUnits);
    QPainter painter(metafile.Device());
    painter.fillRect(QRectF(0, 0, 40, 100), Qt::white);
    const QString caption = QString::fromUtf8(entry.caption);
    {
        // The node's wire runs along x = 20 from the top down to y = 84,
        // above the 16 units of the code strip.
        painter.save();
        painter.scale(1, 0.84);
        painter.translate(40, 0);
        painter.rotate(90);
        Ink ink(painter, true);
        BreakerSymbol(ink, BreakerKindOf(caption), false);
        painter.restore();
    }
    Ink ink(painter, true);
    ink.Stroke();
    ink.Line(20, 84, 20, 100);
    if (SwitchesNeutral(BreakerKindOf(caption))) // left of the wire, beside the slash
        ink.Letters(QRectF(7, 17, 10, 9), QStringLiteral("N"), 6);
    // Above the slashes, which cross the wire from y 12 down.
    FittedText(painter, QRectF(21, 0, 19, 11), RatingOf(caption), 10, true);
    painter.end();
    return metafile.EmfBytes();
}

QImage LargeSymbolPicture(const SymbolEntry &entry)
{
    QImage image = WhitePicture(150);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QString caption = QString::fromUtf8(entry.caption);
    if (IsBreaker(entry)) {
        // The module's face: the symbol with its poles and rating.
        Ink frame(painter, false);
        frame.Stroke(0.7);
        frame.Round(10, 18, 130, 96, 6);
        painter.save();
        painter.translate(15, 26);
        painter.scale(1.2, 1.2);
        Ink ink(painter, false);
        Draw(ink, entry);
        painter.restore();
        const QString poles =
            caption.left(caption.indexOf(QRegularExpression(QStringLiteral("[^0-9PN+]"))));
        FittedText(painter, QRectF(14, 76, 50, 30), poles, 18, true);
        FittedText(painter, QRectF(70, 72, 66, 36), RatingOf(caption), 26, true);
    } else {
        painter.save();
        painter.translate(25, 16);
        Ink ink(painter, false);
        Draw(ink, entry);
        painter.restore();
    }
    FittedText(painter, QRectF(2, 2, 60, 16), QLatin1String(entry.code), 13, false);
    FittedText(painter, QRectF(3, 120, 144, 26), caption, 16, false);
    return image;
}
