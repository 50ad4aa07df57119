#pragma once

#include <QObject>
#include <thread>

class QWidget;

// A window's first frame fills a backing store as large as the window, memory
// that has no page yet: a maximized window on a 1280 x 1024 screen touches
// about 1,300 fresh pages, and in a virtual machine each page faulted in on
// its first write costs about 10 microseconds. Asked for in one call the same
// pages cost a third of that. Made once the window is shown, this waits for
// the window to be exposed at the size its window manager gives it, makes the
// store at that size and faults its pages in on a thread of its own, from the
// far end, while the painting starts at the near one.
class TBackingStorePrefault : public QObject {
public:
    explicit TBackingStorePrefault(QWidget &window);
    ~TBackingStorePrefault() override;

    // Waits until the store's pages are in.
    void Wait();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Prefault();

    QWidget &FWindow;
    bool FExposed = false; // only the first exposure is prepared
    std::jthread FWorker;
};
