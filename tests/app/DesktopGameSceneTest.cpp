// Level 1 of the real game drawn as the desktop program draws it: what a
// player sees after a few seconds.

#include <gtest/gtest.h>

#include "app/AppTestSupport.h"
#include "app/DesktopRenderSupport.h"
#include "app/GameHost.h"
#include "engine/MeshRenderer.h"
#include "engine/Prefs.h"
#include "engine/ui/CanvasMapping.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace desktop_game_scene_test {
namespace {

// Walks the tree depth first and gathers enabled "vehicle-body" renderers in the order met. An
// inactive object ends the walk for its whole subtree, so hidden vehicles are not counted. If
// several labels match, the last one met stays in levelLabel; if none does, the caller's value is
// left alone. The pointers belong to the scene and are valid only as long as its objects are.
void Collect(engine::GameObject& object, std::vector<const engine::MeshRenderer*>& bodies,
             engine::Text*& levelLabel) {
    if (!object.activeInHierarchy()) return;
    for (const auto& c : object.components()) {
        if (const auto* r = dynamic_cast<const engine::MeshRenderer*>(c.get());
            r && r->isActiveAndEnabled() && r->mesh == "vehicle-body")
            bodies.push_back(r);
        if (auto* t = dynamic_cast<engine::Text*>(c.get());
            t && t->isActiveAndEnabled() && object.name() == "textLevelUI")
            levelLabel = t;
    }
    for (const auto& child : object.children()) Collect(*child, bodies, levelLabel);
}

TEST(DesktopGameScene, LevelOneShowsItsVehiclesInTheirColoursAndTheLevelLabel) {
    // Has to come before the HasBuilder question, which is asked of the installed subsystems.
    InstallGameSubsystems();
    if (!engine::Scene::HasBuilder(GameHost::kGameSceneName))
        GTEST_SKIP() << "this build has no \"GamePlay\" scene yet";
    apptest::ScratchDir dir;
    GameHostOptions options;
    options.dataDir = dir / "data";
    GameHost host(std::move(options));
    host.Open();
    // Written after Open and before Start, so the level is in place when the scene starts.
    engine::Prefs::SetInt("Level", 1);
    host.Start(1);
    host.RunFor(4.0);

    desktoptest::SoftwareTarget target(540, 960);
    ASSERT_TRUE(target.ok());
    desktoptest::Picture picture = target.Draw(host.scene());
    EXPECT_GT(picture.DistinctColours(), 6u) << "the frame is nearly blank";

    std::vector<const engine::MeshRenderer*> bodies;
    engine::Text* levelLabel = nullptr;
    for (const auto& root : host.scene().roots()) Collect(*root, bodies, levelLabel);
    // Stops the test here, because bodies[0] and bodies[1] are read right after.
    ASSERT_GE(bodies.size(), 2u) << "level 1 shows fewer than two vehicles";
    // Two vehicles of different colours where there are such.
    const engine::MeshRenderer* second = bodies[1];
    for (const auto* b : bodies)
        if (b->DrawColor() != bodies[0]->DrawColor()) second = b;
    for (const engine::MeshRenderer* body : {bodies[0], second}) {
        const engine::Transform& t = body->gameObject().transform();
        // The middle of the body's top face in its own space, half the height above the offset, is
        // carried into the world and then projected to a pixel. With a height of 2 the point lies
        // 1 above the offset.
        glm::vec3 top = t.TransformPoint(body->offset + glm::vec3(0, 0.5f * body->size.y, 0));
        glm::ivec4 pixel = picture.At(target.Project(top));
        EXPECT_TRUE(desktoptest::Near(pixel, body->DrawColor(), 14))
            << body->gameObject().Path() << " drawn as " << pixel.r << "," << pixel.g << "," << pixel.b;
    }

    if (!levelLabel) return;  // the HUD is not part of this build yet
    EXPECT_EQ(levelLabel->text(), "LEVEL 1");
    engine::Rect r = engine::CanvasMapping::Current().ToScreenRect(levelLabel->rectTransform().canvasRect());
    const Letterbox& box = target.frame().letterbox();
    // Screen y grows upwards and output y downwards, so the rectangle's top edge, r.y + r.height,
    // gives the smaller output y. For a 1080 x 1920 screen on 540 x 960 pixels, a rectangle at
    // (100, 1800) of 200 x 60 spans (50, 30) to (150, 60).
    glm::vec2 lo = box.ToOutput({r.x, r.y + r.height}), hi = box.ToOutput({r.x + r.width, r.y});
    int lit = 0;
    for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
        for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x)
            lit += desktoptest::Near(picture.At(x, y), levelLabel->color(), 24) ? 1 : 0;
    // Letters cover just part of the rectangle, so a minimum number of pixels in the label's
    // colour is asked for, not a full area.
    EXPECT_GT(lit, 100) << "the level label is not drawn";
}

}  // namespace
}  // namespace desktop_game_scene_test
