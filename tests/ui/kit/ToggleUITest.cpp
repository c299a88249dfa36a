/*
 * Builds a ToggleUI from layout text and moves it in its two ways: SetUI, which places the knob at
 * once and stays silent, and a click, which slides the knob over time and reports the new state
 * through OnSwitch. The fixture records what OnSwitch reports in `heard`, and the tests read the
 * knob position, the button's lock and that record at chosen moments of the slide.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/ToggleUI.h"
#include "ui/kit/UiTestScene.h"

namespace toggle_ui_test {
namespace {

using GameDevelopmentKit::Scripts::LayoutBuilder;

class ToggleUITest : public UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        // The knob starts at x 50, which equals maxX, so the toggle begins in its on position and
        // the first click is expected to report false.
        engine::GameObject* root = LayoutBuilder::BuildFromText(R"({
          "name": "Settings", "canvas": {},
          "children": [{"name": "musicToggle", "type": "button", "size": [200, 90], "shape": "rounded",
                        "components": [{"type": "ToggleUI", "knob": "Knob", "spriteOn": "on", "spriteOff": "off",
                                        "minX": -50, "maxX": 50}],
                        "children": [{"name": "Knob", "type": "image", "size": [80, 80], "shape": "circle",
                                      "pos": [50, 0], "raycast": false}]}]})",
                                                                "test");
        ASSERT_NE(root, nullptr);
        root->SetActive(true);
        toggle = root->FindChild("musicToggle")->GetComponent<ToggleUI>();
        // Subscribed before any test body runs, so an empty `heard` proves that no switch was
        // reported.
        toggle->OnSwitch.Add(engine::Delegate<void(bool)>::FromLambda(this, [this](bool on) { heard.push_back(on); }));
    }
    float KnobX() const { return toggle->imageSwitch->rectTransform().anchoredPosition().x; }

    ToggleUI* toggle = nullptr;
    std::vector<bool> heard;
};

TEST_F(ToggleUITest, SetUIMovesTheKnobAtOnceWithoutNotifying) {
    toggle->SetUI(false);
    EXPECT_FLOAT_EQ(KnobX(), -50.0f);
    EXPECT_EQ(toggle->imageSwitch->sprite(), "off");
    EXPECT_FALSE(toggle->isOn);
    toggle->SetUI(true);
    EXPECT_FLOAT_EQ(KnobX(), 50.0f);
    EXPECT_TRUE(heard.empty());
}

TEST_F(ToggleUITest, ClickSlidesOnUnscaledTimeLocksTheButtonAndNotifiesTheNewState) {
    engine::Time::SetTimeScale(0.0f);  // a paused game still moves the knob
    toggle->button()->Press();
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_FALSE(toggle->button()->interactable()) << "no second click mid-slide";
    // Pressed while locked: the press must be swallowed, leaving the single entry from the first
    // click.
    toggle->button()->Press();
    EXPECT_EQ(heard.size(), 1u);

    // After 0.1 s the knob must be strictly between the two ends, and after 0.3 s in total it must
    // rest at -50 with the button free again.
    Run(0.1);
    EXPECT_LT(KnobX(), 50.0f);
    EXPECT_GT(KnobX(), -50.0f);
    Run(0.2);
    EXPECT_FLOAT_EQ(KnobX(), -50.0f);
    EXPECT_TRUE(toggle->button()->interactable());

    toggle->button()->Press();
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(ToggleUITest, SetUIDuringASlideStopsItWhereSetAndUnlocksTheButton) {
    toggle->OnClickSwitch();
    Run(0.05);
    toggle->SetUI(true);
    // Longer than the rest of the slide. Had SetUI left it running, the knob would end at -50 and
    // not stay at 50.
    Run(0.3);
    EXPECT_FLOAT_EQ(KnobX(), 50.0f);
    EXPECT_TRUE(toggle->button()->interactable());
}

}  // namespace
}  // namespace toggle_ui_test
