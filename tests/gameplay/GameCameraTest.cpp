// The play camera's framing: the lot and the whole queue show between the
// HUD's bars on every phone shape.

#include <algorithm>

#include <gtest/gtest.h>

#include "gameplay/GameCamera.h"

namespace game_camera_test {
namespace {

TEST(GameCamera, TheLotAndTheWholeQueueShowBetweenTheBarsOnEveryShape) {
    struct Shape {
        const char* name;
        float aspect;
    };
    // The booster bar in its place, raised over a banner (a 50-unit one and
    // a 90-unit adaptive one at 420 dpi on a 1080-pixel-wide screen, within
    // the reserve), and raised past the reserve.
    for (float raise : {0.0f, 50.0f * 2.625f, 90.0f * 2.625f, GameCamera::kBannerReserve + 60.0f}) {
        for (Shape s : {Shape{"9:21", 9.0f / 21.0f}, Shape{"9:20", 9.0f / 20.0f}, Shape{"9:16", 9.0f / 16.0f},
                        Shape{"2:3", 2.0f / 3.0f}, Shape{"3:4", 3.0f / 4.0f}}) {
            SCOPED_TRACE(::testing::Message() << s.name << ", bar raised by " << raise);
            const glm::vec2 bars = GameCamera::BarShares(s.aspect, std::max(raise, GameCamera::kBannerReserve));
            const glm::vec2 bottom = GameCamera::ViewportPoint(GameCamera::kFrameBottom, s.aspect, raise);
            const glm::vec2 top = GameCamera::ViewportPoint(GameCamera::kFrameTop, s.aspect, raise);
            EXPECT_GE(bottom.y, bars.y - 1e-3f) << "the lot's bottom kerb is under the booster bar";
            EXPECT_LE(top.y, 1.0f - bars.x + 1e-3f) << "the queue's far end is under the top bar";
            // The lot's painted sides stay on the screen.
            for (float x : {-9.0f, 9.0f}) {
                const glm::vec2 side = GameCamera::ViewportPoint({x, 0.0f, -13.5f}, s.aspect, raise);
                EXPECT_GE(side.x, 0.0f);
                EXPECT_LE(side.x, 1.0f);
            }
        }
    }
}

TEST(GameCamera, AShapeWhosePictureFitsKeepsTheScenePose) {
    // Tall phones have room to spare above and below: nothing moves.
    const GameCamera::View view = GameCamera::FitFor(9.0f / 20.0f);
    EXPECT_EQ(view.position, GameCamera::kPosition);
    EXPECT_FLOAT_EQ(view.fieldOfView, GameCamera::FieldOfViewFor(9.0f / 20.0f));
    // The 9:16 picture is too tall for its band: it widens and slides.
    const GameCamera::View phone = GameCamera::FitFor(9.0f / 16.0f);
    EXPECT_GT(phone.fieldOfView, GameCamera::FieldOfViewFor(9.0f / 16.0f));
    EXPECT_NE(phone.position, GameCamera::kPosition);
}

}  // namespace
}  // namespace game_camera_test
