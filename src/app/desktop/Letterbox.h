#pragma once
// Where the game's 9:16 picture lands in a window of any shape, and how a
// pointer position in the window maps back onto the game's screen.
//
// The game sees a screen of the window's shape (ScreenFor: 1080 wide, or 1920
// high for the wider ones) for any phone or tablet shape from 9:21 to 3:4, so
// the picture fills the window; only a window beyond that range gets bars.
// The picture is scaled uniformly to the largest size that fits and centred.
//
// Output pixels have their origin at the top-left, y down (SDL's); game
// screen points have theirs at the bottom-left, y up (engine::Input's).

#include <glm/glm.hpp>

struct Letterbox {
    // The picture's rectangle in output pixels.
    float x = 0, y = 0, width = 0, height = 0;
    // The game screen size the picture shows.
    float screenWidth = 1080, screenHeight = 1920;

    // Width / height of the narrowest and the widest screens the game fills.
    static constexpr float kNarrowest = 9.0f / 21.0f, kWidest = 3.0f / 4.0f;

    static Letterbox Fit(int outputWidth, int outputHeight, int screenWidth, int screenHeight);
    // The game screen for an output of this size: its shape within
    // [kNarrowest, kWidest], 1080 wide when narrower than 9:16, else 1920 high.
    static glm::ivec2 ScreenFor(int outputWidth, int outputHeight);

    // Output pixels per game screen pixel.
    float scale() const { return screenWidth > 0 ? width / screenWidth : 0.0f; }
    bool Contains(glm::vec2 output) const {
        return output.x >= x && output.x < x + width && output.y >= y && output.y < y + height;
    }
    glm::vec2 ToScreen(glm::vec2 output) const;
    glm::vec2 ToOutput(glm::vec2 screen) const;
};
