/*
 * Runs a callback once, after a window's first paint, by filtering the window's events. The filter
 * object is a child of the window. On the first Paint event it queues the work, removes itself as
 * a filter and schedules its own deletion. ExitIfAsked uses the same path to end the process.
 */
#include "AfterFirstPaint.h"

#include <QEvent>
#include <QWidget>
#include <cstdlib>

TAfterFirstPaint::TAfterFirstPaint(QWidget &window, std::function<void()> work)
    : QObject(&window), FWork(std::move(work))
{
    window.installEventFilter(this);
}

void TAfterFirstPaint::Run(QWidget &window, std::function<void()> work)
{
    // Nothing keeps the new object: the window owns it through the QObject parent, and it deletes
    // itself after the first paint.
    new TAfterFirstPaint(window, std::move(work));
}

void TAfterFirstPaint::ExitIfAsked(QWidget &window)
{
    // Quitting skips tearing the window down: only the way up is timed.
    if (qEnvironmentVariableIsSet("VARNETH_EXIT_AFTER_FIRST_PAINT"))
        Run(window, [] { std::_Exit(0); });
}

bool TAfterFirstPaint::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && FWork) {
        // The work is queued on the window, so it runs after the current paint finishes. FWork is
        // cleared so that a further paint arriving before deleteLater completes queues nothing.
        QMetaObject::invokeMethod(watched, std::move(FWork), Qt::QueuedConnection);
        FWork = nullptr;
        watched->removeEventFilter(this);
        deleteLater();
    }
    // Always returns false, so the paint still reaches the window.
    return false;
}
