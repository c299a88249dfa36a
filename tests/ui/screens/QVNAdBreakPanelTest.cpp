/*
 * Checks that the ad break panel takes its layout from the screen shape at the first show, is
 * reused by the next show and is forgotten when its scene ends. The tests drive the static Show
 * and Hide and read s_Instance, so they rely on starting with no panel left from an earlier scene.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "ui/screens/QVNAdBreakPanel.h"

namespace qvn_ad_break_panel_test {
namespace {

struct OrientationCase {
    const char* name;
    int width, height;
    const char* layout;
};

// Cases print by name in test lists and failure messages, not as bytes.
void PrintTo(const OrientationCase& c, std::ostream* os) { *os << c.name; }

class AdBreakOrientation : public ::testing::TestWithParam<OrientationCase> {
protected:
    // The screen size outlives the test, so it goes back to 1080 x 1920 for the tests that follow.
    ~AdBreakOrientation() override { engine::Screen::Set(1080, 1920); }
    engine::Scene scene;
};

TEST_P(AdBreakOrientation, IsBuiltOnceFromTheLayoutOfTheScreenShape) {
    engine::Screen::Set(GetParam().width, GetParam().height);
    QVNAdBreakPanel::Show();
    ASSERT_NE(QVNAdBreakPanel::s_Instance, nullptr);
    engine::GameObject& panel = QVNAdBreakPanel::s_Instance->gameObject();
    EXPECT_EQ(panel.name(), GetParam().layout);
    EXPECT_TRUE(panel.activeSelf());

    QVNAdBreakPanel::Hide();
    EXPECT_FALSE(panel.activeSelf());
    // The shape turns while the panel is hidden, so a rebuild would pick the other layout; an
    // unchanged address shows the first panel was kept.
    engine::Screen::Set(GetParam().height, GetParam().width);
    QVNAdBreakPanel::Show();
    EXPECT_EQ(&QVNAdBreakPanel::s_Instance->gameObject(), &panel) << "reused, not rebuilt";
    EXPECT_TRUE(panel.activeSelf());
}

INSTANTIATE_TEST_SUITE_P(QVNAdBreakPanel, AdBreakOrientation,
                         ::testing::Values(OrientationCase{"Portrait", 1080, 1920, "QVNAdBreakPortrait"},
                                           OrientationCase{"Landscape", 1920, 1080, "QVNAdBreakLandscape"}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The scene ends with the panel still showing, so s_Instance has to be cleared by the teardown,
// without a Hide before it.
TEST(QVNAdBreakPanelLifetime, IsForgottenWithItsScene) {
    { engine::Scene scene; QVNAdBreakPanel::Show(); }
    EXPECT_EQ(QVNAdBreakPanel::s_Instance, nullptr);
    QVNAdBreakPanel::Hide();  // nothing to hide: must not touch a freed panel
}

}  // namespace
}  // namespace qvn_ad_break_panel_test
