// A frame repainted only where its draw list differs from the one on screen
// must come out as the whole frame drawn afresh, pixel for pixel, whatever
// changed: a moved shape, a colour, a shape gone or added, a fan of
// triangles, two triangles SDL draws as one rectangle, a translucent shape
// over others, a tinted texture.

#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/desktop/DrawList.h"
#include "app/desktop/GeometryBatch.h"

namespace draw_list_test {
namespace {

// Side of the square picture in pixels, shared by the surface, the backdrop and the area limit.
constexpr int kSize = 96;

// A software renderer on its own surface, so the result can be read straight from memory. It owns
// its four SDL objects and is handed around by reference; a copy would release them twice.
struct Canvas {
    Canvas() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
        // Geometry without a texture takes the renderer's blend mode, so the translucent shapes
        // need this to mix with what lies below them.
        if (renderer) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
    ~Canvas() {
        // Textures go before the renderer that made them, and the surface goes last because the
        // renderer draws into it.
        if (texture) SDL_DestroyTexture(texture);
        if (backdrop) SDL_DestroyTexture(backdrop);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    std::vector<std::uint8_t> Pixels() const {
        // SDL may hold draw calls back in a queue; without the flush the surface could lack the
        // latest ones.
        SDL_RenderFlush(renderer);
        std::vector<std::uint8_t> out(static_cast<std::size_t>(surface->pitch) * surface->h);
        std::memcpy(out.data(), surface->pixels, out.size());
        return out;
    }
    // An opaque first layer, as the frame's backdrop is, and a small
    // translucent texture standing for a text.
    bool Prepare() {
        if (!renderer) return false;
        backdrop = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 12, 8);
        if (!backdrop || !texture) return false;
        std::vector<std::uint32_t> pixels(kSize * kSize);
        // The product wraps at 32 bits and its upper 24 bits become the colour, under full alpha:
        // i = 1 gives 0xff9e3779. Neighbouring pixels differ strongly, so a region restored from
        // the wrong place shows up.
        for (int i = 0; i < kSize * kSize; ++i) pixels[i] = 0xff000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
        SDL_UpdateTexture(backdrop, nullptr, pixels.data(), kSize * 4);
        // The backdrop replaces what is below it instead of mixing, so repainting a region first
        // wipes the old picture there.
        SDL_SetTextureBlendMode(backdrop, SDL_BLENDMODE_NONE);
        std::vector<std::uint32_t> glyph(12 * 8);
        // White with two alpha levels: every fifth pixel is faint and the others nearly solid.
        // White lets a tint come through as its own colour.
        for (int i = 0; i < 12 * 8; ++i) glyph[i] = (i % 5 == 0 ? 0x40u : 0xe0u) << 24 | 0xffffffu;
        SDL_UpdateTexture(texture, nullptr, glyph.data(), 12 * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        return true;
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* backdrop = nullptr;
    SDL_Texture* texture = nullptr;
};

// What a frame holds; each case changes some of it.
struct Scene {
    glm::vec2 box{10, 10};
    SDL_Color boxColor{200, 30, 30, 255};
    glm::vec2 disc{60, 60};
    float discRadius = 14;
    // The veil overlaps the disc, so a repaint after the disc changes must draw both again in the
    // right order.
    SDL_Color veil{20, 20, 200, 110};
    bool tilted = false;  // the box drawn as a general quad, not a rectangle
    bool extra = false;
    glm::vec2 label{40, 20};
    SDL_Color labelColor{255, 255, 255, 255};
    bool clipped = true;
};

// Records a frame in painting order: backdrop, clipped shapes, label, then an unclipped ring. The
// batch collects triangles until it is flushed, so each flush must come before the next copy or
// clip change, or the order and clipping would shift.
void Gather(const Scene& s, Canvas& canvas, DrawList& list) {
    list.Clear();
    list.Copy(canvas.backdrop, 1, SDL_FRect{0, 0, kSize, kSize}, SDL_Color{255, 255, 255, 255});
    GeometryBatch batch;
    // Covers columns 4 to 91 and rows 4 to 79, so the lower corners of the extra triangle, at y 90
    // and 92, are cut off.
    const SDL_Rect clip{4, 4, kSize - 8, kSize - 20};
    list.SetClip(s.clipped ? &clip : nullptr);
    if (s.tilted) batch.Quad(s.box, s.box + glm::vec2(30, 2), s.box + glm::vec2(28, 24), s.box + glm::vec2(-2, 22), s.boxColor);
    else batch.Rect(s.box, s.box + glm::vec2(30, 22), s.boxColor);
    batch.Rect({50, 8}, {80, 30}, {30, 160, 40, 255});
    batch.Ellipse(s.disc, {s.discRadius, s.discRadius}, {240, 200, 20, 255});
    batch.RoundedRect({20, 50}, {70, 80}, 6, s.veil);
    if (s.extra) batch.Triangle({5, 90}, {40, 60}, {50, 92}, {255, 255, 255, 160});
    batch.Flush(list);
    list.Copy(canvas.texture, 7, SDL_FRect{s.label.x, s.label.y, 12, 8}, s.labelColor);
    list.SetClip(nullptr);
    // The clip is lifted before this ring is flushed, so it is recorded without one.
    batch.Ring({70, 70}, 10, 3, {0, 0, 0, 200});
    batch.Flush(list);
}

struct Case {
    const char* name;
    // Applied to a copy of the default scene, so each case differs from the first frame only in
    // what it changes here.
    std::function<void(Scene&)> change;
    bool same;  // nothing drawn differs
};

TEST(DrawList, RepaintingTheDifferenceGivesTheFreshPicture) {
    const std::vector<Case> cases = {
        {"nothing", [](Scene&) {}, true},
        {"rectangle moved", [](Scene& s) { s.box += glm::vec2(3.5f, 1.25f); }, false},
        {"rectangle recoloured", [](Scene& s) { s.boxColor = {10, 10, 240, 255}; }, false},
        {"rectangle becomes a tilted quad", [](Scene& s) { s.tilted = true; }, false},
        {"fan grows", [](Scene& s) { s.discRadius = 19; }, false},
        {"fan moves", [](Scene& s) { s.disc = {30, 40}; }, false},
        {"translucent shape fades", [](Scene& s) { s.veil.a = 40; }, false},
        {"triangle added", [](Scene& s) { s.extra = true; }, false},
        {"texture moved and tinted", [](Scene& s) {
             s.label = {44.5f, 26};
             s.labelColor = {255, 0, 0, 128};
         }, false},
        {"clip dropped", [](Scene& s) { s.clipped = false; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One canvas gets the old frame and then only the repainted regions; the other gets the
        // new frame alone and serves as the expected result.
        Canvas repainted, fresh;
        ASSERT_TRUE(repainted.Prepare() && fresh.Prepare()) << SDL_GetError();
        DrawList shown, next;
        Scene before;
        Gather(before, repainted, shown);
        ASSERT_TRUE(shown.Replay(repainted.renderer));

        Scene after = before;
        c.change(after);
        // Gathered from the same canvas as the first list, so entries that did not change refer to
        // the same textures.
        Gather(after, repainted, next);
        SDL_Rect regions[DrawList::kMaxRegions];
        // The new list is compared with the one on screen. The array must have room for
        // kMaxRegions, and only the first count entries are used afterwards.
        const int count = next.Difference(shown, regions);
        EXPECT_EQ(count == 0, c.same);
        // For the unchanged case the span is empty, and the picture already on the surface must
        // stay as it is.
        ASSERT_TRUE(next.Replay(repainted.renderer, std::span<const SDL_Rect>(regions, count)));

        DrawList whole;
        Gather(after, fresh, whole);
        ASSERT_TRUE(whole.Replay(fresh.renderer));
        EXPECT_TRUE(repainted.Pixels() == fresh.Pixels());

        // The difference is where the change is, not the whole picture.
        long long area = 0;
        for (int i = 0; i < count; ++i) area += static_cast<long long>(regions[i].w) * regions[i].h;
        // Dropping the clip is left out of the limit: the default shapes all lie inside it, so no
        // pixel changes, yet the case still expects the lists to differ.
        if (!c.same && std::string_view(c.name) != "clip dropped") {
            // The limit is 4608 of 9216 pixels. The moved rectangle, for instance, needs only
            // about 34 by 24, or 816.
            EXPECT_LT(area, kSize * kSize / 2);
        }
    }
}

TEST(DrawList, ReplayMakesTheSameCallsAsDrawingStraightAway) {
    Canvas listed, direct;
    ASSERT_TRUE(listed.Prepare() && direct.Prepare()) << SDL_GetError();
    DrawList list;
    Scene scene;
    // The direct drawing below always includes the triangle, so the recorded scene must have it
    // too.
    scene.extra = true;
    Gather(scene, listed, list);
    ASSERT_TRUE(list.Replay(listed.renderer));
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(listed.renderer, &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_BLEND) << "the replay leaves the blend mode it found";

    // The same frame drawn with the batch's own flush and SDL's copy.
    SDL_RenderCopy(direct.renderer, direct.backdrop, nullptr, nullptr);
    const SDL_Rect clip{4, 4, kSize - 8, kSize - 20};
    SDL_RenderSetClipRect(direct.renderer, &clip);
    GeometryBatch batch;
    // These calls have to match Gather in shape, order and colour; a change there must be repeated
    // here.
    batch.Rect(scene.box, scene.box + glm::vec2(30, 22), scene.boxColor);
    batch.Rect({50, 8}, {80, 30}, {30, 160, 40, 255});
    batch.Ellipse(scene.disc, {scene.discRadius, scene.discRadius}, {240, 200, 20, 255});
    batch.RoundedRect({20, 50}, {70, 80}, 6, scene.veil);
    batch.Triangle({5, 90}, {40, 60}, {50, 92}, {255, 255, 255, 160});
    // This overload draws at once, and it has to happen before the label is copied on top.
    ASSERT_TRUE(batch.Flush(direct.renderer));
    // Colour and alpha modulation stay with a texture until changed. Full white at 255 leaves the
    // label untinted, as the scene's default label colour does.
    SDL_SetTextureColorMod(direct.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(direct.texture, 255);
    const SDL_FRect label{scene.label.x, scene.label.y, 12, 8};
    SDL_RenderCopyF(direct.renderer, direct.texture, nullptr, &label);
    SDL_RenderSetClipRect(direct.renderer, nullptr);
    batch.Ring({70, 70}, 10, 3, {0, 0, 0, 200});
    ASSERT_TRUE(batch.Flush(direct.renderer));
    EXPECT_TRUE(listed.Pixels() == direct.Pixels());
}

}  // namespace
}  // namespace draw_list_test
