#pragma once

#include <QString>

class TGraphControl;

// The drawing as a raster picture, framed as the metafile export frames it
// (the floor plan, or the objects when there is none).
namespace GraphExport {

// Writes the drawing at a zoom in percent as a PNG file, on white,
// antialiased. It is drawn and encoded a band of rows at a time: a floor
// plan's picture is tens of megabytes, and memory touched once costs more
// than drawing into a band again. Symbols with metafile pictures are
// rendered at the size they take. Throws EStreamError when the file cannot
// be written.
void SavePng(TGraphControl &graph, int zoom, const QString &fileName);

// The drawing as a vector picture: SVG at 96 pixels per inch, or a PDF page
// of the frame's size. Throws EStreamError when the file cannot be written.
void SaveSvg(TGraphControl &graph, const QString &fileName);
void SavePdf(TGraphControl &graph, const QString &fileName);

// The types a drawing is exported as, by extension: emf, wmf, svg, png, pdf.
bool IsExportType(const QString &extension);
// Writes the type the file name's extension names (PNG at the zoom given).
void Save(TGraphControl &graph, const QString &fileName, int zoom = 100);

} // namespace GraphExport
