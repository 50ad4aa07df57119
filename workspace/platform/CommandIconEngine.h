#pragma once

#include <QColor>
#include <QIconEngine>
#include <QPixmap>
#include <functional>
#include <map>
#include <memory>
#include <tuple>

class QSvgRenderer;

// A command's picture, read and drawn only when a size of it is first shown,
// and kept per size, mode and colour. A symbolic SVG picture of the theme is
// drawn in the application palette's text colour (the highlighted text's in
// a selected menu item, the disabled text's when the command is off), so it
// shows on light and dark windows alike and follows a change of palette. A
// picture drawn by a function of our own keeps its colours, drawn faint when
// the command is off.
class TCommandIconEngine : public QIconEngine {
public:
    explicit TCommandIconEngine(const QString &svgFile);
    explicit TCommandIconEngine(std::function<QImage()> draw);
    ~TCommandIconEngine() override;

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
    QString key() const override;

    // The colour a symbolic picture takes in a mode, from the application's palette.
    static QColor ColorOf(QIcon::Mode mode);

private:
    QImage DrawSvg(const QSize &size);
    QImage DrawOwn(const QSize &size) const;

    QString FSvgFile;              // empty for a picture of our own
    std::function<QImage()> FDraw; // draws a picture of our own
    std::unique_ptr<QSvgRenderer> FRenderer;
    std::map<std::tuple<int, int, int, QRgb>, QPixmap> FDrawn; // width, height, mode, colour
};
