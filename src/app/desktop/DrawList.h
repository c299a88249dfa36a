#pragma once
// One frame's drawing, gathered instead of drawn: untextured triangles (one
// command per SDL_RenderGeometry call), texture copies (text, the cached
// backdrop), each with its blend mode and clip rectangle. Replayed, it makes
// exactly those SDL calls in that order, so a gathered frame draws the same
// pixels as drawing straight away.
//
// Kept for the next frame, it tells where the two pictures can differ
// (`Difference`), and a replay limited to those rectangles repaints only
// there. That is exact, not a guess: SDL's software renderer draws every
// pixel of a primitive the same whatever the clip, and it draws a run of
// triangles that share no vertex with the run before independently of it
// (it only merges two triangles that share two vertices into a rectangle).
// So outside the rectangles the same calls paint the same pixels, which
// are on screen already, and inside them the replay repaints from the
// opaque first layer up.
//
//   list.Clear();  ... batches and text append ...
//   int rects = list.Difference(shown, dirty);   // 0: nothing to draw
//   list.Replay(renderer, {dirty, rects});
//   std::swap(list, shown);
// The buffers are kept: a steady frame allocates nothing.

#include <cstdint>
#include <span>
#include <vector>

#include <SDL.h>

class DrawList {
public:
    // At most this many separate rectangles come out of Difference; more
    // changes are merged into them.
    static constexpr int kMaxRegions = 4;

    void Clear();
    bool empty() const { return commands_.empty(); }
    std::size_t commandCount() const { return commands_.size(); }

    // The clip rectangle (output pixels) of the commands that follow; null
    // for none.
    void SetClip(const SDL_Rect* clip);
    // Copies vertices for the Geometry calls that follow; returns the first
    // one's place, which those calls name.
    int AddVertices(const SDL_Vertex* vertices, int count);
    // One SDL_RenderGeometry call over `vertexCount` vertices from
    // `firstVertex` (as AddVertices returned), drawn with `blend`.
    void Geometry(int firstVertex, int vertexCount, const int* indices, int indexCount, SDL_BlendMode blend);
    // A copy of the whole of `texture` to `dst`, tinted by `color` (its alpha
    // as the alpha modulation), with the texture's own blend mode. `serial`
    // tells apart two textures that came to the same address, and textures
    // redrawn with other contents.
    void Copy(SDL_Texture* texture, std::uint64_t serial, const SDL_FRect& dst, SDL_Color color);

    // Where a picture drawn from this list can differ from one drawn from
    // `shown`: up to kMaxRegions rectangles, their count returned (0 when
    // both lists draw the same pixels everywhere).
    int Difference(const DrawList& shown, SDL_Rect (&regions)[kMaxRegions]) const;
    // Makes the calls: all of them (no regions), or those that reach into
    // the regions, clipped to each. The regions must lie apart, as
    // Difference gives them, and the first command must paint every pixel
    // of them opaquely, as the backdrop does. Leaves no clip and the blend
    // mode it found. False when SDL refused a call.
    bool Replay(SDL_Renderer* renderer, std::span<const SDL_Rect> regions = {});

private:
    enum class Kind : std::uint8_t { Geometry, Copy };
    struct Command {
        Kind kind = Kind::Geometry;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        bool clipped = false;
        SDL_Rect clip{};
        // Geometry
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        // Copy
        SDL_Texture* texture = nullptr;
        std::uint64_t serial = 0;
        SDL_FRect dst{};
        SDL_Color color{};
        // Every output pixel the command can touch (before its clip).
        SDL_Rect bounds{};
    };
    struct Regions;

    static bool SameSettings(const Command& a, const Command& b);
    SDL_Rect TriangleBounds(const Command& c, int triangle) const;
    // The triangles drawn together with `triangle`: the run around it in
    // which each shares a vertex with the one before.
    void Chain(const Command& c, int triangle, int& first, int& last) const;
    // Every index and vertex alike: the quick answer for most commands.
    bool SameGeometry(const Command& c, const DrawList& other, const Command& o) const;
    void AddChanges(const Command& c, const DrawList& other, const Command& o, Regions& regions) const;
    bool Issue(SDL_Renderer* renderer, const Command& c, const SDL_Rect* clip, const int* indices, int indexCount);

    std::vector<Command> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    struct ChainSpan {
        int first, last;
        SDL_FPoint lo, hi;  // the corners' extent
    };
    std::vector<ChainSpan> chains_;
    mutable std::vector<std::uint8_t> changedVertices_;
    std::vector<int> scratchIndices_;
    bool clipped_ = false;
    SDL_Rect clip_{};
};
