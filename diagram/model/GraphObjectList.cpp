/*
 * Keeps a diagram's objects in drawing order so that removals and many moves avoid renumbering.
 * FSlots holds the items with a null hole where one was removed, FSlotOf maps each object to its
 * slot, and FTree is a Fenwick tree counting occupied slots: an index is the count of occupied
 * slots before a slot, and a slot is found from an index by descending the tree. Trailing holes go
 * at once, and Rebuild packs the slots when holes grow many.
 */
#include "GraphObjectList.h"

#include <QString>
#include <algorithm>

namespace {

// Lowest set bit of i, e.g. 12 gives 4; it is the width of the slot range a Fenwick node covers.
int LowBit(int i)
{
    return i & -i;
}

} // namespace

void TGraphObjectList::CheckIndex(int index) const
{
    if (index < 0 || index >= FCount)
        throw EListError::OutOfBounds(index);
}

TGraphObject *TGraphObjectList::Items(int index) const
{
    CheckIndex(index);
    return FSlots[SlotOfIndex(index)];
}

int TGraphObjectList::IndexOf(const TGraphObject *object) const
{
    const int slot = FSlotOf.Find(object);
    return slot < 0 ? -1 : IndexOfSlot(slot);
}

bool TGraphObjectList::Precedes(const TGraphObject *a, const TGraphObject *b) const
{
    // Slots keep list order, so comparing slots compares positions without counting.
    return FSlotOf.Find(a) < FSlotOf.Find(b);
}

void TGraphObjectList::Notify(TGraphObject *object, TGraphListAction action)
{
    if (FOnChange)
        FOnChange(this, object, action);
}

int TGraphObjectList::Add(TGraphObject *object)
{
    // An object already listed keeps its place and causes no notification.
    if (const int slot = FSlotOf.Find(object); slot >= 0)
        return IndexOfSlot(slot);
    Append(object);
    const int index = FCount - 1;
    Notify(object, laAdded);
    return index;
}

int TGraphObjectList::Remove(TGraphObject *object)
{
    const int slot = FSlotOf.Take(object);
    if (slot < 0)
        return -1;
    const int index = IndexOfSlot(slot);
    EraseSlot(slot);
    // While handlers run, FRemovingIndex holds the index the object had; otherwise it is -1.
    FRemovingIndex = index;
    Notify(object, laRemoved);
    FRemovingIndex = -1;
    return index;
}

void TGraphObjectList::Delete(int index)
{
    CheckIndex(index);
    Remove(FSlots[SlotOfIndex(index)]);
}

void TGraphObjectList::Move(int fromIndex, int toIndex)
{
    if (fromIndex == toIndex) {
        CheckIndex(fromIndex);
        Notify(Items(toIndex), laMoved);
        return;
    }
    CheckIndex(fromIndex);
    CheckIndex(toIndex);
    TGraphObject *object = FSlots[SlotOfIndex(fromIndex)];
    if (toIndex == FCount - 1) {
        // To the end (bring to front): no renumbering needed.
        FSlotOf.Take(object);
        // The slot is looked up before erasing, which may compact the list; the object is already
        // out of FSlotOf, so a compaction leaves it out and Append adds it last.
        EraseSlot(SlotOfIndex(fromIndex));
        Append(object);
    } else if (MoveIntoHole(object, fromIndex, toIndex)) {
        // An empty slot stood just where the object goes (as when an object
        // taken out is put back in its place): no renumbering either.
    } else {
        std::vector<TGraphObject *> items = Snapshot();
        items.erase(items.begin() + fromIndex);
        items.insert(items.begin() + toIndex, object);
        Rebuild(std::move(items));
    }
    Notify(object, laMoved);
}

bool TGraphObjectList::MoveIntoHole(TGraphObject *object, int fromIndex, int toIndex)
{
    if (Dense())
        return false;
    // The neighbours the object will have, as indices of the list as it is.
    const auto present = [fromIndex](int index) { return index < fromIndex ? index : index + 1; };
    // Example: moving from 2 to 4, the new neighbours are items 4 and 5 of the present list; with
    // them in slots 6 and 9, the object goes into slot 7. At index 0 there is no left neighbour,
    // so before is -1.
    const int before = toIndex > 0 ? SlotOfIndex(present(toIndex - 1)) : -1;
    const int after = SlotOfIndex(present(toIndex));
    if (after - before < 2)
        return false;
    // Every slot between two neighbours is empty.
    const int hole = before + 1;
    const int own = FSlotOf.Find(object);
    FSlots[own] = nullptr;
    FenwickAdd(own, -1);
    FSlots[hole] = object;
    FenwickAdd(hole, 1);
    FSlotOf.Set(object, hole);
    while (!FSlots.empty() && FSlots.back() == nullptr) {
        FSlots.pop_back();
        FTree.pop_back();
    }
    return true;
}

