// Faults the monkey test found, each reduced to the shortest play that shows it.

#include "GamePlayFixture.h"

namespace monkey_regression_test {

class MonkeyRegressionTest : public GamePlayFixture {};

// A garage looks at its exit two frames after the level is built. A play
// that ends before then deactivates the garage, and the garage must not let
// a vehicle out afterwards: nothing would ever send that vehicle back to its
// pool, and the next play would find it standing at the door.
TEST_F(MonkeyRegressionTest, APlayEndedBeforeTheGarageLooksReleasesNoVehicle) {
    const nlohmann::json garage = {{"garagePosition", {{"x", 9.5}, {"y", -3.5}, {"z", 0}}},
                                   {"direction", 2},
                                   {"cars", {Car({1, 0, 9.5f, -3.5f, 2}), Car({1, 0, 9.5f, -3.5f, 2})}}};
    WriteLayout(1, 4, 0);
    WriteLevel(1, {{.x = -5, .y = -5}}, {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1}, nlohmann::json::array({garage}));
    for (int framesBeforeTheEnd : {0, 1, 3}) {
        SCOPED_TRACE(framesBeforeTheEnd);
        StartGame(1);
        Step(framesBeforeTheEnd);
        gc().CancelGame();
        Run(1.0);
        EXPECT_TRUE(Vehicles().empty()) << Vehicles().size() << " vehicles still out";
    }
}

}  // namespace monkey_regression_test
