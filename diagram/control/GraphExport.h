#pragma once

#include "MetafileRecord.h"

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

// The drawing's text set in the PDF face, so that it reads back from the
// PDF as typed (see TFont::PdfFace). Each run of text starts where the
// drawing laid it out with the screen's face, so line breaks and line
// starts stay and the screen is left as it was; only a run with Latin
// letters ends a little earlier, the PDF face's being half-width, and sits
// a little left of the middle where it was centred. Text in any other face
// keeps that face where it is all Latin-1, which the face sets itself; its
// Chinese would come from a CJK face of the system's choosing.
MetafileRecord::TRecording WithPdfFace(const MetafileRecord::TRecording &drawing);

// The types a drawing is exported as, by extension: emf, wmf, svg, png, pdf.
bool IsExportType(const QString &extension);
// Writes the type the file name's extension names (PNG at the zoom given).
void Save(TGraphControl &graph, const QString &fileName, int zoom = 100);

} // namespace GraphExport
