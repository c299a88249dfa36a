#pragma once
// One picture of the game: black bars, the world through the main camera
// inside the 9:16 letterbox, the UI over it, and an optional notice line.
// The window, the screenshot and the benchmark all draw through here, so a
// screenshot shows exactly what the player sees. Draw does not present.

#include <cstdint>
#include <string>

#include <SDL.h>

#include "app/desktop/Letterbox.h"
#include "app/desktop/SceneRenderer.h"
#include "app/desktop/TextCache.h"
#include "app/desktop/UiRenderer.h"

namespace engine {
class Scene;
}

class FrameRenderer {
public:
    FrameRenderer() = default;
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // A missing font is a warning: the frame is drawn without text.
    void Open(SDL_Renderer* renderer);
    void Close();

    void Draw(const engine::Scene& scene, int outputWidth, int outputHeight);

    // The backdrop (bars, sky, ground) is drawn into a texture and copied
    // each frame; it is drawn again only when it would look different. Off,
    // every frame draws it afresh (for comparing).
    void SetBackdropCache(bool on) { cacheBackdrop_ = on; }

    // A line shown over the middle of the picture (empty: none).
    void SetNotice(std::string notice) { notice_ = std::move(notice); }
    const Letterbox& letterbox() const { return letterbox_; }
    const SceneRenderer& scene() const { return scene_; }
    TextCache& text() { return text_; }

private:
    void DrawBackdrop(int outputWidth, int outputHeight, bool withGround);
    void PaintBackdrop(bool withGround);
    bool EnsureBackdropTexture(int width, int height);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* backdrop_ = nullptr;
    int backdropWidth_ = 0, backdropHeight_ = 0;
    std::uint64_t backdropKey_ = 0;
    bool backdropValid_ = false;
    bool cacheBackdrop_ = true;
    Letterbox letterbox_;
    SceneRenderer scene_;
    UiRenderer ui_;
    TextCache text_;
    std::string notice_;
};
