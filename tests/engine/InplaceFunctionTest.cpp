/*
 * Checks ownership and emptiness of a callable wrapper given 64 as its storage size. The first
 * test counts the owners of a captured shared_ptr, so a stray copy or a leak during a move, a
 * clear or destruction shows up as a wrong count. The second builds wrappers from several kinds of
 * nothing and calls them.
 */
#include "engine/InplaceFunction.h"

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

namespace inplace_function_test {
namespace {

using Work = engine::InplaceFunction<int(int), 64>;

// What a callable holds lives exactly as long as the callable, through every
// move, whether it sits inline or (too large) on the heap.
TEST(InplaceFunction, OwnsWhatItsCallableCapturesThroughMovesInlineAndOnTheHeap) {
    struct Case {
        const char* name;
        bool large;
    };
    for (const Case c : {Case{"inline", false}, Case{"heap", true}}) {
        SCOPED_TRACE(c.name);
        auto held = std::make_shared<int>(5);
        {
            Work first;
            if (c.large) {
                // 128 bytes of padding cannot fit the 64 given to Work. They are zeroed, so
                // padding[0] adds nothing and both variants return 5 + 2 = 7.
                std::array<char, 128> padding{};
                first = Work([held, padding](int x) { return *held + x + padding[0]; });
            } else {
                first = Work([held](int x) { return *held + x; });
            }
            EXPECT_EQ(held.use_count(), 2);
            Work second(std::move(first));
            EXPECT_FALSE(first);
            Work third;
            third = std::move(second);
            EXPECT_FALSE(second);
            EXPECT_EQ(third(2), 7);
            EXPECT_EQ(held.use_count(), 2) << "moved, never copied";
            third = nullptr;
            EXPECT_EQ(held.use_count(), 1) << "cleared: the capture is released";
            third = Work([held](int x) { return *held * x; });
            EXPECT_EQ(third(3), 15);
        }
        EXPECT_EQ(held.use_count(), 1) << "destroyed: the capture is released once";
    }
}

TEST(InplaceFunction, AnEmptyStdFunctionOrNullPointerMakesAnEmptyOneThatThrowsWhenCalled) {
    int (*none)(int) = nullptr;
    Work empties[] = {Work(), Work(nullptr), Work(std::function<int(int)>()), Work(none)};
    for (Work& empty : empties) {
        // A stored empty std::function would throw the same exception when called, so only this
        // check proves that it was recognised as empty.
        EXPECT_FALSE(empty);
        EXPECT_THROW(empty(1), std::bad_function_call);
    }
    Work wrapped(std::function<int(int)>([](int x) { return x * 2; }));
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped(4), 8);
}

}  // namespace
}  // namespace inplace_function_test
