#pragma once

#include <QObject>
#include <functional>

class TFrmMain;

// Shows every page of the main window in turn, the report preview's pages
// too, each painted before the next, then calls done: a check that the
// window works on this desktop from the first page to the last.
class TPageTour : public QObject {
public:
    // Starts at once; the tour deletes itself when done.
    static void Run(TFrmMain &window, std::function<void()> done);

private:
    TPageTour(TFrmMain &window, std::function<void()> done);
    void Next();

    TFrmMain &FWindow;
    std::function<void()> FDone;
    int FStep = 0;
};
