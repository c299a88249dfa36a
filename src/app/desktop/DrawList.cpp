#include "app/desktop/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// SDL snaps points to its own fixed-point grid and widens rectangles of
// less than a pixel to one: two pixels of slack covers either way.
constexpr int kSlack = 2;

bool IsEmpty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

long long Area(const SDL_Rect& r) { return IsEmpty(r) ? 0 : static_cast<long long>(r.w) * r.h; }

// Whole pixels around [lo, hi], with the slack.
SDL_Rect Around(float x0, float y0, float x1, float y1) {
    // Far off the output (a vertex behind the camera is never passed on, but
    // a huge coordinate may be): clamp before converting.
    auto clampCoord = [](float v) { return std::clamp(v, -1.0e6f, 1.0e6f); };
    const int left = static_cast<int>(std::floor(clampCoord(x0))) - kSlack;
    const int top = static_cast<int>(std::floor(clampCoord(y0))) - kSlack;
    const int right = static_cast<int>(std::ceil(clampCoord(x1))) + kSlack;
    const int bottom = static_cast<int>(std::ceil(clampCoord(y1))) + kSlack;
    return {left, top, right - left, bottom - top};
}

bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    static_assert(sizeof(SDL_Vertex) == 20);
    std::uint64_t x[2], y[2];
    std::uint32_t u, v;
    std::memcpy(x, &a, 16);
    std::memcpy(y, &b, 16);
    std::memcpy(&u, reinterpret_cast<const char*>(&a) + 16, 4);
    std::memcpy(&v, reinterpret_cast<const char*>(&b) + 16, 4);
    return ((x[0] ^ y[0]) | (x[1] ^ y[1]) | (u ^ v)) == 0;
}

bool SameIndices(const int* a, const int* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

}  // namespace

// Changed rectangles, merged as they come so there are never more than the
// limit: one that touches a region joins it; past the limit, a rectangle
// joins the region it grows least.
struct DrawList::Regions {
    SDL_Rect rects[kMaxRegions]{};
    int count = 0;

    void Add(SDL_Rect r, const Command& c) {
        if (c.clipped) r = Intersection(r, c.clip);
        if (IsEmpty(r)) return;
        for (int i = 0; i < count; ++i) {
            if (!IsEmpty(Intersection(Grown(rects[i]), r))) {
                rects[i] = Union(rects[i], r);
                MergeTouching(i);
                return;
            }
        }
        if (count < kMaxRegions) {
            rects[count++] = r;
            return;
        }
        int best = 0;
        long long bestGrowth = -1;
        for (int i = 0; i < count; ++i) {
            const long long growth = Area(Union(rects[i], r)) - Area(rects[i]);
            if (bestGrowth < 0 || growth < bestGrowth) {
                best = i;
                bestGrowth = growth;
            }
        }
        rects[best] = Union(rects[best], r);
        MergeTouching(best);
    }

    // A few pixels apart is as good as touching: one clipped pass instead
    // of two over nearly the same triangles.
    static SDL_Rect Grown(const SDL_Rect& r) { return {r.x - 8, r.y - 8, r.w + 16, r.h + 16}; }

    void MergeTouching(int grown) {
        for (bool merged = true; merged;) {
            merged = false;
            for (int i = 0; i < count; ++i) {
                if (i == grown || IsEmpty(Intersection(Grown(rects[grown]), rects[i]))) continue;
                rects[grown] = Union(rects[grown], rects[i]);
                rects[i] = rects[count - 1];
                if (grown == count - 1) grown = i;
                --count;
                merged = true;
                break;
            }
        }
    }
};

void DrawList::Clear() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    clipped_ = false;
}

void DrawList::SetClip(const SDL_Rect* clip) {
    clipped_ = clip != nullptr;
    clip_ = clip ? *clip : SDL_Rect{};
}

int DrawList::AddVertices(const SDL_Vertex* vertices, int count) {
    const int first = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    return first;
}

