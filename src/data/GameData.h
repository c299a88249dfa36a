#pragma once
// The game's own records on top of the player data: whether the player has
// rated the game, and how many times each level has been started.

#include "data/SystemData.h"

class GameData : public SystemData {
public:
    // Key prefix of the per-level start counts: level 12 is "CountPlayLevel12".
    static constexpr const char* CountPlayLevel = "CountPlayLevel";

    static bool Rate();
    static void SetRate(bool rated);

    // `level` is the player's level number, before any mapping onto the
    // level files.
    static int GetCountPlayLevel(int level);
    static void SetCountPlayLevel(int level, int count);
};
