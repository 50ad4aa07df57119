#pragma once

#include <QIcon>
#include <QIconEngine>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "IconCache.h"

class QSvgRenderer;

// A command's picture, read and drawn only when a size of it is first shown,
// and kept. Most commands sit in menus that are not open at start, so none of
// their pictures is read before the window is up. The picture is an SVG file
// of the symbolic theme or an image drawn by a function of our own, whose
// disabled form is the normal one drawn faint (the symbolic pictures are grey
// already and must still look different when the command is off), or else an
// icon of the desktop's theme made when first needed and shown as it is.
class TCommandIconEngine : public QIconEngine {
public:
    enum TSource { SvgFile, ThemeIcon };
    TCommandIconEngine(TSource kind, const QString &name);
    explicit TCommandIconEngine(std::function<QIcon()> make);
    // A picture drawn by draw, which may run on any thread, scaled to fit.
    explicit TCommandIconEngine(std::function<QImage()> draw);
    ~TCommandIconEngine() override;

    // Starts drawing an SVG or drawn picture at this size (in device pixels)
    // on a worker thread, for a command shown as soon as the window is: the
    // window's first paint then finds it drawn. An SVG picture the cache keeps
    // is read from it instead, and one drawn is kept there.
    void DrawAhead(const QSize &size, const TIconCache &cache = TIconCache());

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
    QString key() const override;

private:
    static QImage Draw(QSvgRenderer &renderer, const QSize &size);
    static QImage Fit(const QImage &picture, const QSize &size);
    QPixmap DrawPicture(const QSize &size);
    bool Drawn() const { return !FSvgFile.isEmpty() || FDraw; }
    QIcon &Made();

    QString FSvgFile;              // empty when the picture is not an SVG file
    std::function<QImage()> FDraw; // draws a picture of our own
    std::function<QIcon()> FMake;  // makes the icon of any other kind
    // The SVG is read straight into a renderer: going through QIcon would load
    // Qt's SVG icon plug-in at start for the toolbar's first pictures.
    std::unique_ptr<QSvgRenderer> FRenderer;
    std::optional<QIcon> FMade;
    QSize FAheadSize;
    std::future<QImage> FAhead;
    std::map<std::pair<qint64, bool>, QPixmap> FDrawn; // by size and faintness
};
