#pragma once
// Text through SDL2_ttf, one texture per distinct (text, pixel size, weight),
// rendered white once and tinted per draw, so a label that changes colour
// or fades costs nothing new. Entries unused for a while are dropped. A
// steady frame finds every label in the cache and allocates nothing.
//
// Without SDL_ttf or the font files, Open says so in one warning line and
// every Draw does nothing: the game runs on without text.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/ui/TextMeasure.h"

typedef struct _TTF_Font TTF_Font;
class DrawList;

class TextCache {
public:
    static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr const char* kIconFont =
        "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
    // Frames an entry may go unused before it is dropped.
    static constexpr std::uint64_t kKeepFrames = 600;

    TextCache() = default;
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    ~TextCache() { Close(); }

    // The icon font is optional: without it, one warning, and icons are
    // drawn as plain shapes.
    bool Open(SDL_Renderer* renderer, std::filesystem::path regular = kRegularFont,
              std::filesystem::path bold = kBoldFont, std::filesystem::path icons = kIconFont);
    void Close();
    bool available() const { return renderer_ != nullptr; }

    // Output pixels taken by one line; zero when text cannot be drawn.
    glm::vec2 Measure(std::string_view line, int pixelSize, bool bold);
    // Measures lines in one face without drawing them, for text layout.
    engine::TextMeasure& measure(bool bold) { return bold ? boldMeasure_ : regularMeasure_; }
    // One line with its top-left corner at `topLeft`.
    void Draw(std::string_view line, int pixelSize, bool bold, glm::vec2 topLeft, SDL_Color color);
    // One icon glyph (UTF-8) centred on `centre`; false when there is no
    // icon font or the glyph is not in it, so the caller draws something else.
    bool DrawIcon(std::string_view glyph, int pixelSize, glm::vec2 centre, SDL_Color color);
    bool HasIcon(char32_t codePoint);
    bool iconsAvailable() const { return renderer_ != nullptr && !iconPath_.empty(); }
    // While a list is set, Draw and DrawIcon add their copies to it instead
    // of drawing (null: draw again).
    void SetDrawList(DrawList* list) { list_ = list; }
    // Ages the entries; call once per frame.
    void EndFrame();

    std::size_t entryCount() const { return entries_.size(); }
    std::uint64_t texturesMade() const { return texturesMade_; }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;  // null for text that renders to nothing
        std::uint64_t serial = 0;        // which texture made: an address may come again
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    class FaceMeasure : public engine::TextMeasure {
    public:
        FaceMeasure(TextCache& cache, bool bold) : cache_(cache), bold_(bold) {}
        float Width(std::string_view line, int pixelSize) override;
        float LineHeight(int pixelSize) override;

    private:
        TextCache& cache_;
        bool bold_;
    };

    enum class Face { Regular, Bold, Icons };
    TTF_Font* Font(int pixelSize, Face face);
    TTF_Font* Font(int pixelSize, bool bold) { return Font(pixelSize, bold ? Face::Bold : Face::Regular); }
    Entry* Find(std::string_view line, int pixelSize, Face face);

    void Copy(const Entry& e, const SDL_FRect& dst, SDL_Color color);

    SDL_Renderer* renderer_ = nullptr;
    DrawList* list_ = nullptr;
    bool ttfStarted_ = false;
    std::filesystem::path regularPath_, boldPath_, iconPath_;
    std::map<int, TTF_Font*> fonts_;  // key: pixel size * 3 + face
    std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> entries_;
    std::string scratchKey_;
    std::uint64_t frame_ = 1;
    std::uint64_t texturesMade_ = 0;
    bool reportedFailure_ = false;
    std::string scratchLine_;  // a line copied out to end in a NUL for SDL_ttf
    FaceMeasure regularMeasure_{*this, false}, boldMeasure_{*this, true};
};
