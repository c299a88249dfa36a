/*
 * Follows the toast's text and alpha through its stay, its fade and its closing, with time stepped
 * by Run. The tests reach the toast through Setup, and each Show starts its clock anew.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/kit/PopupText.h"
#include "ui/kit/UiTestScene.h"

namespace popup_text_test {
namespace {

using SDK::Scripts::GameUI::Popup::PopupText;

class PopupTextTest : public UiTestScene {};

TEST_F(PopupTextTest, ShownToastStaysTwoSecondsFadesAndClosesAtTwoAndAHalf) {
    PopupText* toast = PopupText::Setup();
    ASSERT_NE(toast, nullptr) << "the shipped layout builds";
    toast->SetText("Vip Slot is working!")->Show();
    EXPECT_EQ(TraceOf("toast", "text"), std::vector<std::string>{"Vip Slot is working!"});

    Run(1.9);
    EXPECT_FLOAT_EQ(toast->message()->alpha(), 1.0f);
    // 0.8 is the backdrop's full alpha, not a sign of fading: at 1.9 s the message is still at 1.
    EXPECT_FLOAT_EQ(toast->backdrop()->alpha(), 0.8f);
    // 1.9 + 0.45 = 2.35 s, between the start of the fade and the close; 0.2 more gives 2.55, past
    // the close at 2.5.
    Run(0.45);
    EXPECT_LT(toast->message()->alpha(), 1.0f) << "fading after 2 s";
    EXPECT_TRUE(toast->gameObject().activeSelf());
    Run(0.2);
    EXPECT_FALSE(toast->gameObject().activeSelf());
}

TEST_F(PopupTextTest, SecondToastASecondLaterRestartsTheWholeSequence) {
    PopupText::Toast("first");
    Run(1.0);
    PopupText* toast = PopupText::Setup();
    toast->SetText("second")->Show();

    Run(1.9);  // 2.9 s after the first: its fade and close must not happen
    EXPECT_EQ(toast->message()->text(), "second");
    EXPECT_FLOAT_EQ(toast->message()->alpha(), 1.0f);
    EXPECT_TRUE(toast->gameObject().activeSelf());
    Run(0.5);  // 2.4 s after the second
    EXPECT_TRUE(toast->gameObject().activeSelf());
    // Now 2.55 s after the second Show, so its own close is due.
    Run(0.15);
    EXPECT_FALSE(toast->gameObject().activeSelf());
}

TEST_F(PopupTextTest, ToastDoesNotBlockInputOrTaps) {
    PopupText::Toast("hello");
    EXPECT_TRUE(events_->enabled());
    EXPECT_FALSE(PopupText::Setup()->message()->raycastTarget());
    EXPECT_FALSE(PopupText::Setup()->backdrop()->raycastTarget());
}

}  // namespace
}  // namespace popup_text_test
