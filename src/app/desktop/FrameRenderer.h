#pragma once
// One picture of the game: black bars, the world through the main camera
// inside the 9:16 letterbox, the UI over it, and an optional notice line.
// The window, the screenshot and the benchmark all draw through here, so a
// screenshot shows exactly what the player sees. Draw does not present.
//
// A frame is gathered into a DrawList first, then drawn from it. The window
// draws with DrawChanges, which compares the list with the one on screen
// and repaints only where the pictures differ (on a renderer that keeps its
// pixels between presents: SDL's software renderer), or only when they
// differ at all (on others): an idle game draws next to nothing.

#include <cstdint>
#include <span>
#include <string>

#include <SDL.h>

#include "app/desktop/DrawList.h"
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

    // The whole picture.
    void Draw(const engine::Scene& scene, int outputWidth, int outputHeight);
    // The picture over the one drawn last, repainting only what changed;
    // false when nothing did (nothing drawn: the output shows this frame
    // already, and need not be presented again).
    bool DrawChanges(const engine::Scene& scene, int outputWidth, int outputHeight);
    // The output lost what was drawn (a window shown again, a new surface):
    // the next DrawChanges draws the whole picture.
    void Invalidate() { shownValid_ = false; }
    // What the last DrawChanges repainted: its regions (none: the whole
    // picture, or nothing when it returned false).
    std::span<const SDL_Rect> repainted() const { return {repainted_, static_cast<std::size_t>(repaintedCount_)}; }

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
    void Gather(const engine::Scene& scene, int outputWidth, int outputHeight);
    // The backdrop as the list's first command; false when it cannot be
    // cached and must be painted straight onto the output first.
    bool GatherBackdrop(int outputWidth, int outputHeight, bool withGround);
    void PaintBackdrop(bool withGround);
    bool EnsureBackdropTexture(int width, int height);
    // Draws the gathered list (all of it, or inside `regions`) and keeps
    // it as the one shown.
    void Show(std::span<const SDL_Rect> regions);

    SDL_Renderer* renderer_ = nullptr;
    bool keepsPixels_ = false;  // the output holds its pixels between presents
    SDL_Texture* backdrop_ = nullptr;
    int backdropWidth_ = 0, backdropHeight_ = 0;
    std::uint64_t backdropKey_ = 0;
    std::uint64_t backdropSerial_ = 0;  // counts the backdrop's repaints
    bool backdropValid_ = false;
    bool backdropInList_ = false;
    DrawList list_, shown_;
    bool shownValid_ = false;
    int shownWidth_ = 0, shownHeight_ = 0;
    SDL_Rect repainted_[DrawList::kMaxRegions]{};
    int repaintedCount_ = 0;
    bool reportedFailure_ = false;
    bool cacheBackdrop_ = true;
    Letterbox letterbox_;
    SceneRenderer scene_;
    UiRenderer ui_;
    TextCache text_;
    std::string notice_;
};
