// The window repaints only what changed since the last frame. On real
// levels, frame after frame (the entrance, a tap that sends a vehicle to a
// slot, passengers walking and boarding, the tutorial hand, the belt
// scrolling, a help card), the picture it keeps must be the one a fresh
// draw of the frame gives, pixel for pixel, while the repainted part of an
// idle frame stays small.

#include <gtest/gtest.h>

#include "app/AppTestSupport.h"
#include "app/DesktopRenderSupport.h"
#include "app/GameHost.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Prefs.h"

namespace frame_repaint_test {
namespace {

struct LevelRun {
    int level;
    double until;         // game seconds
    double tapAt;         // a tap on the ground point below, or < 0 for none
    glm::vec2 tapGround;  // world x, z
    double idleFrom;      // from here on nobody touches the game
};

void TapGround(GameHost& host, glm::vec2 ground) {
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 screen = camera->WorldToScreenPoint({ground.x, 0.0f, ground.y});
    engine::Input::PointerPressed({screen.x, screen.y});
    host.Frame();
    engine::Input::PointerReleased({screen.x, screen.y});
}

TEST(FrameRepaint, KeepsThePictureAFreshDrawGivesAndRepaintsLittleWhenIdle) {
    InstallGameSubsystems();
    if (!engine::Scene::HasBuilder(GameHost::kGameSceneName))
        GTEST_SKIP() << "this build has no \"GamePlay\" scene yet";
    const LevelRun runs[] = {
        // The first tap of the level's solution, then the hand and the queue.
        {1, 5.0, 1.5, {1.2f, -7.2f}, 3.5},
        // Garages, the belt, the help card over the lot.
        {30, 6.5, -1.0, {}, 5.0},
    };
    for (const LevelRun& run : runs) {
        SCOPED_TRACE("level " + std::to_string(run.level));
        apptest::ScratchDir dir;
        GameHostOptions options;
        options.dataDir = dir / "data";
        GameHost host(std::move(options));
        host.Open();
        engine::Prefs::SetInt("Level", run.level);
        host.Start(1);

        desktoptest::SoftwareTarget window(540, 960), fresh(540, 960);
        ASSERT_TRUE(window.ok() && fresh.ok());
        const double step = 1.0 / 60.0;
        bool tapped = run.tapAt < 0.0;
        int frames = 0, idleFrames = 0, drawnFrames = 0;
        double idleRepainted = 0.0;
        for (double t = 0.0; t < run.until; t += step) {
            if (!tapped && t >= run.tapAt) {
                TapGround(host, run.tapGround);
                tapped = true;
            }
            host.Frame();
            bool drew = false;
            const desktoptest::Picture kept = window.DrawChanges(host.scene(), drew);
            const desktoptest::Picture whole = fresh.Draw(host.scene());
            ASSERT_TRUE(kept.rgba == whole.rgba) << "frame " << frames << " at " << t << " s";
            drawnFrames += drew ? 1 : 0;
            ++frames;
            if (t < run.idleFrom) continue;
            ++idleFrames;
            double area = 0.0;
            if (drew && window.frame().repainted().empty()) area = 540.0 * 960.0;
            for (const SDL_Rect& r : window.frame().repainted()) area += static_cast<double>(r.w) * r.h;
            idleRepainted += area / (540.0 * 960.0);
        }
        EXPECT_GT(drawnFrames, frames / 4) << "the frames changed, and were drawn";
        ASSERT_GT(idleFrames, 0);
        EXPECT_LT(idleRepainted / idleFrames, 0.2) << "an idle frame repaints a fifth of the picture or more";
    }
}

}  // namespace
}  // namespace frame_repaint_test
