/*
 * Follows LevelLoader through loading, replacing and destroying levels. The fixture registers two
 * prefabs whose names are the loader's path plus a level number, and subscribes a recorder to each
 * of the loader's four events, so a test can compare the exact order of what was heard with the
 * loader's own state.
 */
#include <any>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Prefabs.h"
#include "engine/Scene.h"
#include "level/LevelLoader.h"
#include "level/LevelManager.h"

namespace level_loader_test {
namespace {

class LevelLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only levels 1 and 2 exist; a request for another number exercises the missing-prefab
        // path.
        for (int n : {1, 2})
            engine::Prefabs::Register("LoaderTest/Level" + std::to_string(n), [n](engine::GameObject* parent) {
                engine::GameObject* o = engine::GameObject::Create("Level" + std::to_string(n), parent);
                o->AddComponent<LevelManager>();
                return o;
            });
        loader = engine::GameObject::Create("Loader")->AddComponent<LevelLoader>();
        loader->path = "LoaderTest/Level";
        Listen(loader->OnBeginLoad, "begin-load");
        Listen(loader->OnFinishLoad, "finish-load");
        Listen(loader->OnBeginDestroy, "begin-destroy");
        Listen(loader->OnFinishDestroy, "finish-destroy");
    }
    void TearDown() override {
        for (int n : {1, 2}) engine::Prefabs::Unregister("LoaderTest/Level" + std::to_string(n));
    }

    struct Recorder {
        std::vector<std::string>* log;
        const char* what;
        // The events carry the level number as an int inside std::any; any other type would make
        // any_cast throw.
        void Hear(const std::any& level) { log->push_back(std::string(what) + " " + std::to_string(std::any_cast<int>(level))); }
    };
    void Listen(engine::CallbackList<const std::any&>& list, const char* what) {
        // Each delegate is given the recorder's raw address. Holding recorders by unique_ptr keeps
        // that address fixed when the vector grows, which storing them by value would not.
        recorders.push_back(std::make_unique<Recorder>(Recorder{&heard, what}));
        list.Add(engine::Delegate<void(const std::any&)>(recorders.back().get(), &Recorder::Hear));
    }

    engine::Scene scene;
    LevelLoader* loader = nullptr;
    std::vector<std::string> heard;
    std::vector<std::unique_ptr<Recorder>> recorders;
};

TEST_F(LevelLoaderTest, LoadingWhileLoadedTearsTheOldLevelDownFirst) {
    BaseLevelManager* first = loader->LoadLevel(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(loader->level, 1);
    BaseLevelManager* second = loader->LoadLevel(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(loader->levelObject, second);
    EXPECT_EQ(loader->level, 2);
    // The old level's destroy events carry 1 and both come before begin-load 2, so listeners never
    // hear two levels overlap.
    EXPECT_EQ(heard, (std::vector<std::string>{"begin-load 1", "finish-load 1", "begin-destroy 1", "finish-destroy 1",
                                               "begin-load 2", "finish-load 2"}));
    EXPECT_NE(dynamic_cast<LevelManager*>(second), nullptr);
}

TEST_F(LevelLoaderTest, DestroyingClearsTheLevelAndDoesNothingTheSecondTime) {
    loader->LoadLevel(1);
    loader->DestroyLevel();
    EXPECT_EQ(loader->level, 0);
    EXPECT_EQ(loader->levelObject, nullptr);
    // Outside a frame the object is gone at once.
    for (const auto& root : scene.roots()) EXPECT_NE(root->name(), "Level1");
    loader->DestroyLevel();
    EXPECT_EQ(heard.back(), "finish-destroy 1");
    // Two load events and two destroy events; the second DestroyLevel adds none.
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(LevelLoaderTest, MissingLevelObjectGivesNothing) {
    EXPECT_EQ(loader->LoadLevel(7), nullptr);
    EXPECT_EQ(loader->levelObject, nullptr);
    loader->DestroyLevel();  // nothing to tear down
    // Both load events sound even though no level was made, so a listener cannot take finish-load
    // as proof of success. DestroyLevel stays silent because levelObject is null.
    EXPECT_EQ(heard, (std::vector<std::string>{"begin-load 7", "finish-load 7"}));
}

}  // namespace
}  // namespace level_loader_test
