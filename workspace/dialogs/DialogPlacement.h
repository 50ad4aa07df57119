#pragma once

class QWidget;

// Where the property dialogs stand when shown: on the screen, whatever the
// main window's size and position. Call from the dialog's showEvent, once
// its size is final.
namespace DialogPlacement {

// Centred on the screen the dialog is on.
void CentreOnDesktop(QWidget &dialog);

// Its right edge 20 pixels inside the screen's, its top 116 from the screen's.
void NearRightEdge(QWidget &dialog);

} // namespace DialogPlacement
