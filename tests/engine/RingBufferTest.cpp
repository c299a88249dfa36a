/*
 * Checks that a fixed-capacity ring keeps the newest items and indexes them from oldest to newest,
 * both after wrapping and after being cleared. Items copies a ring out through its index operator
 * so that whole contents can be compared.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/RingBuffer.h"

namespace ring_buffer_test {
namespace {

std::vector<std::string> Items(const engine::RingBuffer<std::string>& ring) {
    std::vector<std::string> items;
    for (std::size_t i = 0; i < ring.size(); ++i) items.push_back(ring[i]);
    return items;
}

TEST(RingBuffer, KeepsTheLastItemsOldestFirstThroughSeveralWraps) {
    struct Case {
        int pushes;
        std::vector<std::string> held;
    };
    const Case cases[] = {
        {0, {}},
        {2, {"0", "1"}},
        {3, {"0", "1", "2"}},
        {4, {"1", "2", "3"}},
        {8, {"5", "6", "7"}},  // more than twice round
    };
    for (const Case& c : cases) {
        engine::RingBuffer<std::string> ring(3);
        for (int i = 0; i < c.pushes; ++i) ring.push_back(std::to_string(i));
        EXPECT_EQ(Items(ring), c.held) << c.pushes << " pushes";
        if (!c.held.empty()) {
            EXPECT_EQ(ring.back(), c.held.back());
        }
    }
}

TEST(RingBuffer, ClearedAfterAWrapStartsAgainFromItsFirstItem) {
    engine::RingBuffer<std::string> ring(3);
    // Five pushes leave "2", "3" and "4" in a wrapped ring. After clear, index 0 and front must
    // both give the next item pushed, whatever position the wrap had reached.
    for (int i = 0; i < 5; ++i) ring.push_back(std::to_string(i));
    ring.clear();
    EXPECT_TRUE(ring.empty());
    ring.push_back("a");
    ring.push_back("b");
    EXPECT_EQ(Items(ring), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ring.front(), "a");
}

}  // namespace
}  // namespace ring_buffer_test
