#pragma once
// Reading a drawn frame back and saving it. Read before SDL_RenderPresent:
// after a present the back buffer's contents are undefined.

#include <cstdint>
#include <filesystem>
#include <vector>

#include <SDL.h>

class Screenshot {
public:
    // RGBA, 4 bytes a pixel, rows top to bottom. Empty (after one error
    // line) when SDL cannot read the target.
    static std::vector<std::uint8_t> ReadPixels(SDL_Renderer* renderer, int width, int height);
    // False after one error line naming the file.
    static bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width,
                         int height);
};
