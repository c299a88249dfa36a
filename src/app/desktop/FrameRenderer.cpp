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
    text_.Close();
    renderer_ = nullptr;
}

void FrameRenderer::Draw(const engine::Scene& scene, int outputWidth, int outputHeight) {
    if (!renderer_) return;
    letterbox_ = Letterbox::Fit(outputWidth, outputHeight, engine::Screen::width(), engine::Screen::height());
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Color sky = GeometryBatch::ToColor(SceneRenderer::kSky);
    SDL_SetRenderDrawColor(renderer_, sky.r, sky.g, sky.b, 255);
    SDL_FRect picture{letterbox_.x, letterbox_.y, letterbox_.width, letterbox_.height};
    SDL_RenderFillRectF(renderer_, &picture);

    if (const engine::Camera* camera = engine::Camera::main()) {
        scene_.Build(scene, *camera, letterbox_);
        scene_.Draw(renderer_, text_);
    }
    ui_.Draw(scene, letterbox_, renderer_, text_);

    if (!notice_.empty()) {
        int pixels = std::max(10, static_cast<int>(letterbox_.width / 28.0f));
        glm::vec2 size = text_.Measure(notice_, pixels, true);
        glm::vec2 at{letterbox_.x + 0.5f * (letterbox_.width - size.x), letterbox_.y + 0.5f * letterbox_.height};
        text_.Draw(notice_, pixels, true, at, SDL_Color{255, 255, 255, 255});
    }
    text_.EndFrame();
}