void DrawList::Geometry(int firstVertex, int vertexCount, const int* indices, int indexCount, SDL_BlendMode blend) {
    indexCount -= indexCount % 3;
    if (indexCount <= 0) return;
    Command c;
    c.kind = Kind::Geometry;
    c.blend = blend;
    c.clipped = clipped_;
    c.clip = clip_;
    c.firstVertex = firstVertex;
    c.vertexCount = vertexCount;
    c.firstIndex = static_cast<int>(indices_.size());
    c.indexCount = indexCount;
    indices_.insert(indices_.end(), indices, indices + indexCount);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int i = 0; i < indexCount; ++i) {
        const SDL_FPoint p = vertices_[static_cast<std::size_t>(firstVertex + indices[i])].position;
        if (i == 0) {
            x0 = x1 = p.x;
            y0 = y1 = p.y;
        } else {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
    c.bounds = Around(x0, y0, x1, y1);
    commands_.push_back(c);
}

void DrawList::Copy(SDL_Texture* texture, std::uint64_t serial, const SDL_FRect& dst, SDL_Color color) {
    if (!texture) return;
    Command c;
    c.kind = Kind::Copy;
    c.clipped = clipped_;
    c.clip = clip_;
    c.texture = texture;
    c.serial = serial;
    c.dst = dst;
    c.color = color;
    c.bounds = Around(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
    commands_.push_back(c);
}

bool DrawList::SameSettings(const Command& a, const Command& b) {
    if (a.kind != b.kind || a.blend != b.blend || a.clipped != b.clipped) return false;
    if (a.clipped && std::memcmp(&a.clip, &b.clip, sizeof a.clip) != 0) return false;
    if (a.kind == Kind::Geometry) return true;
    return a.texture == b.texture && a.serial == b.serial && std::memcmp(&a.dst, &b.dst, sizeof a.dst) == 0 &&
           std::memcmp(&a.color, &b.color, sizeof a.color) == 0;
}

SDL_Rect DrawList::TriangleBounds(const Command& c, int triangle) const {
    const int* idx = indices_.data() + (c.firstIndex + 3 * triangle);
    const SDL_FPoint a = vertices_[static_cast<std::size_t>(c.firstVertex + idx[0])].position;
    const SDL_FPoint b = vertices_[static_cast<std::size_t>(c.firstVertex + idx[1])].position;
    const SDL_FPoint d = vertices_[static_cast<std::size_t>(c.firstVertex + idx[2])].position;
    return Around(std::min({a.x, b.x, d.x}), std::min({a.y, b.y, d.y}), std::max({a.x, b.x, d.x}),
                  std::max({a.y, b.y, d.y}));
}

namespace {

bool Shares(const int* a, const int* b) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (a[i] == b[j]) return true;
    return false;
}

// Which corners of a triangle are the same vertex, among themselves and with
// the triangle before: what SDL goes by when it merges two into a rectangle.
unsigned SharingPattern(const int* idx, const int* before) {
    unsigned bits = (idx[0] == idx[1]) | (idx[0] == idx[2]) << 1 | (idx[1] == idx[2]) << 2;
    if (!before) return bits;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) bits |= static_cast<unsigned>(idx[i] == before[j]) << (3 + 3 * i + j);
    return bits;
}

}  // namespace

void DrawList::Chain(const Command& c, int triangle, int& first, int& last) const {
    const int* idx = indices_.data() + c.firstIndex;
    const int triangles = c.indexCount / 3;
    first = last = triangle;
    while (first > 0 && Shares(idx + 3 * (first - 1), idx + 3 * first)) --first;
    while (last + 1 < triangles && Shares(idx + 3 * last, idx + 3 * (last + 1))) ++last;
}

bool DrawList::SameGeometry(const Command& c, const DrawList& other, const Command& o) const {
    // A texture copy has no geometry, and an empty list no storage to compare.
    if (c.indexCount != o.indexCount || c.vertexCount != o.vertexCount) return false;
    if (c.indexCount == 0 && c.vertexCount == 0) return true;
    return std::memcmp(indices_.data() + c.firstIndex, other.indices_.data() + o.firstIndex,
                       static_cast<std::size_t>(c.indexCount) * sizeof(int)) == 0 &&
           std::memcmp(vertices_.data() + c.firstVertex, other.vertices_.data() + o.firstVertex,
                       static_cast<std::size_t>(c.vertexCount) * sizeof(SDL_Vertex)) == 0;
}

