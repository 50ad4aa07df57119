#pragma once

#include <QSplitter>

class TGraphControl;
class TNavBar;

// A drawing page: the symbol palette beside its drawing. The page owns both;
// the window fills the palette and acts on the drawing.
class TDrawingPage : public QSplitter {
public:
    TDrawingPage(TNavBar *palette, TGraphControl *graph, QWidget *parent = nullptr);

    TNavBar *Palette() const { return FPalette; }
    TGraphControl *Graph() const { return FGraph; }

private:
    TNavBar *FPalette;
    TGraphControl *FGraph;
};
