#pragma once
// The game scene "GamePlay": camera, controller, level loader, pool, tap
// input, emojis, audio, quality, the in-world counter, the touch effect and
// the UI event system. Placement values (camera, palette, effects) come from
// assets/Scenes/GamePlay.json.

#include <cstddef>

namespace GamePlayScene {
// Registers the scene builder and the prefabs it needs; idempotent.
void Register();
// How many colours the scene draws vehicles and passengers in: a level's
// colours are 0 to PaletteSize() - 1.
std::size_t PaletteSize();
}
