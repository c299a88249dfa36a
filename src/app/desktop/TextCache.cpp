/*
 * Turns lines of text and icon glyphs into cached SDL textures and draws or measures them. Open
 * must succeed first, since a null renderer makes the lookups give up. Measure, Draw and DrawIcon
 * all go through Find, which renders a missing line with a font from Font and stamps the entry
 * with the current frame. Copy then tints the texture, either into the draw list or straight to
 * the renderer. EndFrame advances the frame count and drops stale entries.
 */
#include "app/desktop/TextCache.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include <SDL_ttf.h>

#include "app/desktop/DrawList.h"
#include "engine/Log.h"

namespace {

constexpr int kMinPixelSize = 4;
constexpr int kMaxPixelSize = 400;

}  // namespace

bool TextCache::Open(SDL_Renderer* renderer, std::filesystem::path regular, std::filesystem::path bold,
                     std::filesystem::path icons) {
    // Reopening starts from nothing, so a failed return below leaves the renderer null and the
    // cache unavailable.
    Close();
    std::error_code ec;
    if (!std::filesystem::exists(regular, ec) || !std::filesystem::exists(bold, ec)) {
        engine::Log::Warningf("Text: the font {} or {} is missing (install fonts-dejavu-core); texts are not drawn",
                              regular.string(), bold.string());
        return false;
    }
    // SDL_ttf counts its starts: each cache starts it and quits it once,
    // so a second cache (two renderers at once) keeps its fonts when the
    // first closes.
    if (TTF_Init() != 0) {
        engine::Log::Warningf("Text: SDL_ttf cannot start ({}); texts are not drawn", TTF_GetError());
        return false;
    }
    ttfStarted_ = true;
    regularPath_ = std::move(regular);
    boldPath_ = std::move(bold);
    // Emptied first so that a path from an earlier Open cannot keep icons switched on when the
    // font is now missing.
    iconPath_.clear();
    if (std::filesystem::exists(icons, ec)) {
        iconPath_ = std::move(icons);
    } else {
        engine::Log::Warningf("Text: the icon font {} is missing (install fonts-material-design-icons-iconfont); "
                              "icons are drawn as plain shapes",
                              icons.string());
    }
    renderer_ = renderer;
    return true;
}

// Can be called repeatedly, as Open and the destructor both do. Textures belong to the renderer,
// so this has to run before that renderer is destroyed. Fonts are closed before TTF_Quit, which
// must come last.
void TextCache::Close() {
    for (auto& [key, entry] : entries_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    entries_.clear();
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    fonts_.clear();
    if (ttfStarted_) TTF_Quit();
    ttfStarted_ = false;
    renderer_ = nullptr;
}

TTF_Font* TextCache::Font(int pixelSize, Face face) {
    // Three faces per size keep the keys apart: size 24 gives 72 regular, 73 bold and 74 icons,
    // and size 25 starts at 75.
    int key = pixelSize * 3 + static_cast<int>(face);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    const std::filesystem::path& path =
        face == Face::Bold ? boldPath_ : face == Face::Icons ? iconPath_ : regularPath_;
    if (path.empty()) return fonts_.emplace(key, nullptr).first->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font && !reportedFailure_) {
        engine::Log::Warningf("Text: cannot open {} at {} px: {}", path.string(), pixelSize, TTF_GetError());
        reportedFailure_ = true;
    }
    // A failed open is stored as null too, so the file is not tried again on each call.
    fonts_.emplace(key, font);
    return font;
}

// Asks SDL_ttf for the width without rendering, so measuring for layout makes no texture and no
// cache entry.
float TextCache::FaceMeasure::Width(std::string_view line, int pixelSize) {
    if (!cache_.renderer_ || line.empty()) return 0.0f;
    TTF_Font* font = cache_.Font(std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize), bold_);
    if (!font) return 0.0f;
    cache_.scratchLine_.assign(line);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, cache_.scratchLine_.c_str(), &w, &h) != 0) return 0.0f;
    return static_cast<float>(w);
}

float TextCache::FaceMeasure::LineHeight(int pixelSize) {
    const int clamped = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    TTF_Font* font = cache_.renderer_ ? cache_.Font(clamped, bold_) : nullptr;
    // Without a font, layout still gets a usable height in proportion to the size: 20 px gives
    // 23.4.
    return font ? static_cast<float>(TTF_FontHeight(font)) : static_cast<float>(clamped) * 1.17f;
}

