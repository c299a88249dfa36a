#pragma once
// The game's fixed names and texts.

namespace GameConstants {
inline constexpr const char* SCENE_NAME_GAME_PLAY = "GamePlay";
}

namespace GameTag {
inline constexpr const char* Bus = "Bus";
inline constexpr const char* Parking = "Parking";
}

// Layer masks of the game's physics layers, resolved by name.
namespace GameLayer {
int Bus();
int ElementGame();
int Obstacle();
// Registers the three layers; the game scene does it before anything queries.
void RegisterLayers();
}  // namespace GameLayer

namespace GameText {
inline constexpr const char* NOT_ENOUGH_COIN = "Not enough coin";
inline constexpr const char* ONE_SPACE_LEFT = "One space left!";
inline constexpr const char* CHOOSE_A_VEDICLE = "Choose a vehicle";
}
