#pragma once

#include <QImage>

class QPainter;
class QRect;
class QSize;

// The legend pictures are the library's 150-pixel drawings, shown far smaller: 20 pixels in
// the list and the workbook, a line high in the report. Shrunk by sampling, their one-pixel
// lines fall between the samples and the symbol breaks up; these average every pixel a
// target pixel covers instead.
namespace LegendPicture {

// The picture stretched into an image of the size, on white (all white without a picture).
QImage Shrunk(const QImage &picture, const QSize &size);

// Draws the picture stretched into the target. On a raster device that shows it smaller than
// it is, it is shrunk to the pixels it covers first; printers and vector devices get it whole.
void Draw(QPainter &painter, const QRect &target, const QImage &picture);

} // namespace LegendPicture
