/*
 * Gathers each frame into list_, replays it on the renderer, then swaps it into shown_ as the
 * reference for the next comparison. Draw replays everything; DrawChanges replays the differing
 * regions when the output keeps its pixels and the list begins with the cached backdrop, and
 * otherwise the whole list. Each gathered frame ends with one text_.EndFrame, whether or not
 * anything was drawn. Open must come before drawing, and Close while the renderer still exists,
 * because destroying an SDL renderer frees its textures too.
 */
#include "app/desktop/FrameRenderer.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"

void FrameRenderer::Open(SDL_Renderer* renderer) {
    renderer_ = renderer;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // SDL's software renderer draws into a surface (the window's, or the
    // caller's) that keeps its pixels after a present; a GPU's back buffer
    // holds nothing certain once presented.
    SDL_RendererInfo info{};
    // A failed query counts as not keeping pixels, which costs whole repaints but never relies on
    // lost ones.
    keepsPixels_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    shownValid_ = false;
    text_.Open(renderer);
}

void FrameRenderer::Close() {
    if (backdrop_) SDL_DestroyTexture(backdrop_);
    backdrop_ = nullptr;
    backdropValid_ = false;
    shownValid_ = false;
    // Both lists can hold pointers to the backdrop texture just destroyed, so neither may outlive
    // it.
    list_.Clear();
    shown_.Clear();
    text_.Close();
    renderer_ = nullptr;
}

void FrameRenderer::Gather(const engine::Scene& scene, int outputWidth, int outputHeight) {
    letterbox_ = Letterbox::Fit(outputWidth, outputHeight, engine::Screen::width(), engine::Screen::height());
    const engine::Camera* camera = engine::Camera::main();
    // Built before GatherBackdrop, which reads the scene's ground key and may paint its ground.
    if (camera) scene_.Build(scene, *camera, letterbox_);
    list_.Clear();
    backdropInList_ = GatherBackdrop(outputWidth, outputHeight, camera != nullptr);
    // Text goes into list_ from here until the reset to null below, so it keeps its place in order
    // among the scene and UI commands.
    text_.SetDrawList(&list_);
    if (camera) scene_.Draw(list_, text_);
    ui_.Draw(scene, letterbox_, list_, text_);
    if (!notice_.empty()) {
        // A letterbox 560 wide gives 20-pixel text; one 200 wide would give 7 and is raised to 10.
        int pixels = std::max(10, static_cast<int>(letterbox_.width / 28.0f));
        glm::vec2 size = text_.Measure(notice_, pixels, true);
        glm::vec2 at{letterbox_.x + 0.5f * (letterbox_.width - size.x), letterbox_.y + 0.5f * letterbox_.height};
        text_.Draw(notice_, pixels, true, at, SDL_Color{255, 255, 255, 255});
    }
    text_.SetDrawList(nullptr);
}

void FrameRenderer::Show(std::span<const SDL_Rect> regions) {
    // Without a cached backdrop the list has no opaque first layer, so the backdrop is painted
    // here first. The callers then pass no regions, because this paints over the whole output.
    if (!backdropInList_) PaintBackdrop(engine::Camera::main() != nullptr);
    if (!list_.Replay(renderer_, regions) && !reportedFailure_) {
        engine::Log::Errorf("Renderer: SDL refused a draw call: {}", SDL_GetError());
        reportedFailure_ = true;
    }
    std::swap(list_, shown_);
    text_.EndFrame();
}

void FrameRenderer::Draw(const engine::Scene& scene, int outputWidth, int outputHeight) {
    if (!renderer_) return;
    Gather(scene, outputWidth, outputHeight);
    Show({});
    // Only a list that starts with the backdrop can be repainted in part.
    shownValid_ = backdropInList_;
    shownWidth_ = outputWidth;
    shownHeight_ = outputHeight;
}

