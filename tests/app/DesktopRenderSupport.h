#pragma once
// Draws a scene the way the desktop program does and reads the picture back,
// on SDL's software renderer (no display needed) or on a hidden window.

#include <cstdint>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "app/desktop/FrameRenderer.h"
#include "app/desktop/Screenshot.h"
#include "engine/Camera.h"

namespace desktoptest {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    glm::ivec4 At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return glm::ivec4(-1);
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    glm::ivec4 At(glm::vec2 p) const { return At(static_cast<int>(p.x), static_cast<int>(p.y)); }
    std::size_t DistinctColours() const {
        std::vector<std::uint32_t> seen;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4 * 7) {
            std::uint32_t c = rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2];
            if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
            if (seen.size() > 64) break;
        }
        return seen.size();
    }
};

inline bool Near(const glm::ivec4& pixel, const glm::vec4& colour, int tolerance = 10) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(pixel[i] - static_cast<int>(std::lround(colour[i] * 255.0f))) > tolerance) return false;
    return true;
}

// A software renderer on a surface of its own.
class SoftwareTarget {
public:
    SoftwareTarget(int width, int height) : width_(width), height_(height) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (renderer_) frame_.Open(renderer_);
    }
    ~SoftwareTarget() {
        frame_.Close();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    FrameRenderer& frame() { return frame_; }

    Picture Draw(const engine::Scene& scene) {
        frame_.Draw(scene, width_, height_);
        return {width_, height_, Screenshot::ReadPixels(renderer_, width_, height_)};
    }
    // As the window draws: over the last picture, only what changed.
    Picture DrawChanges(const engine::Scene& scene, bool& drewAnything) {
        drewAnything = frame_.DrawChanges(scene, width_, height_);
        return {width_, height_, Screenshot::ReadPixels(renderer_, width_, height_)};
    }

    // Where a world point appears in the last drawn picture.
    glm::vec2 Project(const glm::vec3& world) const {
        glm::vec3 screen = engine::Camera::main()->WorldToScreenPoint(world);
        return frame_.letterbox().ToOutput({screen.x, screen.y});
    }
    const FrameRenderer& frame() const { return frame_; }

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    FrameRenderer frame_;
};

}  // namespace desktoptest
