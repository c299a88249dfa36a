/*
 * Checks that each booster button shows either its stored count or a plus badge, never both. The
 * first test stores the counts before the HUD appears and so covers the initial fill; the second
 * changes a count while the HUD is up and again while it is hidden, covering live updates and the
 * refresh on showing.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "ui/screens/HudTestScene.h"

namespace booster_panel_test {
namespace {

class BoosterPanelTest : public HudTestScene {};

TEST_F(BoosterPanelTest, ShowsTheCountOrThePlusBadgeForEachBooster) {
    struct Case {
        const char* button;
        ResourceType type;
        int stored;
    };
    const Case cases[] = {
        {"OnClickSortBooster", ResourceType::SortBooster, 0},
        {"OnClickShuffleBooster", ResourceType::ShuffleBooster, 2},
        {"OnClickVipParking", ResourceType::VipBooster, 0},
    };
    for (const Case& c : cases) SystemData::SetTotalResource(c.type, c.stored);
    GameCanvas* hud = ShowHud();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const std::string path = std::string("Boosters/") + c.button;
        EXPECT_EQ(Active(hud, path + "/CountBadge"), c.stored != 0);
        EXPECT_EQ(Active(hud, path + "/Plus"), c.stored == 0);
        // At zero the count badge is hidden, so its text does not matter.
        if (c.stored != 0) {
            EXPECT_EQ(Label(hud, path + "/CountBadge/Count"), std::to_string(c.stored));
        }
    }
}

TEST_F(BoosterPanelTest, FollowsChangesWhileShownAndCatchesUpOnTheNextShowing) {
    GameCanvas* hud = ShowHud();
    const std::string sort = "Boosters/OnClickSortBooster";
    SystemData::SetCountSortBooster(3);
    EXPECT_EQ(Label(hud, sort + "/CountBadge/Count"), "3");
    EXPECT_FALSE(Active(hud, sort + "/Plus"));

    hud->Close();
    Run(0.3);
    // Goes from 3 to 0 while hidden, so the next showing has to swap the badge for the plus.
    SystemData::SetCountSortBooster(0);
    hud->Show();
    EXPECT_TRUE(Active(hud, sort + "/Plus"));
    EXPECT_FALSE(Active(hud, sort + "/CountBadge"));
}

}  // namespace
}  // namespace booster_panel_test
