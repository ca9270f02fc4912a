#include <gtest/gtest.h>

#include <cstdint>

#include "engine/physics/BodyTable.h"

namespace {

using engine::BodyTable;

// Bodies are only looked up by address, never read: addresses spaced as the simulation's allocator lays
// its bodies out stand in for them.
const b2Body* At(uintptr_t k) {
    return reinterpret_cast<const b2Body*>(0x10000 + k * 160);
}

TEST(BodyTableTest, FindsWhatWasAddedAndNothingElse) {
    BodyTable table;
    EXPECT_EQ(table.Find(At(0)), -1);  // never reset: empty
    for (size_t n : {size_t{0}, size_t{1}, size_t{7}, size_t{2000}}) {
        SCOPED_TRACE(n);
        table.Reset(n);
        for (size_t k = 0; k < n; ++k)
            table.Add(At(k), static_cast<int>(k));
        for (size_t k = 0; k < n; ++k)
            EXPECT_EQ(table.Find(At(k)), static_cast<int>(k));
        EXPECT_FALSE(table.Contains(At(n)));
        EXPECT_FALSE(table.Contains(At(n + 12345)));
    }
    // A reset forgets the earlier bodies.
    table.Reset(4);
    EXPECT_FALSE(table.Contains(At(3)));
}

}  // namespace
