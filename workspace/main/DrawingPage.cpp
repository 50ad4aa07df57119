#include "DrawingPage.h"

#include "GraphControl.h"
#include "NavBar.h"

#include <QScrollArea>

TDrawingPage::TDrawingPage(TNavBar *palette, TGraphControl *graph, QWidget *parent)
    : QSplitter(Qt::Horizontal, parent), FPalette(palette), FGraph(graph)
{
    // A palette of many groups scrolls on a small screen rather than making
    // the window taller than the screen.
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(palette);
    scroll->setMinimumWidth(100);
    addWidget(scroll);
    addWidget(graph);
    setChildrenCollapsible(false);
    setStretchFactor(1, 1);
    setSizes({200, 800});
}
