/*
 * Drives the home screen: the play button with its fade, and the two level buttons. Pressing play
 * starts a fade, and only when it ends is PlayGame posted, the home screen hidden and the HUD
 * shown. The fixture itself listens for the event and counts the posts.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/EventDispatcher.h"
#include "ui/screens/HomeCanvas.h"
#include "ui/screens/HudTestScene.h"

namespace home_canvas_test {
namespace {

using GameDevelopmentKit::Scripts::EventDispatcher;
using GameDevelopmentKit::Scripts::EventID;
using GameDevelopmentKit::Scripts::EventParam;

class HomeCanvasTest : public HudTestScene {
public:
    HomeCanvas* ShowHome() {
        HomeCanvas* home = HomeCanvas::Instance();
        if (!home) return nullptr;
        home->Show();
        Run(0.3);
        return home;
    }
    void Press(HomeCanvas* home, const std::string& path) {
        // Neither lookup is checked, so `path` must name an existing child that has a Button.
        home->gameObject().FindChild(path)->GetComponent<engine::Button>()->Press();
    }
    void OnPlayGame(const EventParam&) { ++playGamePosts; }
    int playGamePosts = 0;
};

TEST_F(HomeCanvasTest, PlayPostsPlayGameOnlyAfterTheFadeOutThenShowsTheHud) {
    HomeCanvas* home = ShowHome();
    ASSERT_NE(home, nullptr);
    EventDispatcher::Instance()->RegisterListener(EventID::PlayGame,
                                                  GameDevelopmentKit::Scripts::EventCallback(this, &HomeCanvasTest::OnPlayGame));
    Press(home, "ClickPlay");
    // Two waits bracket the fade: no post after 0.1 s, exactly one after 0.3 s.
    Run(0.1);
    EXPECT_EQ(playGamePosts, 0);
    Run(0.2);
    EXPECT_EQ(playGamePosts, 1);
    EXPECT_FALSE(home->gameObject().activeSelf());
    ASSERT_NE(GameCanvas::Instance(), nullptr);
    EXPECT_TRUE(GameCanvas::Instance()->gameObject().activeSelf());
    // The dispatcher is shared and the callback points at this fixture, so it is removed before
    // the test ends, using the same object and method as at registration.
    EventDispatcher::Instance()->RemoveListener(EventID::PlayGame,
                                                GameDevelopmentKit::Scripts::EventCallback(this, &HomeCanvasTest::OnPlayGame));
}

TEST_F(HomeCanvasTest, LevelButtonsStoreAndShowTheLevelWithoutBounds) {
    HomeCanvas* home = ShowHome();
    // A fresh store shows level 1. One step down gives 0, with no floor at 1, and two steps up
    // give 2; the store and the label are compared after each move.
    EXPECT_EQ(home->textLevel->text(), "1");
    Press(home, "LevelCard/GiamLevel");
    EXPECT_EQ(SystemData::Level(), 0);
    EXPECT_EQ(home->textLevel->text(), "0");
    Press(home, "LevelCard/TangLevel");
    Press(home, "LevelCard/TangLevel");
    EXPECT_EQ(SystemData::Level(), 2);
    EXPECT_EQ(home->textLevel->text(), "2");
}

}  // namespace
}  // namespace home_canvas_test
