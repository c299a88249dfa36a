// A layout naming a sprite or a font the game does not have still loads, with
// one warning naming each, and draws plainly: the sprite's shape in its
// colour, the text in the bold face. A text too long for its rectangle even
// at its smallest size is cut with an ellipsis and never drawn outside it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/DesktopRenderSupport.h"
#include "engine/Log.h"
#include "engine/Input.h"
#include "engine/ui/Text.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/UiTestScene.h"

namespace layout_bad_input_test {
namespace {

using desktoptest::Picture;

class LayoutBadInput : public UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        engine::Screen::Set(1080, 1920);
        sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Warning) warnings_.emplace_back(text);
        });
    }
    void TearDown() override {
        engine::Log::RemoveSink(sink_);
        UiTestScene::TearDown();
    }

    // A black screen with `children` on it (reference canvas 1080 x 1920,
    // positions from its centre, y up); it replaces the one built before.
    engine::GameObject* Build(const std::string& children) {
        if (root_) root_->SetActive(false);
        root_ = GameDevelopmentKit::Scripts::LayoutBuilder::BuildFromText(
            fmt::format(R"({{"name": "Odd", "canvas": {{"sortingOrder": 0}}, "children": [
                {{"name": "back", "type": "image", "color": "#000000", "size": [1080, 1920]}}, {}]}})",
                        children),
            "Layouts/Odd");
        if (root_) root_->SetActive(true);  // built hidden, as popups are
        return root_;
    }
    static std::string Label(const std::string& text, const std::string& font, int size, int minSize = 0) {
        return fmt::format(R"({{"name": "label", "type": "text", "text": "{}", {} "fontSize": {}, "minFontSize": {},
                               "color": "#FFFFFF", "pos": [0, -400], "size": [400, 120]}})",
                           text, font.empty() ? "" : "\"font\": \"" + font + "\",", size, minSize);
    }
    // Lit pixels inside and outside the label's rectangle (at 540 x 960:
    // x 170..370, y 650..710).
    static std::pair<int, int> LitInsideAndOutside(const Picture& p) {
        int inside = 0, outside = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (p.At(x, y).r > 100) (x >= 170 && x < 370 && y >= 650 && y < 710 ? inside : outside) += 1;
        return {inside, outside};
    }

    desktoptest::SoftwareTarget target_{540, 960};
    engine::GameObject* root_ = nullptr;
    std::vector<std::string> warnings_;

private:
    int sink_ = 0;
};

TEST_F(LayoutBadInput, UnknownSpriteAndFontLoadWithOneWarningEachAndDrawPlainly) {
    ASSERT_TRUE(target_.frame().text().available()) << "the DejaVu font is not installed";
    ASSERT_NE(Build(Label("LEVEL 12", "bold", 60)), nullptr);
    const Picture bold = target_.Draw(scene_);
    ASSERT_NE(Build(Label("LEVEL 12", "regular", 60)), nullptr);
    const Picture regular = target_.Draw(scene_);
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();

    ASSERT_NE(Build(Label("LEVEL 12", "NoSuchFont", 60) + R"(, {"name": "plate", "type": "image",
        "sprite": "no_such_picture", "shape": "rect", "color": "#FF0000", "pos": [0, 400], "size": [200, 200]})"),
              nullptr);
    const Picture odd = target_.Draw(scene_);
    EXPECT_TRUE(errors_.empty());
    ASSERT_EQ(warnings_.size(), 2u);
    EXPECT_NE(warnings_[0].find("no_such_picture"), std::string::npos) << warnings_[0];
    EXPECT_NE(warnings_[1].find("NoSuchFont"), std::string::npos) << warnings_[1];

    // The text in the bold face, pixel for pixel; the regular face differs.
    auto label = [](const Picture& p) {
        std::vector<int> lit;
        for (int y = 650; y < 710; ++y)
            for (int x = 170; x < 370; ++x) lit.push_back(p.At(x, y).r);
        return lit;
    };
    EXPECT_EQ(label(odd), label(bold));
    EXPECT_NE(label(regular), label(bold));
    EXPECT_GT(LitInsideAndOutside(bold).first, 300);
    // The sprite's plain shape: a red square of its size (100 x 100 pixels here).
    int red = 0;
    for (int y = 0; y < odd.height; ++y)
        for (int x = 0; x < odd.width; ++x) red += desktoptest::Near(odd.At(x, y), {1, 0, 0, 1}, 8) ? 1 : 0;
    EXPECT_NEAR(red, 100 * 100, 300);
}

TEST_F(LayoutBadInput, TextTooLongEvenAtItsSmallestSizeIsCutWithAnEllipsisInsideItsRect) {
    ASSERT_TRUE(target_.frame().text().available()) << "the DejaVu font is not installed";
    const std::string words = "THIS SENTENCE IS FAR TOO LONG FOR ITS SMALL BOX AT ANY SIZE";
    ASSERT_NE(Build(Label(words, "", 60, 48)), nullptr);
    const Picture cut = target_.Draw(scene_);
    auto* text = root_->GetComponentInChildren<engine::Text>();
    ASSERT_NE(text, nullptr);
    // The fit the renderer made, read back from the label's cache.
    const engine::TextFit& fit = text->Fitted(target_.frame().text().measure(true), 200, 60, 0.5f);
    ASSERT_TRUE(fit.cut());
    ASSERT_FALSE(fit.lines().empty());
    EXPECT_TRUE(fit.lines().back().ellipsis);
    EXPECT_EQ(fit.pixelSize(), 24) << "the smallest size, 48 layout units at half scale";
    const auto [inside, outside] = LitInsideAndOutside(cut);
    EXPECT_GT(inside, 300);
    EXPECT_EQ(outside, 0);

    // The same lines without the ellipsis light fewer pixels: the "…" is drawn.
    std::string kept;
    for (const engine::TextLine& line : fit.lines())
        kept += (kept.empty() ? "" : "\\n") + words.substr(line.begin, line.length);
    ASSERT_NE(Build(Label(kept, "", 48, 48)), nullptr);
    const Picture plain = target_.Draw(scene_);
    EXPECT_LT(LitInsideAndOutside(plain).first + 20, inside);
}

}  // namespace
}  // namespace layout_bad_input_test
