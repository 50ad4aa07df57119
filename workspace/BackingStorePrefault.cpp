#include "BackingStorePrefault.h"

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// Faults the pages wholly inside [begin, begin + bytes) in, writable, last
// ones first, until asked to stop; a page already there is left as it is.
void FaultInBackwards(const std::stop_token &stop, const void *begin, size_t bytes)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (uintptr_t(begin) + page - 1) & ~(page - 1);
    uintptr_t end = (uintptr_t(begin) + bytes) & ~(page - 1);
    const uintptr_t step = 64 * page;
    while (end > first && !stop.stop_requested()) {
        const uintptr_t from = end - std::min(step, end - first);
        // Fails harmlessly where the system has no such advice.
        madvise(reinterpret_cast<void *>(from), end - from, MADV_POPULATE_WRITE);
        end = from;
    }
#else
    (void)stop;
    (void)begin;
    (void)bytes;
#endif
}

} // namespace

TBackingStorePrefault::TBackingStorePrefault(QWidget &window) : FWindow(window)
{
    if (QWindow *handle = window.windowHandle())
        handle->installEventFilter(this);
}

TBackingStorePrefault::~TBackingStorePrefault() = default;

void TBackingStorePrefault::Wait()
{
    if (FWorker.joinable())
        FWorker.join();
}

bool TBackingStorePrefault::eventFilter(QObject *watched, QEvent *event)
{
    // Seen before the window paints for the exposure.
    if (!FExposed && event->type() == QEvent::Expose && watched == FWindow.windowHandle() &&
        FWindow.windowHandle()->isExposed()) {
        FExposed = true;
        watched->removeEventFilter(this);
        Prefault();
    }
    return false;
}

void TBackingStorePrefault::Prefault()
{
    QBackingStore *store = FWindow.backingStore();
    if (!store || FWindow.size().isEmpty())
        return;
    // Made at the window's size now, the store is found made by the paint.
    if (store->size() != FWindow.size())
        store->resize(FWindow.size());
    const auto *image = dynamic_cast<const QImage *>(store->paintDevice());
    if (!image || image->isNull())
        return;
    const uchar *bits = image->constBits();
    const auto bytes = size_t(image->sizeInBytes());
    FWorker = std::jthread(
        [bits, bytes](const std::stop_token &stop) { FaultInBackwards(stop, bits, bytes); });
}
