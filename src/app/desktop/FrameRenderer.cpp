#include "app/desktop/FrameRenderer.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Scene.h"

void FrameRenderer::Open(SDL_Renderer* renderer) {
    renderer_ = renderer;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    text_.Open(renderer);
}

void FrameRenderer::Close() {
    if (backdrop_) SDL_DestroyTexture(backdrop_);
    backdrop_ = nullptr;
    backdropValid_ = false;
    text_.Close();
    renderer_ = nullptr;
}

void FrameRenderer::Draw(const engine::Scene& scene, int outputWidth, int outputHeight) {
    if (!renderer_) return;
    letterbox_ = Letterbox::Fit(outputWidth, outputHeight, engine::Screen::width(), engine::Screen::height());
    const engine::Camera* camera = engine::Camera::main();
    if (camera) scene_.Build(scene, *camera, letterbox_);
    DrawBackdrop(outputWidth, outputHeight, camera != nullptr);
    if (camera) scene_.Draw(renderer_, text_);
    ui_.Draw(scene, letterbox_, renderer_, text_);

    if (!notice_.empty()) {
        int pixels = std::max(10, static_cast<int>(letterbox_.width / 28.0f));
        glm::vec2 size = text_.Measure(notice_, pixels, true);
        glm::vec2 at{letterbox_.x + 0.5f * (letterbox_.width - size.x), letterbox_.y + 0.5f * letterbox_.height};
        text_.Draw(notice_, pixels, true, at, SDL_Color{255, 255, 255, 255});
    }
    text_.EndFrame();
}

void FrameRenderer::PaintBackdrop(bool withGround) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Color sky = GeometryBatch::ToColor(SceneRenderer::kSky);
    SDL_SetRenderDrawColor(renderer_, sky.r, sky.g, sky.b, 255);
    SDL_FRect picture{letterbox_.x, letterbox_.y, letterbox_.width, letterbox_.height};
    SDL_RenderFillRectF(renderer_, &picture);
    if (withGround) scene_.DrawGround(renderer_);
}

bool FrameRenderer::EnsureBackdropTexture(int width, int height) {
    if (backdrop_ && width == backdropWidth_ && height == backdropHeight_) return true;
    if (backdrop_) SDL_DestroyTexture(backdrop_);
    backdrop_ = nullptr;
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

void FrameRenderer::DrawBackdrop(int outputWidth, int outputHeight, bool withGround) {
    // The software renderer fills every ground pixel (grass, asphalt, bays)
    // again each frame otherwise: most of a frame's time, for a picture
    // that changes when a slot opens or the window is resized.
    if (!cacheBackdrop_ || !EnsureBackdropTexture(outputWidth, outputHeight)) {
        PaintBackdrop(withGround);
        return;
    }
    const std::uint64_t key = (withGround ? scene_.groundKey() : 0x9e3779b97f4a7c15ull) ^
                              (static_cast<std::uint64_t>(outputWidth) << 32 | static_cast<std::uint32_t>(outputHeight));
    if (!backdropValid_ || key != backdropKey_) {
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        if (SDL_SetRenderTarget(renderer_, backdrop_) != 0) {
            PaintBackdrop(withGround);
            return;
        }
        PaintBackdrop(withGround);
        SDL_SetRenderTarget(renderer_, previous);
        backdropKey_ = key;
        backdropValid_ = true;
    }
    SDL_RenderCopy(renderer_, backdrop_, nullptr, nullptr);
}
