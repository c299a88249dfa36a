/*
 * Drives a scaled button with pointer presses and checks its size over time and its click sound.
 * The fixture sets the screen, builds a one-button layout and steps one frame; Press and Release
 * then act on the button, and Run plays the animation on.
 */
#include <gtest/gtest.h>

#include "data/AudioManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasMapping.h"
#include "ui/kit/GameButton.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/UiTestScene.h"

namespace game_button_test {
namespace {

using GameDevelopmentKit::Scripts::LayoutBuilder;

class GameButtonTest : public UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        engine::Screen::Set(1080, 1920);
        // Centred in the canvas; the reference canvas maps 1:1 onto this screen.
        engine::GameObject* root = LayoutBuilder::BuildFromText(R"({
          "name": "Hud", "canvas": {},
          "children": [{"name": "Play", "type": "button", "size": [300, 120], "scale": 1.5,
                        "components": [{"type": "GameButton", "preset": "Default"}]}]})",
                                                                "test");
        ASSERT_NE(root, nullptr);
        root->SetActive(true);
        button = root->FindChild("Play")->GetComponent<GameButton>();
        scene_.Step(1.0 / 60.0);
    }
    float ScaleX() const { return button->transform().localScale().x; }
    // Half of 1080 x 1920: the layout gives the button no position, so it sits at the screen's
    // centre.
    void Press() { engine::Input::PointerPressed({540, 960}); }
    void Release() { engine::Input::PointerReleased({540, 960}); }

    GameButton* button = nullptr;
};

TEST_F(GameButtonTest, HeldPressStaysAtPressedSizeUntilRelease) {
    EXPECT_FLOAT_EQ(button->originalScale.x, 1.5f);
    Press();
    Run(0.1);
    EXPECT_LT(ScaleX(), 1.5f);
    EXPECT_GT(ScaleX(), 1.2f);
    Run(1.0);
    // The pressed size is relative to the layout's own scale: 1.5 x 0.8 = 1.2, reached well within
    // the 1.1 s held so far.
    EXPECT_FLOAT_EQ(ScaleX(), 1.5f * 0.8f);
    Release();
    Run(0.5);
    EXPECT_FLOAT_EQ(ScaleX(), 1.5f);
}

TEST_F(GameButtonTest, QuickTapGrowsBackFromThePressedSizeNotFromMidway) {
    Press();
    // Too short for the press to reach 1.2. Two frames after the release the scale must be under
    // 1.3, which growing back from the midway size would miss.
    Run(0.05);
    Release();
    scene_.Step(1.0 / 60.0);
    scene_.Step(1.0 / 60.0);
    // The release starts from the fixed pressed size, below where the
    // interrupted press had got to.
    EXPECT_LT(ScaleX(), 1.5f * 0.8f + 0.1f);
    Run(0.5);
    EXPECT_FLOAT_EQ(ScaleX(), 1.5f);
}

TEST_F(GameButtonTest, PressPlaysTheClickSoundOnceOnPointerDown) {
    engine::GameObject::Create("Audio")->AddComponent<AudioManager>();
    Press();
    Run(0.1);
    Release();
    Run(0.3);
    EXPECT_EQ(TraceOf("sound", "key"), std::vector<std::string>{"ButtonClick"});
}

}  // namespace
}  // namespace game_button_test