bool FrameRenderer::DrawChanges(const engine::Scene& scene, int outputWidth, int outputHeight) {
    // Reset before any return, so that a whole repaint or an unchanged frame reports no regions.
    repaintedCount_ = 0;
    if (!renderer_) return false;
    if (!shownValid_ || outputWidth != shownWidth_ || outputHeight != shownHeight_) {
        Draw(scene, outputWidth, outputHeight);
        return true;
    }
    Gather(scene, outputWidth, outputHeight);
    SDL_Rect regions[DrawList::kMaxRegions];
    // Sky and ground painted outside the list cannot be compared, so a count of 1 forces a
    // repaint; the regions stay unset and are not read in that case.
    const int count = backdropInList_ ? list_.Difference(shown_, regions) : 1;
    if (count == 0) {
        text_.EndFrame();
        return false;
    }
    if (!backdropInList_ || !keepsPixels_) {
        Show({});
        shownValid_ = backdropInList_;
        return true;
    }
    const SDL_Rect output{0, 0, outputWidth, outputHeight};
    for (int i = 0; i < count; ++i) {
        // Keeps the part on the output: a region at x -10 and 30 wide becomes x 0 and 20 wide.
        SDL_Rect inside{};
        if (SDL_IntersectRect(&regions[i], &output, &inside) == SDL_TRUE) repainted_[repaintedCount_++] = inside;
    }
    // The new list still becomes the shown one, so the next comparison starts from it.
    if (repaintedCount_ == 0) {
        // Changes off the output only.
        std::swap(list_, shown_);
        text_.EndFrame();
        return false;
    }
    Show({repainted_, static_cast<std::size_t>(repaintedCount_)});
    return true;
}

void FrameRenderer::PaintBackdrop(bool withGround) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Color sky = GeometryBatch::ToColor(SceneRenderer::kSky);
    // Full alpha whatever the sky colour holds, so the backdrop stays opaque under the blending
    // draw mode.
    SDL_SetRenderDrawColor(renderer_, sky.r, sky.g, sky.b, 255);
    SDL_FRect picture{letterbox_.x, letterbox_.y, letterbox_.width, letterbox_.height};
    SDL_RenderFillRectF(renderer_, &picture);
    if (withGround) scene_.DrawGround(renderer_);
}

bool FrameRenderer::EnsureBackdropTexture(int width, int height) {
    if (backdrop_ && width == backdropWidth_ && height == backdropHeight_) return true;
    if (backdrop_) SDL_DestroyTexture(backdrop_);
    backdrop_ = nullptr;
    // A new texture holds no picture yet, even if the key should match the old one.
    backdropValid_ = false;
    if (!SDL_RenderTargetSupported(renderer_) || width <= 0 || height <= 0) return false;
    backdrop_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!backdrop_) return false;
    // Copied over the whole output as it stands: it is the frame's first layer.
    SDL_SetTextureBlendMode(backdrop_, SDL_BLENDMODE_NONE);
    backdropWidth_ = width;
    backdropHeight_ = height;
    return true;
}

bool FrameRenderer::GatherBackdrop(int outputWidth, int outputHeight, bool withGround) {
    // The software renderer fills every ground pixel (grass, asphalt, bays)
    // again each frame otherwise: most of a frame's time, for a picture
    // that changes when a slot opens or the window is resized.
    if (!cacheBackdrop_ || !EnsureBackdropTexture(outputWidth, outputHeight)) return false;
    // Width fills the upper 32 bits and height the lower; the unsigned cast keeps a height's sign
    // from spreading into the width. Without a camera a fixed value replaces the ground key.
    const std::uint64_t key = (withGround ? scene_.groundKey() : 0x9e3779b97f4a7c15ull) ^
                              (static_cast<std::uint64_t>(outputWidth) << 32 | static_cast<std::uint32_t>(outputHeight));
    if (!backdropValid_ || key != backdropKey_) {
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        if (SDL_SetRenderTarget(renderer_, backdrop_) != 0) return false;
        PaintBackdrop(withGround);
        SDL_SetRenderTarget(renderer_, previous);
        backdropKey_ = key;
        backdropValid_ = true;
        // The texture keeps its address when repainted, so the serial is what lets the comparison
        // notice new contents.
        ++backdropSerial_;
    }
    const SDL_FRect whole{0.0f, 0.0f, static_cast<float>(outputWidth), static_cast<float>(outputHeight)};
    list_.Copy(backdrop_, backdropSerial_, whole, SDL_Color{255, 255, 255, 255});
    return true;
}
