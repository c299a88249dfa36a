#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/audio/VoiceRules.h"

namespace voice_rules_test {
namespace {

TEST(VoiceRules, ClipFamiliesJoinAClipAndItsNumberedVariants) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"seat", "seat"},           {"seat_2", "seat"}, {"seat_12", "seat"}, {"engine_start", "engine_start"},
        {"engine_start_3", "engine_start"}, {"seat_", "seat_"}, {"_2", ""},
    };
    for (const auto& [name, family] : cases) EXPECT_EQ(VoiceRules::FamilyOf(name), family) << name;
}

TEST(VoiceRules, StartsCloseTogetherMergeAndACrowdedFamilyGivesWayOldestFirst) {
    VoiceRules rules({1.0f, 3, 0.04, 0.01, false});
    // Two seats in one frame and one a frame later: one voice.
    EXPECT_EQ(rules.Admit("seat", 1.000, 0.18, 1).mergedInto, 0u);
    EXPECT_EQ(rules.Admit("seat_2", 1.000, 0.18, 2).mergedInto, 1u);
    EXPECT_EQ(rules.Admit("seat_3", 1.017, 0.18, 3).mergedInto, 1u);
    // Another family is not affected.
    EXPECT_EQ(rules.Admit("horn", 1.017, 0.7, 4).mergedInto, 0u);
    // Apart by more than the window: new voices, up to three of the family.
    EXPECT_EQ(rules.Admit("seat", 1.06, 0.18, 5).mergedInto, 0u);
    VoiceRules::Verdict third = rules.Admit("seat_2", 1.11, 0.18, 6);
    EXPECT_EQ(third.mergedInto, 0u);
    EXPECT_EQ(third.giveWay, 0u);
    VoiceRules::Verdict fourth = rules.Admit("seat_3", 1.16, 0.18, 7);
    EXPECT_EQ(fourth.mergedInto, 0u);
    EXPECT_EQ(fourth.giveWay, 1u) << "the oldest seat fades out for the fourth";
    // Voices past their length are forgotten: a late start needs no room.
    VoiceRules::Verdict later = rules.Admit("seat", 5.0, 0.18, 8);
    EXPECT_EQ(later.giveWay, 0u);
    EXPECT_EQ(later.mergedInto, 0u);
    // A stopped voice no longer takes merges.
    rules.Forget(8);
    EXPECT_EQ(rules.Admit("seat", 5.01, 0.18, 9).mergedInto, 0u);
}

TEST(VoiceRules, WithoutLimitsEveryStartSounds) {
    VoiceRules rules(MixRules{});
    for (VoiceRules::Id id = 1; id <= 10; ++id) {
        VoiceRules::Verdict v = rules.Admit("horn", 0.0, 0.7, id);
        EXPECT_EQ(v.mergedInto, 0u);
        EXPECT_EQ(v.giveWay, 0u);
    }
}

}  // namespace
}  // namespace voice_rules_test
