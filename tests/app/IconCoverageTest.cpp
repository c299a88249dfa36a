// Every sprite a shipped layout or screen can show has a picture: an entry in
// the icon table, and for the glyph kinds a glyph the icon font really has.
// A layout naming a sprite the table lacks still builds, with one warning.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "app/desktop/TextCache.h"
#include "engine/Log.h"
#include "ui/kit/IconTable.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/UiTestScene.h"
#include "ui/screens/PopupRate.h"

namespace icon_coverage_test {
namespace {

using GameDevelopmentKit::Scripts::Icon;
using GameDevelopmentKit::Scripts::IconTable;

// Walks the whole JSON tree depth first and adds each non-empty string found under the three
// sprite keys. A key that is absent, empty or not a string is skipped, and the set folds repeats
// into one entry.
void CollectSprites(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object())
        for (const char* key : {"sprite", "spriteOn", "spriteOff"})
            if (auto it = j.find(key); it != j.end() && it->is_string() && !it->get<std::string>().empty())
                out.insert(it->get<std::string>());
    // Iterating an object yields its values, so nested objects and arrays are both reached; a
    // scalar ends the recursion.
    if (j.is_object() || j.is_array())
        for (const auto& member : j) CollectSprites(member, out);
}

TEST(IconCoverage, EverySpriteOfEveryLayoutHasAPictureTheFontCanDraw) {
    std::set<std::string> sprites;
    // Looks only at the folder's direct entries, and each must parse as JSON: a parse error throws
    // and fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(CURBSIDE_ASSETS_DIR) / "Layouts")) {
        std::ifstream in(entry.path());
        CollectSprites(nlohmann::json::parse(in), sprites);
    }
    // Without a lower bound, a run that collected few or no sprites would pass the loop below with
    // nothing checked.
    ASSERT_GT(sprites.size(), 15u);
    // Sprites the screens set while they run.
    const PopupRate rate;
    sprites.insert(rate.starLight);
    sprites.insert(rate.starDark);
    for (const std::string& sprite : sprites) EXPECT_NE(IconTable::Find(sprite), nullptr) << sprite << " has no picture";

    // A software renderer draws into a plain surface, so the font check needs no window. If the
    // surface fails, the renderer stays null and the assert below reports both cases.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        // The inner scope ends the cache before the renderer it was opened with is destroyed.
        TextCache fonts;
        ASSERT_TRUE(fonts.Open(renderer));
        ASSERT_TRUE(fonts.iconsAvailable()) << "install fonts-material-design-icons-iconfont";
        for (const Icon& icon : IconTable::All()) {
            const bool usesGlyph = icon.kind == Icon::Kind::Glyph || icon.kind == Icon::Kind::Badge ||
                                   icon.kind == Icon::Kind::Dimmed;
            if (usesGlyph) {
                EXPECT_TRUE(fonts.HasIcon(icon.glyph)) << icon.sprite << " names a glyph the font lacks";
            }
            if (icon.kind == Icon::Kind::Label) {
                EXPECT_FALSE(icon.label.empty()) << icon.sprite;
            }
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

TEST(IconCoverage, Utf8EncodesEveryLength) {
    char out[4];
    EXPECT_EQ(IconTable::Utf8(U'$', out), "$");
    EXPECT_EQ(IconTable::Utf8(U'\u00E9', out), "\xC3\xA9");
    // 0xE8B8 splits into bits 1110, 100010 and 111000; with the lead 0xE0 and the continuation
    // mark 0x80 these give EE, A2, B8.
    EXPECT_EQ(IconTable::Utf8(0xE8B8, out), "\xEE\xA2\xB8");
    EXPECT_EQ(IconTable::Utf8(0x1F600, out), "\xF0\x9F\x98\x80");
}

class UnknownSprite : public UiTestScene {};

TEST_F(UnknownSprite, LayoutStillBuildsWithOneWarning) {
    std::vector<std::string> warnings;
    // The sink holds a reference to the local vector, so it must be removed before the test
    // returns.
    const int sink = engine::Log::AddSink([&warnings](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(text);
    });
    engine::GameObject* root = GameDevelopmentKit::Scripts::LayoutBuilder::BuildFromText(
        R"({"name": "Odd", "children": [{"name": "a", "type": "image", "sprite": "no_such_picture"},
                                        {"name": "b", "type": "image", "sprite": "trophy"}]})",
        "Layouts/Odd");
    // Comes before the asserts, since a failing one returns at once and would leave the sink
    // registered.
    engine::Log::RemoveSink(sink);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(errors_.empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no_such_picture"), std::string::npos) << warnings[0];
    EXPECT_EQ(warnings[0].find("trophy"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace icon_coverage_test
