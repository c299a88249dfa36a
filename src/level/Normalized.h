#pragma once
// The unit vector the level tool writes beside every position. Carried so a
// file read and written again keeps it; nothing in the game reads it.

struct Normalized {
    float x = 0, y = 0, z = 0;
    float magnitude = 0;
    float sqrMagnitude = 0;
};
