#pragma once
// How wide a line of text is in a real font. The engine lays text out through
// this interface and never sees the font itself; the desktop front end
// answers from SDL_ttf, tests may answer from a fixed-width stand-in.

#include <string_view>

namespace engine {

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // Width in pixels of one line (no line breaks) at a pixel size.
    virtual float Width(std::string_view line, int pixelSize) = 0;
    // Distance in pixels from one line's top to the next at a pixel size.
    virtual float LineHeight(int pixelSize) = 0;
};

}  // namespace engine
