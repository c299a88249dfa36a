// A flushed batch draws opaque runs unblended and translucent runs blended;
// the picture must be the one a single blended draw of the whole batch gives.

#include <cstdint>
#include <cstring>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/desktop/GeometryBatch.h"

namespace {

struct SoftwareCanvas {
    SoftwareCanvas() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
        if (renderer) {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, 30, 60, 90, 255);
            SDL_RenderClear(renderer);
        }
    }
    ~SoftwareCanvas() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    std::vector<std::uint8_t> Pixels() {
        SDL_RenderFlush(renderer);
        std::vector<std::uint8_t> out(static_cast<std::size_t>(surface->pitch) * surface->h);
        std::memcpy(out.data(), surface->pixels, out.size());
        return out;
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// Overlapping shapes, translucent ones between opaque ones, so both the
// order and the blending of every run show in the picture.
void Gather(GeometryBatch& batch) {
    batch.Rect({4, 4}, {40, 40}, {200, 20, 20, 255});
    batch.Rect({10, 10}, {50, 30}, {20, 200, 20, 128});
    batch.Ellipse({30, 30}, {14, 10}, {20, 20, 220, 255});
    batch.Triangle({0, 60}, {60, 60}, {30, 5}, {250, 250, 0, 90});
    batch.Rect({44, 44}, {60, 60}, {255, 255, 255, 255});
    batch.Rect({20, 40}, {50, 56}, {0, 0, 0, 40});
}

TEST(GeometryBatchFlush, DrawsThePixelsOfOneBlendedDrawAndKeepsTheBlendMode) {
    SoftwareCanvas flushed, reference;
    ASSERT_TRUE(flushed.renderer && reference.renderer) << SDL_GetError();

    GeometryBatch batch;
    Gather(batch);
    const int triangles = static_cast<int>(batch.triangleCount());
    ASSERT_EQ(0, SDL_RenderGeometry(reference.renderer, nullptr, batch.vertices().data(),
                                    static_cast<int>(batch.vertices().size()), batch.indices().data(),
                                    static_cast<int>(batch.indices().size())));
    ASSERT_GT(triangles, 10);

    EXPECT_TRUE(batch.Flush(flushed.renderer));
    EXPECT_TRUE(batch.empty());
    EXPECT_EQ(flushed.Pixels(), reference.Pixels());

    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(flushed.renderer, &mode);
    EXPECT_EQ(SDL_BLENDMODE_BLEND, mode);
}

// Another mode than plain blending is the caller's choice for every triangle.
TEST(GeometryBatchFlush, AnotherBlendModeAppliesToOpaqueTrianglesToo) {
    SoftwareCanvas flushed, reference;
    ASSERT_TRUE(flushed.renderer && reference.renderer) << SDL_GetError();
    SDL_SetRenderDrawBlendMode(flushed.renderer, SDL_BLENDMODE_ADD);
    SDL_SetRenderDrawBlendMode(reference.renderer, SDL_BLENDMODE_ADD);

    GeometryBatch batch;
    Gather(batch);
    ASSERT_EQ(0, SDL_RenderGeometry(reference.renderer, nullptr, batch.vertices().data(),
                                    static_cast<int>(batch.vertices().size()), batch.indices().data(),
                                    static_cast<int>(batch.indices().size())));
    EXPECT_TRUE(batch.Flush(flushed.renderer));
    EXPECT_EQ(flushed.Pixels(), reference.Pixels());
}

}  // namespace
