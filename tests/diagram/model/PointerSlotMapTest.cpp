// The flat table of object slots, checked against a standard map through
// long runs of additions and removals, where removing from the middle of a
// run of colliding keys must leave every other key findable.

#include "PointerSlotMap.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

namespace {

// Addresses as objects have them: 16-byte aligned, from one block, so that
// neighbouring objects crowd into neighbouring positions of the table.
const void *Address(int i)
{
    return reinterpret_cast<const void *>(uintptr_t(0x10000) + uintptr_t(i) * 16);
}

void ExpectSame(const TPointerSlotMap &map, const std::unordered_map<const void *, int> &expected,
                int keys)
{
    ASSERT_EQ(map.Size(), int(expected.size()));
    for (int i = 0; i < keys; ++i) {
        const auto it = expected.find(Address(i));
        EXPECT_EQ(map.Find(Address(i)), it == expected.end() ? -1 : it->second) << i;
    }
}

TEST(PointerSlotMapTest, AgreesWithAStandardMapThroughRandomChanges)
{
    for (const int keys : {5, 40, 3000}) {
        TPointerSlotMap map;
        std::unordered_map<const void *, int> expected;
        std::mt19937 random{uint32_t(keys)};
        for (int step = 0; step < keys * 20; ++step) {
            const void *key = Address(int(random() % uint32_t(keys)));
            if (random() % 3 == 0) {
                const auto it = expected.find(key);
                EXPECT_EQ(map.Take(key), it == expected.end() ? -1 : it->second);
                if (it != expected.end())
                    expected.erase(it);
            } else {
                map.Set(key, step);
                expected[key] = step;
            }
            if (step % 97 == 0)
                ExpectSame(map, expected, keys);
        }
        ExpectSame(map, expected, keys);
    }
}

TEST(PointerSlotMapTest, EmptyClearedAndReservedTablesAnswerAbsentKeys)
{
    TPointerSlotMap map;
    EXPECT_EQ(map.Find(Address(1)), -1);
    EXPECT_EQ(map.Take(Address(1)), -1);
    map.Reserve(1000);
    EXPECT_FALSE(map.Contains(Address(1)));
    for (int i = 0; i < 1000; ++i)
        map.Set(Address(i), i);
    EXPECT_EQ(map.Find(Address(999)), 999);
    map.Clear();
    EXPECT_EQ(map.Size(), 0);
    EXPECT_EQ(map.Find(Address(999)), -1);
    map.Set(Address(7), 3);
    EXPECT_EQ(map.Find(Address(7)), 3);
}

} // namespace
