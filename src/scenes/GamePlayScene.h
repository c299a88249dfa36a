#pragma once
// The game scene "GamePlay": camera, controller, level loader, pool, tap
// input, emojis, audio, quality, the in-world counter, the touch effect and
// the UI event system. Placement values (camera, palette, effects) come from
// assets/Scenes/GamePlay.json.

namespace GamePlayScene {
// Registers the scene builder and the prefabs it needs; idempotent.
void Register();
}
