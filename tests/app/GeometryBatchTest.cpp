// A flushed batch draws opaque runs unblended and translucent runs blended;
// the picture must be the one a single blended draw of the whole batch gives.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/desktop/GeometryBatch.h"

namespace geometry_batch_test {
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

// A rounded panel pieced from rectangles and quarter pies left 1-px seams
// where the software renderer's quad and triangle paths met at fractional
// edges, and the backdrop showed through beside a corner. Every pixel well
// inside the shape must be filled.
TEST(GeometryBatchRoundedRect, LeavesNoSeamBetweenItsPiecesAtFractionalPositions) {
    struct Case {
        float loX, loY, hiX, hiY, radius;
    };
    static constexpr Case kCases[] = {
        {4.0f, 4.0f, 60.0f, 60.0f, 10.0f},   {3.3f, 5.7f, 58.6f, 41.2f, 13.9f}, {6.5f, 2.5f, 61.5f, 57.5f, 7.5f},
        {2.8f, 9.1f, 44.4f, 62.2f, 14.35f}, {7.9f, 3.6f, 52.05f, 33.3f, 4.45f},
    };
    for (const Case& c : kCases) {
        SoftwareCanvas canvas;
        ASSERT_TRUE(canvas.renderer) << SDL_GetError();
        GeometryBatch batch;
        batch.RoundedRect({c.loX, c.loY}, {c.hiX, c.hiY}, c.radius, {255, 246, 229, 255});
        ASSERT_TRUE(batch.Flush(canvas.renderer));
        const std::vector<std::uint8_t> pixels = canvas.Pixels();
        int holes = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // Distance from the pixel's centre to the shape's outline, inside positive.
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                const float qx = std::max(std::max(c.loX + c.radius - px, px - (c.hiX - c.radius)), 0.0f);
                const float qy = std::max(std::max(c.loY + c.radius - py, py - (c.hiY - c.radius)), 0.0f);
                const bool inCorner = qx > 0 && qy > 0;
                const float inside = inCorner ? c.radius - std::hypot(qx, qy)
                                              : std::min(std::min(px - c.loX, c.hiX - px), std::min(py - c.loY, c.hiY - py));
                if (inside < 1.5f) continue;
                const std::uint8_t* p = &pixels[static_cast<std::size_t>(y) * canvas.surface->pitch + 4 * x];
                if (p[0] != 255 || p[1] != 246 || p[2] != 229) ++holes;
            }
        }
        EXPECT_EQ(holes, 0) << "rounded rect (" << c.loX << ", " << c.loY << ")-(" << c.hiX << ", " << c.hiY
                            << ") radius " << c.radius;
    }
}

}  // namespace geometry_batch_test
