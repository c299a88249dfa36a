#include <fstream>
#include <functional>
#include <string>

#include "GamePlayFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace bad_input_test {
namespace {

class BadInputTest : public GamePlayFixture {};

// Taps that land on a free vehicle but must not move it. The first case is
// the plain tap, so the others are known to reach the vehicle at all.
TEST_F(BadInputTest, TapsDuringSortOrShuffleOrOverTheUiMoveNothing) {
    struct Case {
        const char* name;
        std::function<void()> before;
        bool moves;
    };
    const Case cases[] = {
        {"a plain tap", [] {}, true},
        {"while the sort runs", [this] { gc().SortPassenger(); }, false},
        {"while the shuffle runs", [this] { gc().ShuffleBus(); }, false},
        {"over a screen that takes the pointer",
         [] {
             engine::GameObject* canvas = engine::GameObject::Create("Cover");
             canvas->AddComponent<engine::Canvas>()->SetSortingOrder(500);
             engine::GameObject* cover = engine::GameObject::Create("Image", canvas);
             cover->AddComponent<engine::Image>();
             cover->GetComponent<engine::RectTransform>()->StretchToParent();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteLayout(1, 4, 0);
        WriteLevel(1, {{.y = -10}, {.color = 1, .x = 5, .y = -10}}, {0, 0, 0, 0, 1, 1, 1, 1});
        StartGame(1);
        Run(1.0);
        BusMovement* bus = VehicleAt(0, -8);
        ASSERT_NE(bus, nullptr);
        c.before();
        Step();
        TapWorld(0, -8);
        EXPECT_EQ(bus->isMove, c.moves);
        EXPECT_EQ(play().countParkingBusy, c.moves ? 1 : 0);
    }
}

// A level whose file or layout cannot be read (the overlay's copy wins over
// the shipped one) still gives a running play, with whatever was built,
// that the player can replay. Each case has its own level, since layouts
// are cached by file.
TEST_F(BadInputTest, BrokenLevelFileOrLayoutLeavesAPlayThatCanBeReplayed) {
    struct Case {
        const char* name;
        int level;
        const char* brokenFolder;
        const char* reported;
    };
    const Case cases[] = {
        {"broken layout", 1, "Levels", "Level object Levels/Level1 does not map"},
        {"broken level file", 2, "Jsons", "Failed to parse JSON data."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteLayout(c.level, 4, 0);
        WriteLevel(c.level, {{.y = -10}}, {0, 0, 0, 0});
        std::ofstream(overlay / c.brokenFolder / ("Level" + std::to_string(c.level) + ".json"))
            << R"({"LevelData": {"CarInfo": [)";
        logs.clear();
        StartGame(c.level);
        Run(1.0);
        ASSERT_NE(GameController::Instance, nullptr);
        EXPECT_TRUE(play().isPlay) << "the play runs with what was built";
        bool reported = false;
        for (const std::string& line : logs) reported |= line.find(c.reported) != std::string::npos;
        EXPECT_TRUE(reported) << "no line says \"" << c.reported << "\"";
        gc().ReplayGame();
        Run(1.0);
        EXPECT_TRUE(play().isPlay) << "a replay starts a fresh play";
        EXPECT_EQ(play().level, c.level);
    }
}

}  // namespace
}  // namespace bad_input_test
