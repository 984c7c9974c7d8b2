/*
 * Exercises memory blocks that are reached through an opaque handle and can be resized. The handle
 * stays the same across a resize, but the tests fetch the data pointer again after each one. Bytes
 * up to the smaller of the two sizes are kept and added bytes read as zero. Resizing returns 1 on
 * success and 0 on refusal.
 */
#include "platform/global_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Checks the half-open range from `from` up to but not including `to`, fetching the data pointer
// anew on each call.
bool AllZero(const void* block, size_t from, size_t to) {
    const auto* bytes = static_cast<const unsigned char*>(GlobalBlockData(block));
    return std::all_of(bytes + from, bytes + to, [](unsigned char b) { return b == 0; });
}

TEST(GlobalBlockTest, ANewBlockIsZeroed) {
    platform::UniqueGlobalBlock block(GlobalBlockAlloc(6400));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalBlockSize(block.get()), 6400u);
    EXPECT_TRUE(AllZero(block.get(), 0, 6400));
}

// A block reused for a larger page must not show the bytes of an earlier,
// larger allocation in its new tail.
TEST(GlobalBlockTest, GrowingKeepsTheBytesAndZeroesTheGrowth) {
    platform::UniqueGlobalBlock block(GlobalBlockAlloc(8));
    // A non-zero fill makes stale bytes visible: after shrinking to 4 and growing to 100000, bytes
    // 4 to 7 must read 0 although they once held 0xAB.
    std::memset(GlobalBlockData(block.get()), 0xAB, 8);
    struct Step {
        const char* name;
        size_t size;
        size_t keptFromBefore;
    };
    const std::vector<Step> steps = {
        {"shrink", 4, 4},
        {"grow past the old size", 100000, 4},
        {"shrink again", 16, 16},
    };
    const void* handle = block.get();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_EQ(GlobalBlockResize(block.get(), step.size), 1);
        EXPECT_EQ(block.get(), handle) << "the handle stays the same";
        ASSERT_EQ(GlobalBlockSize(block.get()), step.size);
        const auto* bytes = static_cast<const unsigned char*>(GlobalBlockData(block.get()));
        EXPECT_TRUE(std::all_of(bytes, bytes + std::min<size_t>(4, step.size),
                                [](unsigned char b) { return b == 0xAB; }));
        EXPECT_TRUE(AllZero(block.get(), std::min<size_t>(4, step.size), step.size));
        std::memset(GlobalBlockData(block.get()), 0xAB, std::min<size_t>(4, step.size));
    }
}

TEST(GlobalBlockTest, AnEmptyBlockIsAHandleWithoutData) {
    platform::UniqueGlobalBlock block(GlobalBlockAlloc(0));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalBlockSize(block.get()), 0u);
    EXPECT_EQ(GlobalBlockData(block.get()), nullptr);
    ASSERT_EQ(GlobalBlockResize(block.get(), 3), 1);
    EXPECT_TRUE(AllZero(block.get(), 0, 3));
    ASSERT_EQ(GlobalBlockResize(block.get(), 0), 1);
    EXPECT_EQ(GlobalBlockData(block.get()), nullptr);
}

TEST(GlobalBlockTest, ANullHandleIsRefusedOrIgnored) {
    EXPECT_EQ(GlobalBlockSize(nullptr), 0u);
    EXPECT_EQ(GlobalBlockData(nullptr), nullptr);
    EXPECT_EQ(GlobalBlockResize(nullptr, 10), 0);
    // Nothing is returned to compare, so this passes if the call comes back.
    GlobalBlockFree(nullptr);
}

TEST(GlobalBlockTest, AFailedResizeLeavesTheBlockAsItWas) {
    platform::UniqueGlobalBlock block(GlobalBlockAlloc(10));
    static_cast<unsigned char*>(GlobalBlockData(block.get()))[9] = 7;
    // The cast gives the largest size_t, a request that cannot be met. The marker in the last
    // byte, index 9, then shows that neither size nor content changed.
    EXPECT_EQ(GlobalBlockResize(block.get(), static_cast<size_t>(-1)), 0);
    EXPECT_EQ(GlobalBlockAlloc(static_cast<size_t>(-1)), nullptr);
    ASSERT_EQ(GlobalBlockSize(block.get()), 10u);
    EXPECT_EQ(static_cast<unsigned char*>(GlobalBlockData(block.get()))[9], 7);
}

}  // namespace
