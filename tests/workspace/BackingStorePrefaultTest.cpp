#include "BackingStorePrefault.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QExposeEvent>
#include <QImage>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// The window's backing store: its size, and the share of its whole pages
// that are in memory.
struct TStore {
    QSize Size;
    double Resident = 0;
};

TStore StoreOf(QWidget &window)
{
    QBackingStore *store = window.backingStore();
    const auto *image = store ? dynamic_cast<const QImage *>(store->paintDevice()) : nullptr;
    if (!image || image->isNull())
        return {};
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    const auto begin = uintptr_t(image->constBits());
    const uintptr_t first = (begin + page - 1) & ~(page - 1);
    const uintptr_t end = (begin + size_t(image->sizeInBytes())) & ~(page - 1);
    std::vector<unsigned char> in((end - first) / page);
    if (in.empty() || mincore(reinterpret_cast<void *>(first), end - first, in.data()) != 0)
        return {store->size(), 0};
    const auto resident =
        std::count_if(in.begin(), in.end(), [](unsigned char c) { return c & 1; });
    return {store->size(), double(resident) / double(in.size())};
}

// A shown window whose next exposure the test sends itself, to the filter
// alone: Qt's own handling of it would paint, and painting touches the pages.
class BackingStorePrefaultTest : public ::testing::Test {
protected:
    QWidget Window;

    void SetUp() override
    {
        Window.resize(300, 200);
        Window.show();
        QCoreApplication::processEvents(); // exposed and painted at 300 x 200
        ASSERT_NE(Window.windowHandle(), nullptr);
        ASSERT_TRUE(Window.windowHandle()->isExposed());
    }

    void Expose(TBackingStorePrefault &prefault)
    {
        QExposeEvent expose(QRect(QPoint(), Window.size()));
        prefault.eventFilter(Window.windowHandle(), &expose);
        prefault.Wait();
    }
};

} // namespace

TEST_F(BackingStorePrefaultTest, TheExposedWindowsStoreIsMadeAndItsPagesAreIn)
{
    TBackingStorePrefault prefault(Window);
    Window.resize(1400, 1000); // the window manager's size: no paint yet
    Expose(prefault);
    const TStore store = StoreOf(Window);
    EXPECT_EQ(store.Size, QSize(1400, 1000));
    EXPECT_GT(store.Resident, 0.95);
}

TEST_F(BackingStorePrefaultTest, OnlyTheFirstExposureIsPrepared)
{
    TBackingStorePrefault prefault(Window);
    Window.resize(500, 400);
    Expose(prefault);
    ASSERT_EQ(StoreOf(Window).Size, QSize(500, 400));
    // Later the window is left to Qt, which makes its store when it paints.
    Window.resize(700, 600);
    QExposeEvent expose(QRect(QPoint(), Window.size()));
    QCoreApplication::sendEvent(Window.windowHandle(), &expose);
    EXPECT_EQ(StoreOf(Window).Size, QSize(700, 600)); // painted by Qt
    Window.resize(900, 800);
    Expose(prefault);
    EXPECT_EQ(StoreOf(Window).Size, QSize(700, 600));
}
