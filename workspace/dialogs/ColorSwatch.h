#pragma once

#include "GraphColor.h"

#include <QFrame>
#include <functional>

// A sunken panel filled with one colour; a click, Space or Enter asks for
// another. With the keyboard focus it shows a dotted frame, as a button does.
class TColorSwatch : public QFrame {
    Q_OBJECT

public:
    explicit TColorSwatch(QWidget *parent = nullptr);

    TColor Color() const { return FColor; }
    void SetColor(TColor value);

    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    TColor FColor = clBlack;
};