void DrawList::AddChanges(const Command& c, const DrawList& other, const Command& o, Regions& regions) const {
    const int mine = c.indexCount / 3, theirs = o.indexCount / 3, common = std::min(mine, theirs);
    // Each side's chain around a changed triangle is drawn anew, and the old
    // one is painted over: both are changed. A chain is added once.
    int coveredMine = -1, coveredTheirs = -1;
    auto addMine = [&](int t) {
        if (t <= coveredMine) return;
        int first = 0;
        Chain(c, t, first, coveredMine);
        SDL_Rect bounds{};
        for (int k = first; k <= coveredMine; ++k) bounds = Union(bounds, TriangleBounds(c, k));
        regions.Add(bounds, c);
    };
    auto addTheirs = [&](int t) {
        if (t <= coveredTheirs) return;
        int first = 0;
        other.Chain(o, t, first, coveredTheirs);
        SDL_Rect bounds{};
        for (int k = first; k <= coveredTheirs; ++k) bounds = Union(bounds, other.TriangleBounds(o, k));
        regions.Add(bounds, o);
    };
    const int* mineIdx = indices_.data() + c.firstIndex;
    const int* theirIdx = other.indices_.data() + o.firstIndex;
    const SDL_Vertex* mineVtx = vertices_.data() + c.firstVertex;
    const SDL_Vertex* theirVtx = other.vertices_.data() + o.firstVertex;
    // Which vertices changed, in one pass along both arrays: a triangle with
    // the same indices as before is then the same when none of its corners
    // changed, without reaching into the arrays in the painter's order.
    const bool sameLayout = c.vertexCount == o.vertexCount;
    if (sameLayout) {
        changedVertices_.resize(static_cast<std::size_t>(c.vertexCount));
        for (int v = 0; v < c.vertexCount; ++v) changedVertices_[v] = !SameVertex(mineVtx[v], theirVtx[v]);
    }
    // A triangle draws the same when its corners are the same and so is
    // which of them are one vertex, among themselves and with the triangle
    // before; equal indices here and before settle the latter at once.
    bool previousSameIndices = true;
    for (int t = 0; t < common; ++t) {
        const int* m = mineIdx + 3 * t;
        const int* o3 = theirIdx + 3 * t;
        const bool sameIndices = SameIndices(m, o3);
        bool same;
        if (sameIndices && sameLayout) {
            same = !(changedVertices_[m[0]] | changedVertices_[m[1]] | changedVertices_[m[2]]);
        } else {
            same = SameVertex(mineVtx[m[0]], theirVtx[o3[0]]) && SameVertex(mineVtx[m[1]], theirVtx[o3[1]]) &&
                   SameVertex(mineVtx[m[2]], theirVtx[o3[2]]);
        }
        if (same && !(sameIndices && previousSameIndices))
            same = SharingPattern(m, t > 0 ? m - 3 : nullptr) == SharingPattern(o3, t > 0 ? o3 - 3 : nullptr);
        previousSameIndices = sameIndices;
        if (same) continue;
        addMine(t);
        addTheirs(t);
    }
    for (int t = common; t < mine; ++t) addMine(t);
    for (int t = common; t < theirs; ++t) addTheirs(t);
}

int DrawList::Difference(const DrawList& shown, SDL_Rect (&out)[kMaxRegions]) const {
    Regions regions;
    const std::size_t common = std::min(commands_.size(), shown.commands_.size());
    for (std::size_t i = 0; i < common; ++i) {
        const Command& c = commands_[i];
        const Command& o = shown.commands_[i];
        if (!SameSettings(c, o)) {
            regions.Add(c.bounds, c);
            regions.Add(o.bounds, o);
        } else if (c.kind == Kind::Geometry && !shown.SameGeometry(o, *this, c)) {
            AddChanges(c, shown, o, regions);
        }
    }
    for (std::size_t i = common; i < commands_.size(); ++i) regions.Add(commands_[i].bounds, commands_[i]);
    for (std::size_t i = common; i < shown.commands_.size(); ++i)
        regions.Add(shown.commands_[i].bounds, shown.commands_[i]);
    for (int i = 0; i < regions.count; ++i) out[i] = regions.rects[i];
    return regions.count;
}

