#pragma once
// Where the game's 9:16 picture lands in a window of any shape, and how a
// pointer position in the window maps back onto the game's screen.
//
// The game always sees the same screen (engine::Screen, 1080 x 1920 by
// default) whatever the window's size, so the simulation and the UI layout do
// not depend on how the player shaped the window. The picture is scaled
// uniformly to the largest size that fits and centred; the rest is bars.
//
// Output pixels have their origin at the top-left, y down (SDL's); game
// screen points have theirs at the bottom-left, y up (engine::Input's).

#include <glm/glm.hpp>

struct Letterbox {
    // The picture's rectangle in output pixels.
    float x = 0, y = 0, width = 0, height = 0;
    // The game screen size the picture shows.
    float screenWidth = 1080, screenHeight = 1920;

    static Letterbox Fit(int outputWidth, int outputHeight, int screenWidth, int screenHeight);

    // Output pixels per game screen pixel.
    float scale() const { return screenWidth > 0 ? width / screenWidth : 0.0f; }
    bool Contains(glm::vec2 output) const {
        return output.x >= x && output.x < x + width && output.y >= y && output.y < y + height;
    }
    glm::vec2 ToScreen(glm::vec2 output) const;
    glm::vec2 ToOutput(glm::vec2 screen) const;
};
