// Every text every shipped layout can show fits its rectangle in the real
// font, without being cut, on a small and a large phone screen.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/desktop/TextCache.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/GameConstants.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/UiTestScene.h"
#include "ui/screens/BannerPlacements.h"
#include "ui/screens/GameCanvas.h"
#include "ui/screens/PopupRules.h"
#include "ui/screens/PopupWin.h"
#include "ui/screens/QVNVideoAdLayout.h"
#include "ui/screens/RewardArrow.h"
#include "ui/screens/ShowInterstitialController.h"
#include "ui/screens/ShowNativeOverlayController.h"
#include "ui/screens/ShowRewardedController.h"

namespace layout_text_fit_test {
namespace {

using GameDevelopmentKit::Scripts::LayoutBuilder;

// Both tests walk this list, so a layout left out of it is not checked. The name is also the first
// half of the "layout/label" keys in kShownTexts, so a rename here has to be made there too.
const char* const kLayouts[] = {"GameCanvas",      "HomeCanvas",      "PopupContinue",   "PopupFailed",
                                "PopupNoInternet", "PopupNoVideoAds", "PopupOutOfSpace", "PopupRate",
                                "PopupReplay",     "PopupSetting",    "PopupShuffle",    "PopupSort",
                                "PopupText",       "PopupVipParking", "PopupWin",        "QVNAdBreakLandscape",
                                "QVNAdBreakPortrait"};

// Texts the game writes into a layout's labels, at their longest.
const std::map<std::string, std::vector<std::string>> kShownTexts = {
    {"PopupText/message",
     {GameText::ONE_SPACE_LEFT, GameText::CHOOSE_A_VEDICLE, PopupRules::kNotEnoughCoin, PopupRules::kVipSlotBusy,
      GameCanvas::kVipBusyToast}},
    {"GameCanvas/textLevelUI", {"LEVEL 30", "LEVEL 999"}},
    {"GameCanvas/CoinText", {"999999"}},
    {"GameCanvas/Count", {"99"}},
    {"HomeCanvas/textLevel", {"999"}},
    {"PopupWin/CoinText", {"999999"}},
    {"PopupWin/textCoinReward", {"+250"}},
    {"PopupWin/title", {PopupWin::TitleFor(30), PopupWin::TitleFor(999)}},
};

// Text is measured with the real font but not drawn: the surface and renderer exist so that the
// font cache has something to open on.
class LayoutTextFit : public UiTestScene {
protected:
    // The components are registered before a test body runs, because the tests build their layouts
    // straight away and those layouts use them.
    void SetUp() override {
        UiTestScene::SetUp();
        // The screens' own layout components, as the game registers them.
        ShowRewardedController::RegisterLayoutComponent();
        ShowInterstitialController::RegisterLayoutComponent();
        RewardArrow::RegisterLayoutComponent();
        QVNVideoAdLayout::RegisterLayoutComponent();
        BannerPlacements::RegisterLayoutComponents();
        ShowNativeOverlayController::RegisterLayoutComponent();
        ASSERT_NE(GameCanvas::Instance(), nullptr);  // registers the HUD's panels
        // 64 x 64 is enough, since the screen sizes under test come in only as the pixels-per-unit
        // factor.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        // A failed surface leaves the renderer null, so the one assertion below catches both
        // failures and prints SDL's reason.
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        ASSERT_TRUE(fonts_.Open(renderer_)) << "the UI font must be installed";
    }
    // The order is the reverse of SetUp: the fonts were opened on the renderer, and the software
    // renderer draws into the surface. GoogleTest also runs this after a failed assertion in
    // SetUp, hence the null checks.
    void TearDown() override {
        fonts_.Close();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        UiTestScene::TearDown();
    }