bool DrawList::Issue(SDL_Renderer* renderer, const Command& c, const SDL_Rect* clip, const int* indices,
                     int indexCount) {
    SDL_RenderSetClipRect(renderer, clip);
    if (c.kind == Kind::Copy) {
        SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(c.texture, c.color.a);
        return SDL_RenderCopyF(renderer, c.texture, nullptr, &c.dst) == 0;
    }
    SDL_SetRenderDrawBlendMode(renderer, c.blend);
    return SDL_RenderGeometry(renderer, nullptr, vertices_.data() + c.firstVertex, c.vertexCount,
                              indices, indexCount) == 0;
}

bool DrawList::Replay(SDL_Renderer* renderer, std::span<const SDL_Rect> regions) {
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(renderer, &mode);
    bool ok = true;
    if (regions.empty()) {
        for (const Command& c : commands_)
            ok = Issue(renderer, c, c.clipped ? &c.clip : nullptr, indices_.data() + c.firstIndex,
                       c.indexCount) &&
                 ok;
    }
    // Command by command, each into every region it reaches: the regions
    // are apart (Difference merges those that touch), so each pixel still
    // sees the commands once each and in order.
    const int regionCount = static_cast<int>(std::min<std::size_t>(regions.size(), kMaxRegions));
    for (const Command& c : commands_) {
        SDL_Rect clips[kMaxRegions];
        int reached = 0;
        for (int r = 0; r < regionCount; ++r) {
            const SDL_Rect clip = c.clipped ? Intersection(c.clip, regions[r]) : regions[r];
            if (!IsEmpty(clip) && !IsEmpty(Intersection(c.bounds, clip))) clips[reached++] = clip;
        }
        if (reached == 0) continue;
        if (c.kind == Kind::Copy) {
            for (int r = 0; r < reached; ++r) ok = Issue(renderer, c, &clips[r], nullptr, 0) && ok;
            continue;
        }
        // Only the chains that reach into a region. Chains share no vertex
        // with their neighbours, so SDL draws each the same whichever are
        // left out; should two kept ones share a vertex across a gap, the
        // call is made whole instead.
        const int* idx = indices_.data() + c.firstIndex;
        const int triangles = c.indexCount / 3;
        const SDL_Vertex* vtx = vertices_.data() + c.firstVertex;
        chains_.clear();
        for (int first = 0; first < triangles;) {
            ChainSpan chain{first, first, vtx[idx[3 * first]].position, vtx[idx[3 * first]].position};
            for (int t = first;; ++t) {
                for (int k = 0; k < 3; ++k) {
                    const SDL_FPoint p = vtx[idx[3 * t + k]].position;
                    chain.lo = {std::min(chain.lo.x, p.x), std::min(chain.lo.y, p.y)};
                    chain.hi = {std::max(chain.hi.x, p.x), std::max(chain.hi.y, p.y)};
                }
                chain.last = t;
                if (t + 1 >= triangles || !Shares(idx + 3 * t, idx + 3 * (t + 1))) break;
            }
            chains_.push_back(chain);
            first = chain.last + 1;
        }
        for (int r = 0; r < reached; ++r) {
            scratchIndices_.clear();
            bool whole = false;
            int lastKept = -1;
            // The clip widened by the slack, in the vertices' own floats.
            const SDL_Rect& clip = clips[r];
            const float left = static_cast<float>(clip.x - kSlack), top = static_cast<float>(clip.y - kSlack);
            const float right = static_cast<float>(clip.x + clip.w + kSlack);
            const float bottom = static_cast<float>(clip.y + clip.h + kSlack);
            for (const ChainSpan& chain : chains_) {
                if (chain.hi.x < left || chain.lo.x > right || chain.hi.y < top || chain.lo.y > bottom) continue;
                if (lastKept >= 0 && lastKept != chain.first - 1 && Shares(idx + 3 * lastKept, idx + 3 * chain.first)) {
                    whole = true;
                    break;
                }
                scratchIndices_.insert(scratchIndices_.end(), idx + 3 * chain.first, idx + 3 * (chain.last + 1));
                lastKept = chain.last;
            }
            if (whole) ok = Issue(renderer, c, &clips[r], idx, c.indexCount) && ok;
            else if (!scratchIndices_.empty())
                ok = Issue(renderer, c, &clips[r], scratchIndices_.data(), static_cast<int>(scratchIndices_.size())) &&
                     ok;
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, mode);
    return ok;
}
