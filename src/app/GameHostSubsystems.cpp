#include <mutex>

#include "app/GameHost.h"
#include "scenes/GamePlayScene.h"
#include "gameplay/GameSnapshot.h"
#include "game/RemoteConfigManager.h"

// Every subsystem that boots with the game registers its hooks here, one
// call each: its seeder (GameHost::AddSeeder), its start-up step
// (AddStartupHook), its snapshot fields (AddSnapshotProvider) and its scenes
// (engine::Scene::RegisterBuilder). Order matters only within a list: hooks
// run in the order they are added.
void InstallGameSubsystems() {
    static std::once_flag once;
    std::call_once(once, [] {
        GameHost::AddStartupHook("firebase", [](GameHost&) { RegisterFirebaseStartup(); });
        GameHost::AddSnapshotProvider("gameplay", &GameSnapshot::Fill);
        GamePlayScene::Register();
    });
}
