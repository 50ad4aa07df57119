#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The slot each object of a list stands in, keyed by the object's address:
// one flat table probed linearly, so that filling it for a diagram of
// 100,000 objects makes no allocation per object and emptying it frees one
// block. Keys are never null.
class TPointerSlotMap {
public:
    int Size() const { return FSize; }
    // The slot stored for key, or -1.
    int Find(const void *key) const;
    bool Contains(const void *key) const { return Find(key) >= 0; }
    // Stores or replaces the slot for key.
    void Set(const void *key, int slot);
    // Forgets key and returns the slot it had, or -1 when it was not there.
    int Take(const void *key);
    // Forgets every key and gives the table's memory back.
    void Clear();
    // Room for count keys without growing.
    void Reserve(int count);

private:
    struct TEntry {
        const void *key = nullptr;
        int slot = 0;
    };

    size_t Home(const void *key) const;
    size_t Next(size_t position) const { return (position + 1) & (FEntries.size() - 1); }
    // The position holding key, or of the empty entry where it would go.
    size_t Probe(const void *key) const;
    void Rehash(size_t capacity);

    std::vector<TEntry> FEntries; // a power of two long, at most half full
    int FSize = 0;
};