int TGraphObjectList::Replace(TGraphObject *oldObject, TGraphObject *newObject)
{
    // The new object takes the old slot with no notification and no change of count.
    const int slot = FSlotOf.Take(oldObject);
    if (slot < 0)
        return -1;
    FSlots[slot] = newObject;
    FSlotOf.Set(newObject, slot);
    return IndexOfSlot(slot);
}

void TGraphObjectList::Clear()
{
    // Deleting from the end notifies once per object; DropAll then resets the tree to its single
    // unused root entry.
    while (FCount > 0)
        Delete(FCount - 1);
    DropAll();
}

void TGraphObjectList::DropAll()
{
    FSlots.clear();
    FTree.assign(1, 0);
    FSlotOf.Clear();
    FCount = 0;
}

void TGraphObjectList::Reserve(int capacity)
{
    if (capacity <= 0)
        return;
    FSlots.reserve(capacity);
    FTree.reserve(capacity + 1);
    FSlotOf.Reserve(capacity);
}

std::vector<TGraphObject *> TGraphObjectList::Snapshot() const
{
    std::vector<TGraphObject *> items;
    items.reserve(FCount);
    ForEach([&](TGraphObject *object) { items.push_back(object); });
    return items;
}

void TGraphObjectList::Append(TGraphObject *object)
{
    if (FTree.empty())
        FTree.push_back(0);
    const int slot = int(FSlots.size());
    FSlots.push_back(object);
    FSlotOf.Set(object, slot);
    // The new Fenwick node covers the slots (p - lowbit(p), p]; all but the
    // new one are already counted in the prefix sums.
    const int p = slot + 1;
    // Example: slot 5 gives p 6, covering slots 4 and 5, so the node is 1 plus whether slot 4 is
    // occupied.
    FTree.push_back(1 + FenwickPrefix(p - 1) - FenwickPrefix(p - LowBit(p)));
    ++FCount;
}

void TGraphObjectList::EraseSlot(int slot)
{
    FSlots[slot] = nullptr;
    FenwickAdd(slot, -1);
    --FCount;
    // Trailing empty slots are dropped; a Fenwick node covers only slots at
    // or before its own, so the remaining prefix sums stay right.
    while (!FSlots.empty() && FSlots.back() == nullptr) {
        FSlots.pop_back();
        FTree.pop_back();
    }
    const int holes = int(FSlots.size()) - FCount;
    // Compaction waits until holes exceed both 64 and the item count: 65 holes among 50 items
    // rebuild, 70 among 100 do not.
    if (holes > 64 && holes > FCount)
        Rebuild(Snapshot());
}

int TGraphObjectList::SlotOfIndex(int index) const
{
    if (Dense())
        return index;
    // Smallest slot whose prefix count reaches index + 1.
    int slot = 0;
    int remaining = index + 1;
    int step = 1;
    // Example with slots A, hole, B, C and index 1: step starts at 4; FTree[4] counts 3, not less
    // than 2; FTree[2] counts 1, so slot becomes 2 with 1 left; FTree[3] counts 1, not less, so
    // the result is slot 2, holding B.
    while (step * 2 < int(FTree.size()))
        step *= 2;
    for (; step > 0; step /= 2) {
        const int next = slot + step;
        if (next < int(FTree.size()) && FTree[next] < remaining) {
            slot = next;
            remaining -= FTree[next];
        }
    }
    return slot;
}

int TGraphObjectList::IndexOfSlot(int slot) const
{
    // The prefix over positions 1 to slot counts the occupied slots 0 to slot - 1, which is the
    // index.
    return Dense() ? slot : FenwickPrefix(slot);
}

void TGraphObjectList::FenwickAdd(int slot, int delta)
{
    for (int p = slot + 1; p < int(FTree.size()); p += LowBit(p))
        FTree[p] += delta;
}

int TGraphObjectList::FenwickPrefix(int slotCount) const
{
    int sum = 0;
    for (int p = slotCount; p > 0; p -= LowBit(p))
        sum += FTree[p];
    return sum;
}

void TGraphObjectList::Rebuild(std::vector<TGraphObject *> items)
{
    FSlots = std::move(items);
    FCount = int(FSlots.size());
    FTree.assign(FSlots.size() + 1, 0);
    FSlotOf.Clear();
    FSlotOf.Reserve(FCount);
    for (int slot = 0; slot < FCount; ++slot) {
        FSlotOf.Set(FSlots[slot], slot);
        const int p = slot + 1;
        FTree[p] += 1;
        // Each node, complete by the time it is reached, adds its count into its parent p +
        // lowbit(p), so the tree is built in one pass with no holes.
        const int parent = p + LowBit(p);
        if (parent < int(FTree.size()))
            FTree[parent] += FTree[p];
    }
}
