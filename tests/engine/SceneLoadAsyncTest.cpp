/*
 * Steps asynchronous scene loads frame by frame and checks when the new scene takes over. The
 * fixture registers a builder that counts its runs and creates one root object, so the tests can
 * tell a load that is ready from one that has been activated. LoadSceneAsync hands back an
 * operation, Step moves it on, and progress, build count and root names are read between steps.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace scene_load_async_test {
namespace {

struct Fixture {
    engine::Scene scene;
    int builds = 0;
    Fixture() {
        // The builder captures this fixture, so no load may run it once the fixture is gone; each
        // test registers it afresh before loading.
        engine::Scene::RegisterBuilder("AsyncNext", [this](engine::Scene& s) {
            ++builds;
            s.CreateObject("next");
        });
    }
    std::vector<std::string> Roots() const {
        std::vector<std::string> names;
        for (auto& r : scene.roots()) names.push_back(r->name());
        return names;
    }
};

TEST(SceneLoadAsync, HeldLoadStopsAtReadyAndBuildsOnlyWhenLetIn) {
    Fixture f;
    f.scene.SetAsyncLoadFrames(3);
    f.scene.CreateObject("loading");
    std::shared_ptr<engine::AsyncOperation> op = f.scene.LoadSceneAsync("AsyncNext");
    ASSERT_TRUE(op);
    // Cleared before the first Step: left set, the load would activate by itself once ready, as
    // the next test shows.
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);

    std::vector<float> readings;
    for (int i = 0; i < 10; ++i) {
        f.scene.Step(1.0 / 60);
        readings.push_back(op->progress());
    }
    EXPECT_FLOAT_EQ(readings[0], 0.3f);
    EXPECT_LT(readings[1], engine::AsyncOperation::kReadyProgress);
    // Exactly the ready reading, not a rounding below it: callers compare with >=.
    for (std::size_t i = 2; i < readings.size(); ++i)
        EXPECT_EQ(readings[i], engine::AsyncOperation::kReadyProgress) << "frame " << i;
    EXPECT_EQ(f.builds, 0) << "a held load must not run the scene's builder";
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(f.Roots(), std::vector<std::string>{"loading"});

    op->allowSceneActivation = true;
    f.scene.Step(1.0 / 60);
    EXPECT_EQ(f.builds, 1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(f.Roots(), std::vector<std::string>{"next"});
    EXPECT_EQ(f.scene.activeSceneName(), "AsyncNext");

    f.scene.Step(1.0 / 60);
    EXPECT_EQ(f.builds, 1) << "a finished load must not build again";
}

TEST(SceneLoadAsync, AllowedLoadTakesOverOnceReadyAndUnknownSceneGivesNull) {
    Fixture f;
    f.scene.SetAsyncLoadFrames(2);
    auto op = f.scene.LoadSceneAsync("AsyncNext");
    ASSERT_TRUE(op);
    f.scene.Step(1.0 / 60);
    f.scene.Step(1.0 / 60);
    EXPECT_EQ(f.builds, 0);
    // Two steps use up the two loading frames; activation takes a third, so the builder has not
    // run before this one.
    f.scene.Step(1.0 / 60);
    EXPECT_EQ(f.builds, 1);
    EXPECT_TRUE(op->isDone());

    EXPECT_EQ(f.scene.LoadSceneAsync("NoSuchScene"), nullptr);
}

}  // namespace
}  // namespace scene_load_async_test
