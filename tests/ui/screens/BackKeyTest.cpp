/*
 * Presses Back over different stacks of popups and checks both the returned word and which popup
 * stays up. "close" means the top popup was dismissed, while "none" covers both an empty screen
 * and a top popup without a close button.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/screens/BackKey.h"
#include "ui/screens/PopupSetting.h"
#include "ui/screens/PopupTestScene.h"
#include "ui/screens/PopupWin.h"

namespace back_key_test {
namespace {

class BackKeyTest : public PopupTestScene {};

TEST_F(BackKeyTest, ClosesTheTopPopupThroughItsCloseButtonAndStopsAtOneWithout) {
    EXPECT_STREQ(BackKey::Press(), "none") << "nothing is up";

    PopupSetting* settings = Open(PopupSetting::Instance());
    ASSERT_NE(settings, nullptr);
    EXPECT_STREQ(BackKey::Press(), "close");
    Run(0.5);
    EXPECT_FALSE(Shown(settings)) << "Back closed the settings";

    // The win popup opens first so that the settings lie above it; each Back may take only the top
    // one.
    PopupWin* win = Open(PopupWin::Instance());
    settings = Open(PopupSetting::Instance());
    Run(0.5);
    EXPECT_STREQ(BackKey::Press(), "close") << "the settings over the win popup go first";
    Run(0.5);
    EXPECT_FALSE(Shown(settings));
    EXPECT_STREQ(BackKey::Press(), "none") << "the win popup has no close button";
    Run(0.5);
    EXPECT_TRUE(Shown(win));
}

}  // namespace
}  // namespace back_key_test