    TextCache fonts_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST_F(LayoutTextFit, EveryTextFitsItsRectAtBothScreenSizes) {
    // Counts the labels each table key matched, so that a key left behind by a renamed label is
    // found at the end.
    std::map<std::string, int> tableUses;
    int checked = 0;
    for (const char* layout : kLayouts) {
        engine::GameObject* root = LayoutBuilder::Build(layout);
        ASSERT_NE(root, nullptr) << layout << ": " << (errors_.empty() ? "" : errors_.back());
        std::vector<engine::Text*> labels;
        root->GetComponentsInChildren(labels, true);
        for (engine::Text* label : labels) {
            // For example "PopupWin/title". Labels of one layout that share a name share the key,
            // and each is tried with the table's texts.
            const std::string key = std::string(layout) + "/" + label->gameObject().name();
            // The text from the layout itself is tried first, then the longer ones the game may
            // write over it.
            std::vector<std::string> texts{label->text()};
            if (auto it = kShownTexts.find(key); it != kShownTexts.end()) {
                texts.insert(texts.end(), it->second.begin(), it->second.end());
                ++tableUses[key];
            }
            // In layout units; it is scaled to pixels for each screen size below.
            const engine::Rect rect = label->rectTransform().canvasRect();
            for (float unit : {0.5f, 1.0f}) {  // 540 x 960 and 1080 x 1920
                for (const std::string& text : texts) {
                    if (text.empty()) continue;
                    label->SetText(text);
                    // The fit works in pixels: a 400 x 120 rectangle at 0.5 gives the text 200 x
                    // 60, and the last argument scales the label's font sizes by the same factor.
                    const engine::TextFit& fit = label->Fitted(fonts_.measure(label->face() == engine::Text::Face::Bold), rect.width * unit, rect.height * unit, unit);
                    ++checked;
                    EXPECT_FALSE(fit.cut()) << key << " \"" << text << "\" at " << unit << " px per unit is cut";
                    // Half a pixel of slack absorbs rounding between whole-pixel font sizes and
                    // scaled rectangles.
                    EXPECT_LE(fit.height(), rect.height * unit + 0.5f) << key << " \"" << text << "\"";
                    for (const engine::TextLine& line : fit.lines())
                        EXPECT_LE(line.width, rect.width * unit + 0.5f) << key << " \"" << text << "\"";
                }
            }
        }
        engine::GameObject::Destroy(root);
    }
    // operator[] yields 0 for a key that matched nothing, so a stale entry fails here instead of
    // going untested.
    for (const auto& [key, texts] : kShownTexts) EXPECT_GT(tableUses[key], 0) << key << " names no label";
    // Keeps the test from passing because the loops found next to no labels.
    EXPECT_GT(checked, 100);
}

// A popup's title fits inside its title bar only when its own rectangle is
// the bar's inside: a "stretch" with a "size" made it the bar plus that size,
// so the fit above never shrank a long "LEVEL 12 COMPLETE!" and it ran past
// both ends of the bar.
TEST_F(LayoutTextFit, EveryPopupTitleLiesInsideItsTitleBar) {
    int titles = 0;
    for (const char* layout : kLayouts) {
        engine::GameObject* root = LayoutBuilder::Build(layout);
        ASSERT_NE(root, nullptr) << layout;
        std::vector<engine::Text*> labels;
        root->GetComponentsInChildren(labels, true);
        for (engine::Text* label : labels) {
            // Null for a label with no parent; the filter below tests that before it reads the
            // name.
            engine::GameObject* bar = label->gameObject().parent();
            if (label->gameObject().name() != "title" || !bar || bar->name() != "titleBar") continue;
            ++titles;
            const engine::Rect title = label->rectTransform().canvasRect();
            // Both rectangles are in canvas space, so their edges compare directly without
            // converting from parent to child.
            const engine::Rect inside = bar->GetComponent<engine::RectTransform>()->canvasRect();
            // The 0.01 units only forgive float rounding where title and bar share an edge.
            EXPECT_GE(title.x, inside.x - 0.01f) << layout;
            EXPECT_GE(title.y, inside.y - 0.01f) << layout;
            EXPECT_LE(title.x + title.width, inside.x + inside.width + 0.01f) << layout;
            EXPECT_LE(title.y + title.height, inside.y + inside.height + 0.01f) << layout;
        }
        engine::GameObject::Destroy(root);
    }
    // Titles are found by object name, so renaming "title" or "titleBar" would otherwise leave
    // nothing to compare and still pass.
    EXPECT_GE(titles, 9);
}

}  // namespace
}  // namespace layout_text_fit_test
