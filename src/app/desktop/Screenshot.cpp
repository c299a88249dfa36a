#include "app/desktop/Screenshot.h"

#include <stb_image_write.h>

#include "engine/Log.h"

std::vector<std::uint8_t> Screenshot::ReadPixels(SDL_Renderer* renderer, int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (rgba.empty() ||
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
        engine::Log::Errorf("Screenshot: cannot read the frame back: {}", SDL_GetError());
        return {};
    }
    return rgba;
}

bool Screenshot::WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width,
                          int height) {
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 || width <= 0) {
        engine::Log::Errorf("Screenshot: no picture to write to {}", file.string());
        return false;
    }
    if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
        engine::Log::Errorf("Screenshot: cannot write {}", file.string());
        return false;
    }
    return true;
}
