/*
 * Checks how a popup opens, fades, closes and reports a bad layout, in a scene whose time is
 * stepped by hand. The fixture writes one JSON layout per test popup; Instance builds the popup
 * from it and binds its button, Show and Close start the fades, and Run moves time on. A fade
 * lasts 0.2 s and the waits are chosen around it: 0.1 falls inside, 0.3 well past. The popups
 * share one input gate, which the tests watch through events_.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "ui/kit/BaseBox.h"
#include "ui/kit/UIAnimation.h"
#include "ui/kit/UIInputGate.h"
#include "ui/kit/UiTestScene.h"

namespace base_box_test {
namespace {

using GameDevelopmentKit::Scripts::BaseBox;
using GameDevelopmentKit::Scripts::LayoutBinding;
using GameDevelopmentKit::Scripts::UIInputGate;

// A popup with a fade, a title and one button bound by name.
constexpr const char* kFadingLayout = R"({
  "name": "X", "canvas": {}, "animation": {"duration": 0.2, "curve": "Linear"},
  "children": [
    {"name": "Panel", "type": "image", "size": [800, 600], "shape": "rounded", "color": "#FFF6E5",
     "children": [
       {"name": "Title", "type": "text", "text": "Hello", "color": "#5A3A1B"},
       {"name": "OnClickOk", "type": "button", "pos": [0, -200], "size": [400, 140]}
     ]}
  ]})";

// The tag makes each instantiation a type with its own name, and so its own instance and layout
// file, which lets two popups run the same code side by side.
template <int Tag>
class TestBox : public BaseBox {
public:
    static std::string Name() { return "TestBox" + std::to_string(Tag); }
    static TestBox* Instance() { return InstanceOf<TestBox>(Name()); }

    int clicks = 0;
    engine::Button* ok = nullptr;

protected:
    void BindLayout(LayoutBinding& b) override {
        // A layout without a button of this name fails to build, as the broken-layout cases show;
        // Instance then gives null.
        ok = b.Get<engine::Button>("OnClickOk");
        b.Operation("OnClickOk", Action(this, &TestBox::OnClickOk));
    }

private:
    void OnClickOk() { ++clicks; }
};

using BoxA = TestBox<1>;
using BoxB = TestBox<2>;

class BaseBoxTest : public UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        // The layouts must be in place before a test first calls Instance.
        WriteLayout(BoxA::Name(), kFadingLayout);
        WriteLayout(BoxB::Name(), kFadingLayout);
    }
    static int Order(BaseBox* box) { return box->canvas()->sortingOrder(); }
};

TEST_F(BaseBoxTest, LastActivatedIsDrawnOnTopAndReopeningRaisesAgain) {
    BoxA* a = BoxA::Instance();
    BoxB* b = BoxB::Instance();
    ASSERT_TRUE(a && b);
    a->Show();
    b->Show();
    EXPECT_GT(Order(b), Order(a));
    EXPECT_GT(Order(a), BaseBox::BASE_INDEX_LAYER);

    a->Close();
    Run(0.5);
    ASSERT_FALSE(a->gameObject().activeSelf());
    // The first two Shows left b on top; showing a again gives it a new highest order, MaxIndex,
    // instead of its old one.
    a->Show();
    EXPECT_GT(Order(a), Order(b));
    EXPECT_EQ(Order(a), BaseBox::MaxIndex);
}

TEST_F(BaseBoxTest, InstanceIsMadeOnceAndKeepsItsState) {
    BoxA* first = BoxA::Instance();
    ASSERT_NE(first, nullptr);
    // A second Instance call that built a fresh popup would come back with 0 clicks.
    first->clicks = 7;
    EXPECT_EQ(BoxA::Instance(), first);
    EXPECT_EQ(BoxA::Instance()->clicks, 7);
    EXPECT_FALSE(first->gameObject().activeSelf()) << "popups start hidden";
}

TEST_F(BaseBoxTest, CloseCallbackRunsOnceAfterTheFadeOut) {
    BoxA* a = BoxA::Instance();
    a->Show();
    Run(0.3);
    int calls = 0;
    a->Close(BaseBox::Action::FromLambda(this, [&calls] { ++calls; }));
    EXPECT_EQ(calls, 0) << "not when Close is called";
    Run(0.1);
    EXPECT_EQ(calls, 0) << "not during the fade";
    EXPECT_TRUE(a->gameObject().activeSelf());
    Run(0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(a->gameObject().activeSelf());

    a->Show();
    Run(0.3);
    a->Close();
    Run(0.3);
    EXPECT_EQ(calls, 1) << "the action ran once and was cleared";
}

TEST_F(BaseBoxTest, ClosingAHiddenPopupKeepsItsActionsForTheNextClose) {
    BoxA* a = BoxA::Instance();
    int calls = 0;
    // Close on a popup that is not showing neither runs the action nor drops it; it waits for the
    // close after the next Show.
    a->OnCloseWithAction(BaseBox::Action::FromLambda(this, [&calls] { ++calls; }))->Close();
    Run(0.5);
    EXPECT_EQ(calls, 0);
    a->Show();
    Run(0.3);
    a->Close();
    Run(0.3);
    EXPECT_EQ(calls, 1);
}

TEST_F(BaseBoxTest, FadeBlocksInputUntilItEnds) {
    BoxA* a = BoxA::Instance();
    a->Show();
    EXPECT_FALSE(events_->enabled());
    Run(0.1);
    EXPECT_FALSE(events_->enabled());
    // 0.1 + 0.15 = 0.25 s, past the 0.2 s fade.
    Run(0.15);
    EXPECT_TRUE(events_->enabled());
    auto* title = a->gameObject().FindChild("Panel/Title")->GetComponent<engine::Text>();
    EXPECT_FLOAT_EQ(title->alpha(), 1.0f) << "faded in to the authored colour";

    a->Close();
    EXPECT_FALSE(events_->enabled());
    Run(0.3);
    EXPECT_TRUE(events_->enabled());
    EXPECT_FLOAT_EQ(title->alpha(), 0.0f);
}

TEST_F(BaseBoxTest, TwoOverlappingFadesKeepInputBlockedUntilBothEnd) {
    BoxA* a = BoxA::Instance();
    BoxB* b = BoxB::Instance();
    // a fades from 0 to 0.2 s and b from 0.1 to 0.3. At 0.25 a has let go of the gate but b still
    // holds it, so blocks have to be counted; a single on/off flag would open at 0.2.
    a->Show();
    Run(0.1);
    b->Show();
    Run(0.15);  // a's fade is over, b's is not
    EXPECT_FALSE(events_->enabled());
    Run(0.1);
    EXPECT_TRUE(events_->enabled());
}

TEST_F(BaseBoxTest, HidingAPopupMidFadeGivesInputBack) {
    BoxA* a = BoxA::Instance();
    a->Show();
    Run(0.05);
    // 0.15 s of the fade is left and no more frames run, so the deactivation itself has to release
    // the block. Left behind, it would keep input off for the other popups too.
    a->gameObject().SetActive(false);
    EXPECT_TRUE(events_->enabled());
    EXPECT_EQ(UIInputGate::BlockCount(), 0);
}

struct ClickCase {
    const char* name;
    void (*arrange)(BoxA& box);
    bool waitForFade;
    int expectedClicks;
};

TEST_F(BaseBoxTest, ClickRunsTheBoundOperationOnlyOnAVisibleEnabledSettledButton) {
    const ClickCase cases[] = {
        {"visible", [](BoxA&) {}, true, 1},
        {"fading in", [](BoxA&) {}, false, 0},
        {"hidden button", [](BoxA& box) { box.ok->gameObject().SetActive(false); }, true, 0},
        {"disabled button", [](BoxA& box) { box.ok->SetInteractable(false); }, true, 0},
        {"closed popup", [](BoxA& box) { box.gameObject().SetActive(false); }, true, 0},
    };
    BoxA* a = BoxA::Instance();
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One popup serves the whole table, so what the last case hid or disabled is undone first.
        a->ok->gameObject().SetActive(true);
        a->ok->SetInteractable(true);
        a->clicks = 0;
        a->Show();
        if (c.waitForFade) Run(0.3);
        c.arrange(*a);
        a->ok->Press();
        EXPECT_EQ(a->clicks, c.expectedClicks);
        // Lets a fade-in still under way end, so that the next case starts from a popup closed in
        // the normal way.
        Run(0.3);
        a->Close();
        Run(0.3);
    }
}

TEST_F(BaseBoxTest, ShowAndDeactivationAreTraced) {
    BoxA* a = BoxA::Instance();
    a->Show();
    Run(0.3);
    a->Close();
    Run(0.3);
    EXPECT_EQ(TraceOf("popup", "action"), (std::vector<std::string>{"show", "close"}));
    EXPECT_EQ(TraceOf("popup", "name"), (std::vector<std::string>{BoxA::Name(), BoxA::Name()}));
}

struct BrokenLayoutCase {
    const char* name;
    const char* text;  // null: no file at all
};

TEST_F(BaseBoxTest, BrokenLayoutLogsOneLineNamingTheFileAndShowsNothing) {
    const BrokenLayoutCase cases[] = {
        {"missing file", nullptr},
        {"not JSON", "{\"name\": \"X\", "},
        {"unknown widget type", R"({"name": "X", "children": [{"name": "OnClickOk", "type": "slider"}]})"},
        {"unknown component", R"({"name": "X", "children": [{"name": "OnClickOk", "type": "button", "components": ["Wobble"]}]})"},
        {"wrong kind of value", R"({"name": "X", "children": [{"name": "OnClickOk", "type": "button", "size": "big"}]})"},
        {"unknown colour", R"({"name": "X", "children": [{"name": "OnClickOk", "type": "button", "color": "mauveish"}]})"},
        {"required widget absent", R"({"name": "X", "children": [{"name": "Other", "type": "button"}]})"},
        {"required widget of another type", R"({"name": "X", "children": [{"name": "OnClickOk", "type": "text"}]})"},
    };
    for (const BrokenLayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the layout of the case before, or the one from SetUp, so a null text really
        // means no file.
        std::filesystem::remove(overlay_ / "Layouts" / (BoxA::Name() + ".json"));
        if (c.text) WriteLayout(BoxA::Name(), c.text);
        errors_.clear();
        std::size_t rootsBefore = scene_.roots().size();

        // A failed build is not remembered: each case calls Instance again and gets an error line
        // of its own.
        EXPECT_EQ(BoxA::Instance(), nullptr);
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find("Layouts/" + BoxA::Name()), std::string::npos) << errors_[0];
        scene_.Step(1.0 / 60.0);  // let deferred destruction happen
        EXPECT_EQ(scene_.roots().size(), rootsBefore) << "nothing is left in the scene";
        EXPECT_TRUE(events_->enabled());
    }
}

}  // namespace
}  // namespace base_box_test
