#include <mutex>

#include "app/GameHost.h"
#include "engine/Random.h"
#include "scenes/GamePlayScene.h"
#include "gameplay/GameSnapshot.h"
#include "game/RemoteConfigManager.h"
#include "game/HelperScript.h"

// Every subsystem that boots with the game registers its hooks here, one
// call each: its seeder (GameHost::AddSeeder), its start-up step
// (AddStartupHook), its snapshot fields (AddSnapshotProvider) and its scenes
// (engine::Scene::RegisterBuilder). Order matters only within a list: hooks
// run in the order they are added.
void InstallGameSubsystems() {
    static std::once_flag once;
    std::call_once(once, [] {
        GameHost::AddSeeder("engine-random", [](std::uint32_t seed) { engine::Random::Seed(seed); });
        GameHost::AddSeeder("kit-shuffle", [](std::uint32_t seed) {
            GameDevelopmentKit::Scripts::HelperScript::Seed(seed ^ 0x9e3779b9u);
        });
        GameHost::AddStartupHook("firebase", [](GameHost&) { RegisterFirebaseStartup(); });
        GameHost::AddSnapshotProvider("gameplay", &GameSnapshot::Fill);
        GamePlayScene::Register();
    });
}
