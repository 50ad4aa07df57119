#include "PointerSlotMap.h"

#include <algorithm>
#include <bit>

size_t TPointerSlotMap::Home(const void *key) const
{
    // Fibonacci hashing: objects lie at least 16 bytes apart, and the
    // multiplication spreads their addresses over the high bits.
    const uint64_t hash = (uint64_t(uintptr_t(key)) >> 4) * 0x9E3779B97F4A7C15ull;
    return size_t(hash >> (64 - std::countr_zero(FEntries.size())));
}

size_t TPointerSlotMap::Probe(const void *key) const
{
    size_t position = Home(key);
    while (FEntries[position].key && FEntries[position].key != key)
        position = Next(position);
    return position;
}

int TPointerSlotMap::Find(const void *key) const
{
    if (FEntries.empty())
        return -1;
    const TEntry &entry = FEntries[Probe(key)];
    return entry.key ? entry.slot : -1;
}

void TPointerSlotMap::Set(const void *key, int slot)
{
    if (size_t(FSize + 1) * 2 > FEntries.size())
        Rehash(std::max<size_t>(16, FEntries.size() * 2));
    TEntry &entry = FEntries[Probe(key)];
    if (!entry.key) {
        entry.key = key;
        ++FSize;
    }
    entry.slot = slot;
}

int TPointerSlotMap::Take(const void *key)
{
    if (FEntries.empty())
        return -1;
    size_t hole = Probe(key);
    if (!FEntries[hole].key)
        return -1;
    const int slot = FEntries[hole].slot;
    // Backward shift: later entries of the run whose home does not lie
    // between the hole and themselves move into it, so no marker of a
    // removed key is ever left to slow later searches.
    for (size_t position = Next(hole); FEntries[position].key; position = Next(position)) {
        const size_t home = Home(FEntries[position].key);
        const bool homeInGap = hole <= position ? (hole < home && home <= position)
                                                : (hole < home || home <= position);
        if (!homeInGap) {
            FEntries[hole] = FEntries[position];
            hole = position;
        }
    }
    FEntries[hole] = TEntry();
    --FSize;
    return slot;
}

void TPointerSlotMap::Clear()
{
    std::vector<TEntry>().swap(FEntries);
    FSize = 0;
}

void TPointerSlotMap::Reserve(int count)
{
    const size_t capacity = std::bit_ceil(size_t(std::max(count, 8)) * 2);
    if (capacity > FEntries.size())
        Rehash(capacity);
}

void TPointerSlotMap::Rehash(size_t capacity)
{
    std::vector<TEntry> old(capacity);
    old.swap(FEntries);
    for (const TEntry &entry : old)
        if (entry.key)
            FEntries[Probe(entry.key)] = entry;
}
