#include "DrawingPage.h"

#include "GraphControl.h"
#include "NavBar.h"

TDrawingPage::TDrawingPage(TNavBar *palette, TGraphControl *graph, QWidget *parent)
    : QSplitter(Qt::Horizontal, parent), FPalette(palette), FGraph(graph)
{
    palette->setMinimumWidth(100);
    addWidget(palette);
    addWidget(graph);
    setChildrenCollapsible(false);
    setStretchFactor(1, 1);
    setSizes({200, 800});
}
