// The soak's advert checks watching the real game: the shipped scripts that
// show adverts (interstitials on replays, rewarded continues and boosters,
// the test advert, a network with no fill) must pass every rule, so a soak
// that fails says something about the kit, not about the checks.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/HeadlessRunner.h"
#include "tools/AdsInvariantChecker.h"

namespace ads_invariant_game_test {
namespace {

namespace fs = std::filesystem;

TEST(AdsInvariantsInTheGame, TheShippedAdvertScriptsKeepEveryRule) {
    const fs::path scripts = fs::path(CURBSIDE_ASSETS_DIR) / "Scripts";
    struct Script {
        const char* name;
        bool outOfSpaceLevel;  // played on the level that runs out of space
        bool shows = true;     // asks the controller for an advert
    };
    for (const Script script : {Script{"ReplayInterstitial.json", false}, Script{"ContinueAdvertWatched.json", true},
                                Script{"ContinueAdvertClosedEarly.json", true}, Script{"BoosterForAdvert.json", false},
                                Script{"NoFillRewarded.json", false, false}, Script{"TestAdvertLevel5.json", false}}) {
        SCOPED_TRACE(script.name);
        apptest::ScratchDir dir;
        HeadlessRunner::Options options;
        options.script = scripts / script.name;
        options.dataDir = dir / "data";
        if (script.outOfSpaceLevel) options.assetOverlays = {scripts / "OutOfSpaceLevel"};
        AdsInvariantChecker checker;
        ASSERT_EQ(HeadlessRunner::Run(options), 0);
        checker.Finish(options.dataDir);
        std::string said;
        for (const auto& violation : checker.Violations()) said += violation.Text() + "\n";
        EXPECT_TRUE(checker.Passed()) << said;
        std::int64_t shows = 0;
        for (const auto& result : checker.Results())
            if (result.invariant == "one_outcome_per_show") shows = result.checks;
        EXPECT_EQ(shows > 0, script.shows) << shows << " shows";
    }
}

}  // namespace
}  // namespace ads_invariant_game_test
