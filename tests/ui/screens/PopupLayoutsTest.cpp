/*
 * Builds popups from their layout files and checks both outcomes. One parameterised test runs over
 * a table of shipped popups: the first Instance() call builds a hidden box, the second returns the
 * same one, and showing it must log no error. The broken cases put a bad layout in place before
 * the first Instance() call, and expect a null popup with a single logged error.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ui/screens/PopupContinue.h"
#include "ui/screens/PopupFailed.h"
#include "ui/screens/PopupNoInternet.h"
#include "ui/screens/PopupNoVideoAds.h"
#include "ui/screens/PopupOutOfSpace.h"
#include "ui/screens/PopupRate.h"
#include "ui/screens/PopupReplay.h"
#include "ui/screens/PopupSetting.h"
#include "ui/screens/PopupShuffle.h"
#include "ui/screens/PopupSort.h"
#include "ui/screens/PopupTestScene.h"
#include "ui/screens/PopupVipParking.h"
#include "ui/screens/PopupWin.h"

namespace popup_layouts_test {
namespace {

// Pairs the expected box name with a way to fetch the popup; the name also serves as the test's
// suffix.
struct LayoutCase {
    const char* name;
    // A function rather than a pointer, because the table is filled before any test scene exists.
    // The popup is built only when the test body makes the call, and it comes back as the common
    // base type.
    std::function<GameDevelopmentKit::Scripts::BaseBox*()> instance;
};

// Cases print by name in test lists and failure messages, not as bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// A popup added here is covered by the test below without further code. The name must match
// boxName() exactly and be unique, since it also names the test.
const LayoutCase kPopups[] = {
    {"PopupWin", [] { return PopupWin::Instance(); }},
    {"PopupReplay", [] { return PopupReplay::Instance(); }},
    {"PopupOutOfSpace", [] { return PopupOutOfSpace::Instance(); }},
    {"PopupContinue", [] { return PopupContinue::Instance(); }},
    {"PopupFailed", [] { return PopupFailed::Instance(); }},
    {"PopupSort", [] { return PopupSort::Instance(); }},
    {"PopupShuffle", [] { return PopupShuffle::Instance(); }},
    {"PopupVipParking", [] { return PopupVipParking::Instance(); }},
    {"PopupSetting", [] { return PopupSetting::Instance(); }},
    {"PopupRate", [] { return PopupRate::Instance(); }},
    {"PopupNoInternet", [] { return PopupNoInternet::Instance(); }},
    {"PopupNoVideoAds", [] { return PopupNoVideoAds::Instance(); }},
};

class ShippedPopupLayout : public PopupTestScene, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ShippedPopupLayout, BuildsHiddenOnceAndShowsWithoutErrors) {
    BaseBox* popup = GetParam().instance();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->boxName(), GetParam().name);
    EXPECT_FALSE(Shown(popup)) << "popups start hidden";
    EXPECT_EQ(GetParam().instance(), popup) << "one instance, reused";
    popup->Show();
    // Lets the opening run for half a second, so that errors logged in later frames are caught as
    // well as those from Show().
    Run(0.5);
    // The streamed message is evaluated only on failure, when the list has a first element.
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

INSTANTIATE_TEST_SUITE_P(Popups, ShippedPopupLayout, ::testing::ValuesIn(kPopups),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

class BrokenPopupLayout : public PopupTestScene {};

TEST_F(BrokenPopupLayout, LayoutMissingAWidgetIsOneErrorAndNoPopup) {
    // Valid JSON whose one child is a button, so the failure comes from building the popup and not
    // from parsing the text.
    WriteLayout("PopupWin", R"({"name": "PopupWin", "canvas": {}, "children": [
        {"name": "NextGame", "type": "button"}]})");
    EXPECT_EQ(PopupWin::Instance(), nullptr);
    // ASSERT, because the next line reads the first element.
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("PopupWin"), std::string::npos) << errors_[0];
    EXPECT_EQ(engine::GameObject::Find("PopupWin"), nullptr) << "nothing half-made is left";
}

TEST_F(BrokenPopupLayout, TextThatIsNotJsonIsOneErrorAndTheGameGoesOn) {
    // Cut off after the opening brace, so this one fails as text before any widget can be looked
    // up.
    WriteLayout("PopupFailed", "{ not json");
    EXPECT_EQ(PopupFailed::Instance(), nullptr);
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_NE(PopupSort::Instance(), nullptr) << "other popups are unaffected";
}

}  // namespace
}  // namespace popup_layouts_test
