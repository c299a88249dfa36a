#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Random.h"
#include "game/HelperScript.h"
#include "game/RandomSeeds.h"

namespace random_seeds_test {
namespace {

using GameDevelopmentKit::Scripts::HelperScript;

// What a play draws from each source: engine ranges (sorts, emojis) and a
// shuffle of the colour list (the colour mapping).
struct Draws {
    std::vector<int> engine;
    std::array<int, 10> colours{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    bool operator==(const Draws&) const = default;
};

Draws DrawSome() {
    Draws d;
    for (int i = 0; i < 8; ++i) d.engine.push_back(engine::Random::Range(0, 1000));
    HelperScript::Shuffle(d.colours);
    return d;
}

TEST(RandomSeeds, OneSeedReplaysEverySourceWhateverRanBefore) {
    RandomSeeds::SeedAll(7);
    const Draws first = DrawSome();

    // What an earlier test or play in the same process leaves behind.
    engine::Random::Seed(123);
    HelperScript::Seed(456);
    DrawSome();
    DrawSome();

    RandomSeeds::SeedAll(7);
    EXPECT_EQ(DrawSome(), first);
}

TEST(RandomSeeds, DifferentSeedsGiveDifferentPlays) {
    RandomSeeds::SeedAll(7);
    const Draws seven = DrawSome();
    RandomSeeds::SeedAll(8);
    const Draws eight = DrawSome();
    EXPECT_NE(seven.engine, eight.engine);
    EXPECT_NE(seven.colours, eight.colours);
}

}  // namespace
}  // namespace random_seeds_test