// Returns the entry for a line, rendering it on first use, or null when the cache is closed or the
// line is empty. The pointer stays good while other entries are added, but not past an EndFrame
// that drops it or a Close.
TextCache::Entry* TextCache::Find(std::string_view line, int pixelSize, Face face) {
    if (!renderer_ || line.empty()) return nullptr;
    // Clamped before the key is built, so requests for 400 and 1000 px share one entry.
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    // The key is rebuilt in a kept buffer: once its capacity has grown to the
    // longest label, building it allocates nothing.
    char number[16];
    auto [end, ec] = std::to_chars(number, number + sizeof number, pixelSize);
    scratchKey_.clear();
    // Face letter, size, colon, then the text: "Go" in bold at 24 px becomes "B24:Go". The colon
    // keeps a text that starts with digits from running into the size.
    scratchKey_.push_back(face == Face::Bold ? 'B' : face == Face::Icons ? 'I' : 'R');
    scratchKey_.append(number, end);
    scratchKey_.push_back(':');
    scratchKey_.append(line);

    auto it = entries_.find(std::string_view(scratchKey_));
    if (it == entries_.end()) {
        Entry entry;
        if (TTF_Font* font = Font(pixelSize, face)) {
            std::string text(line);
            SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
            if (surface) {
                entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
                entry.width = surface->w;
                entry.height = surface->h;
                SDL_FreeSurface(surface);
                if (entry.texture) {
                    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
                    entry.serial = ++texturesMade_;
                }
            }
            if (!entry.texture && !reportedFailure_) {
                engine::Log::Warningf("Text: cannot draw \"{}\": {}", text, SDL_GetError());
                reportedFailure_ = true;
            }
        }
        // Stored even when rendering failed, so a line that cannot be drawn is not rendered again
        // each frame; callers must check the texture.
        it = entries_.emplace(scratchKey_, entry).first;
    }
    // Measuring through Measure also counts as use and keeps the entry alive.
    it->second.lastUsed = frame_;
    return &it->second;
}

glm::vec2 TextCache::Measure(std::string_view line, int pixelSize, bool bold) {
    Entry* e = Find(line, pixelSize, bold ? Face::Bold : Face::Regular);
    return e ? glm::vec2(static_cast<float>(e->width), static_cast<float>(e->height)) : glm::vec2(0.0f);
}

bool TextCache::HasIcon(char32_t codePoint) {
    if (!iconsAvailable()) return false;
    // Which glyphs a font holds does not depend on its size, so one fixed size serves every query.
    TTF_Font* font = Font(32, Face::Icons);
    return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(codePoint)) != 0;
}

bool TextCache::DrawIcon(std::string_view glyph, int pixelSize, glm::vec2 centre, SDL_Color color) {
    if (!iconsAvailable()) return false;
    Entry* e = Find(glyph, pixelSize, Face::Icons);
    if (!e || !e->texture) return false;
    // Fully transparent counts as drawn; returning false would make the caller draw its substitute
    // shape.
    if (color.a == 0) return true;
    const float w = static_cast<float>(e->width), h = static_cast<float>(e->height);
    Copy(*e, SDL_FRect{centre.x - 0.5f * w, centre.y - 0.5f * h, w, h}, color);
    return true;
}

void TextCache::Draw(std::string_view line, int pixelSize, bool bold, glm::vec2 topLeft, SDL_Color color) {
    Entry* e = Find(line, pixelSize, bold ? Face::Bold : Face::Regular);
    if (!e || !e->texture || color.a == 0) return;
    Copy(*e, SDL_FRect{topLeft.x, topLeft.y, static_cast<float>(e->width), static_cast<float>(e->height)}, color);
}

void TextCache::Copy(const Entry& e, const SDL_FRect& dst, SDL_Color color) {
    if (list_) {
        list_->Copy(e.texture, e.serial, dst, color);
        return;
    }
    // The texture is shared by every draw of this line and keeps its last tint, so colour and
    // alpha are set each time. The glyphs are white, so the modulation yields exactly the colour
    // asked for.
    SDL_SetTextureColorMod(e.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(e.texture, color.a);
    SDL_RenderCopyF(renderer_, e.texture, nullptr, &dst);
}

void TextCache::EndFrame() {
    ++frame_;
    // Sweeps once every 120 frames rather than walking the map each time. An entry last used in
    // frame 119 goes at frame 720 (601 > 600); one last used in frame 120 stays until 840.
    if (frame_ % 120 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            // erase returns the next iterator; the erased one may not be advanced.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}
