#pragma once
// The loading scene "Loading", the first scene of the game: the kit object
// (created first, so the kit starts before the loading screen's steps) and
// the loading screen built from assets/Layouts/Loading.json. Without a usable
// layout the screen keeps its steps but shows no bar, and lets the game
// scene in as soon as they have run.

namespace LoadingScene {
inline constexpr const char* kSceneName = "Loading";
// Registers the scene builder; idempotent.
void Register();
// What a run that starts straight in the game scene does instead of this
// scene: the kit object, the app-open count and the services, at once.
void StartKitWithoutScreen();
}
