#pragma once
// One picture of the game: black bars, the world through the main camera
// inside the 9:16 letterbox, the UI over it, and an optional notice line.
// The window, the screenshot and the benchmark all draw through here, so a
// screenshot shows exactly what the player sees. Draw does not present.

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

    // A line shown over the middle of the picture (empty: none).
    void SetNotice(std::string notice) { notice_ = std::move(notice); }
    const Letterbox& letterbox() const { return letterbox_; }
    const SceneRenderer& scene() const { return scene_; }
    TextCache& text() { return text_; }

private:
    SDL_Renderer* renderer_ = nullptr;
    Letterbox letterbox_;
    SceneRenderer scene_;
    UiRenderer ui_;
    TextCache text_;
    std::string notice_;
};
