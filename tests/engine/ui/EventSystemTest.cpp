/*
 * Drives the UI event system with simulated pointer input and checks which element receives a
 * press, a release or a click. The fixture steps a scene to deliver input queued through the
 * static Input class; buttons count into clicks_ and probes write to log_, which the tests then
 * compare. Other tests call the raycast queries directly, without any input. Hit testing depends
 * on hierarchy, canvas sorting and screen size, so objects have to be built and the screen set
 * before the pointer is pressed.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasMapping.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIDrawOrder.h"

namespace event_system_test {
namespace {

using engine::Button;
using engine::Canvas;
using engine::EventSystem;
using engine::GameObject;
using engine::Image;
using engine::Input;

// Writes what it hears as "<object>:down", "<object>:up", "<object>:click".
class PointerProbe : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerClickHandler {
public:
    explicit PointerProbe(std::vector<std::string>* log) : log_(log) {}
    void OnPointerDown(const engine::PointerEventData&) override { Note("down"); }
    void OnPointerUp(const engine::PointerEventData&) override { Note("up"); }
    void OnPointerClick(const engine::PointerEventData&) override { Note("click"); }

private:
    void Note(const char* what) { log_->push_back(gameObject().name() + ":" + what); }
    // Borrowed from the fixture. Several probes may write to the same vector, which keeps the
    // order of events across objects visible and not just the order within one object.
    std::vector<std::string>* log_;
};

class EventSystemTest : public ::testing::Test {
public:
    // At 1080 x 1920 the mapping has scale 1, so the tests can use the same numbers for screen
    // points and canvas positions. The event system is created and stepped once before any test
    // queues input.
    void SetUp() override {
        engine::Screen::Set(1080, 1920);
        Input::Reset();
        events_ = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        scene_.Step(1.0 / 60.0);
    }
    // Screen and Input hold static state that outlives the fixture. Without this reset, the test
    // that switches to 1920 x 1080 would leave its size behind for tests that run later in the
    // same process.
    void TearDown() override {
        engine::Screen::Set(1080, 1920);
        Input::Reset();
    }

    // With no parent the result is a root canvas; with one it is nested, and its sorting order
    // then counts only if override sorting is switched on.
    GameObject* MakeCanvas(const char* name, int order, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->AddComponent<Canvas>()->SetSortingOrder(order);
        return o;
    }

    // A square image of `size` layout units centred at `centre` (canvas units).
    GameObject* MakeImage(GameObject* parent, const char* name, glm::vec2 centre, float size = 200) {
        GameObject* o = GameObject::Create(name, parent);
        o->AddComponent<Image>();
        // The image brings its RectTransform along, so it is fetched here and not added.
        auto* rt = o->GetComponent<engine::RectTransform>();
        // Both anchors sit on the parent's bottom-left corner, so the anchored position counts
        // from there. At size 200 and centre {540, 960} on the reference canvas, the image covers
        // 440..640 by 860..1060.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta({size, size});
        rt->SetAnchoredPosition(centre);
        return o;
    }

    GameObject* MakeButton(GameObject* parent, const char* name, glm::vec2 centre) {
        GameObject* o = MakeImage(parent, name, centre);
        auto* b = o->AddComponent<Button>();
        b->SetTargetGraphic(o->GetComponent<Image>());
        // Every button made here adds to the same counter, so a test with several buttons could
        // not tell from clicks_ which one was used.
        b->onClick.Add(engine::Delegate<void()>::FromLambda(this, [this] { ++clicks_; }));
        return o;
    }

    void Tap(glm::vec2 screen) { Drag(screen, screen); }
    // Press and release are handled in separate steps, so the event system sees the press in one
    // frame and the release in the next. No movement is reported in between; the pointer simply
    // turns up at the release point.
    void Drag(glm::vec2 from, glm::vec2 to) {
        Input::PointerPressed(from);
        scene_.Step(1.0 / 60.0);
        Input::PointerReleased(to);
        scene_.Step(1.0 / 60.0);
    }

    engine::Scene scene_;
    EventSystem* events_ = nullptr;
    int clicks_ = 0;
    std::vector<std::string> log_;
};

TEST_F(EventSystemTest, TheTopmostElementTakesThePointer) {
    struct Case {
        const char* name;
        int firstOrder, secondOrder;
        bool nestSecondInFirst, overrideNested;
        const char* expected;
    };
    // Both images lie on the same point, so only the sorting decides. In the nested cases the
    // second canvas asks for -50: ignored without override, so it stays over its parent's earlier
    // image; obeyed with override, so it drops below order 10.
    const Case cases[] = {
        {"higher sorting order wins though made first", 5, 2, false, false, "first"},
        {"same order: later in the hierarchy wins", 3, 3, false, false, "second"},
        {"nested canvas without override stays in its parent's layer", 10, -50, true, false, "second"},
        {"nested canvas with override sorts by its own order", 10, -50, true, true, "first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* a = MakeCanvas("A", c.firstOrder);
        MakeImage(a, "first", {540, 960});
        GameObject* b = MakeCanvas("B", c.secondOrder, c.nestSecondInFirst ? a : nullptr);
        b->GetComponent<Canvas>()->SetOverrideSorting(c.overrideNested);
        // Makes a nested canvas cover its parent, so that positions inside it count from the same
        // corner and "second" really lands on top of "first".
        b->GetComponent<Canvas>()->rectTransform().StretchToParent();
        MakeImage(b, "second", {540, 960});

        GameObject* hit = events_->RaycastTopmost({540, 960});
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->name(), c.expected);
        // A canvas left over from one case would take part in the raycast of the next. A nested B
        // goes with its parent A, so only a separate B is destroyed on its own.
        GameObject::Destroy(a);
        if (!c.nestSecondInFirst) GameObject::Destroy(b);
    }
}

TEST_F(EventSystemTest, LaterSiblingsLieOverEarlierOnesAndTheDrawOrderAgrees) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    GameObject* back = MakeImage(canvas, "back", {540, 960}, 400);
    GameObject* front = MakeImage(canvas, "front", {540, 960}, 100);
    std::vector<engine::Graphic*> order;
    // The two lists run in opposite directions: drawing goes from back to front, while the raycast
    // reports the front element first. If they disagreed, a press could go to something other than
    // what the player sees on top.
    engine::UIDrawOrder::Collect(scene_, order);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(&order[0]->gameObject(), back);
    EXPECT_EQ(&order[1]->gameObject(), front);

    std::vector<engine::RaycastResult> hits;
    events_->RaycastAll({540, 960}, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, front);
    EXPECT_EQ(hits[1].gameObject, back);
    // The large image spans 340..740 across and the small one 490..590, so x = 690 is inside the
    // large one alone.
    EXPECT_EQ(events_->RaycastTopmost({540 + 150, 960}), back) << "outside the small one";
}

TEST_F(EventSystemTest, AClickNeedsThePressAndTheReleaseOnTheSameElement) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    // The left image covers x 170..370 and the right one 710..910, which leaves a gap around 540
    // for the press that should hit nothing.
    MakeImage(canvas, "left", {270, 960})->AddComponent<PointerProbe>(&log_);
    MakeImage(canvas, "right", {810, 960})->AddComponent<PointerProbe>(&log_);

    Tap({270, 960});
    EXPECT_EQ(log_, (std::vector<std::string>{"left:down", "left:up", "left:click"}));

    log_.clear();
    // The release happens over "right", yet "left" hears the up because it took the press. "right"
    // hears nothing at all, since it never received a down.
    Drag({270, 960}, {810, 960});
    EXPECT_EQ(log_, (std::vector<std::string>{"left:down", "left:up"})) << "the up follows the press; no click";

    log_.clear();
    Drag({540, 100}, {810, 960});
    EXPECT_TRUE(log_.empty()) << "a press on nothing gives the release nowhere to go";
}

TEST_F(EventSystemTest, APressAndReleaseBetweenTwoFramesStillClicks) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    MakeButton(canvas, "NextGame", {540, 960});
    // Both edges are reported before a single step, as with a quick tap during a slow frame.
    // Looking only at whether the pointer is held when the frame runs would miss this tap.
    Input::PointerPressed({540, 960});
    Input::PointerReleased({540, 960});
    scene_.Step(1.0 / 60.0);
    EXPECT_EQ(clicks_, 1);
}

TEST_F(EventSystemTest, ButtonsThatCannotBeUsedOrReachedGetNoClick) {
    struct Case {
        const char* name;
        // Changes the scene after the button is built and before the tap. The lambdas capture
        // nothing, which is what lets them convert to this plain function pointer.
        void (*spoil)(GameObject& canvas, GameObject& button);
        int clicks;
    };
    const Case cases[] = {
        {"usable", [](GameObject&, GameObject&) {}, 1},
        {"hidden", [](GameObject&, GameObject& b) { b.SetActive(false); }, 0},
        {"inside a hidden panel", [](GameObject& c, GameObject&) { c.SetActive(false); }, 0},
        {"not interactable", [](GameObject&, GameObject& b) { b.GetComponent<Button>()->SetInteractable(false); },
         0},
        {"button component disabled", [](GameObject&, GameObject& b) { b.GetComponent<Button>()->SetEnabled(false); },
         0},
        {"under a blocking image",
         [](GameObject& c, GameObject&) {
             // Created after the button under the same canvas, so it is a later sibling and lies
             // over it.
             auto* blocker = GameObject::Create("blocker", &c)->AddComponent<Image>();
             blocker->rectTransform().StretchToParent();
             blocker->SetColor({0, 0, 0, 0});  // invisible still blocks
         },
         0},
        {"under an image that lets the pointer through",
         [](GameObject& c, GameObject&) {
             auto* overlay = GameObject::Create("overlay", &c)->AddComponent<Image>();
             overlay->rectTransform().StretchToParent();
             // The overlay covers the button just as the blocker does, but it is left out of hit
             // testing, so the tap reaches the button.
             overlay->SetRaycastTarget(false);
         },
         1},
        {"under a higher canvas",
         [](GameObject&, GameObject&) {
             GameObject* top = GameObject::Create("Popup");
             // The button's canvas has order 200, so 201 is just enough to lie above it. This
             // popup is a root object of its own, not a child of the canvas.
             top->AddComponent<Canvas>()->SetSortingOrder(201);
             GameObject::Create("bg", top)->AddComponent<Image>()->rectTransform().StretchToParent();
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* canvas = MakeCanvas("Canvas", 200);
        GameObject* button = MakeButton(canvas, "Play", {540, 960});
        c.spoil(*canvas, *button);
        clicks_ = 0;
        Tap({540, 960});
        EXPECT_EQ(clicks_, c.clicks);
        // Takes the button and anything the case placed under the canvas with it. The popup is
        // outside that tree, so it has to be found by name and destroyed separately, or it would
        // block the button in any case added after it.
        GameObject::Destroy(canvas);
        if (GameObject* popup = GameObject::Find("Popup")) GameObject::Destroy(popup);
    }
}

TEST_F(EventSystemTest, ALabelPassesItsPressToTheButtonAboveIt) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    GameObject* button = MakeButton(canvas, "Submit", {540, 960});
    button->AddComponent<PointerProbe>(&log_);
    auto* label = GameObject::Create("Label", button)->AddComponent<engine::Text>();
    label->rectTransform().StretchToParent();
    label->SetText("SUBMIT");
    // Confirms that the label, not the button's image, is what the pointer hits. Otherwise the tap
    // below would pass without testing the handover to the parent.
    ASSERT_EQ(events_->RaycastTopmost({540, 960}), &label->gameObject());

    Tap({540, 960});
    EXPECT_EQ(clicks_, 1);
    // The label has no pointer handlers, so the events go to its parent. Both the button and the
    // probe sit on that object and both hear them.
    EXPECT_EQ(log_, (std::vector<std::string>{"Submit:down", "Submit:up", "Submit:click"}));
}

TEST_F(EventSystemTest, WhileDisabledNothingHearsThePointer) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    MakeButton(canvas, "Close", {540, 960})->AddComponent<PointerProbe>(&log_);

    // Disabling stops event delivery only. Raycast queries and current() keep working, and the tap
    // made meanwhile leaves nothing behind that would disturb the one after enabling.
    events_->SetEnabled(false);
    Tap({540, 960});
    EXPECT_EQ(clicks_, 0);
    EXPECT_TRUE(log_.empty());
    EXPECT_TRUE(events_->IsPointerOverUI({540, 960})) << "hit queries still answer during a fade";
    EXPECT_EQ(EventSystem::current(), events_) << "still reachable, so it can be enabled again";

    events_->SetEnabled(true);
    Tap({540, 960});
    EXPECT_EQ(clicks_, 1);
}

TEST_F(EventSystemTest, DisablingDuringAPressCancelsItWithoutAClick) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    MakeButton(canvas, "Play", {540, 960})->AddComponent<PointerProbe>(&log_);
    Input::PointerPressed({540, 960});
    scene_.Step(1.0 / 60.0);
    events_->SetEnabled(false);  // a popup starts its fade-in
    // The up is already in the log although no step has run since SetEnabled(false), so the cancel
    // happens inside that call and does not wait for the next frame.
    EXPECT_EQ(log_, (std::vector<std::string>{"Play:down", "Play:up"})) << "the pressed look is released";
    events_->SetEnabled(true);
    // The press was forgotten when the system was disabled, so this release belongs to nothing: it
    // adds neither a second up nor a click.
    Input::PointerReleased({540, 960});
    scene_.Step(1.0 / 60.0);
    EXPECT_EQ(clicks_, 0);
    EXPECT_EQ(log_.size(), 2u);
}

TEST_F(EventSystemTest, AnElementDestroyedDuringThePressHearsNothingMore) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    GameObject* button = MakeButton(canvas, "Play", {540, 960});
    button->AddComponent<PointerProbe>(&log_);
    Input::PointerPressed({540, 960});
    scene_.Step(1.0 / 60.0);
    // Destroyed between the press and the release, while the event system still has it down as the
    // pressed object. The next step must notice that it is gone and not call into it.
    GameObject::Destroy(button);
    Input::PointerReleased({540, 960});
    scene_.Step(1.0 / 60.0);
    EXPECT_EQ(log_, (std::vector<std::string>{"Play:down"}));
    EXPECT_EQ(clicks_, 0);
}

TEST_F(EventSystemTest, OnAWiderScreenTheCanvasWidensAndTheHitTestFollowsIt) {
    engine::Screen::Set(1920, 1080);  // scale 0.5625: a canvas 3413 x 1920 over the whole screen
    GameObject* canvas = MakeCanvas("Canvas", 0);
    auto* full = GameObject::Create("backdrop", canvas)->AddComponent<Image>();
    // Stretched over the whole canvas and made before the button, so the button lies on top and
    // still receives its tap.
    full->rectTransform().StretchToParent();
    MakeButton(canvas, "Corner", {100, 100});

    engine::CanvasMapping m = engine::CanvasMapping::Current();
    // The button's centre at 100 canvas units maps to 100 * 0.5625 = 56.25 pixels. Tapping through
    // the mapping checks that the hit test uses the same conversion.
    Tap(m.ToScreen({100, 100}));
    EXPECT_EQ(clicks_, 1);
    EXPECT_NEAR(m.ToScreen({100, 100}).x, 56.25f, 1e-3f) << "the corner stays at the screen's corner";
    // A canvas kept at 1080 units would be only 607.5 pixels wide here and, if centred, leave 656
    // pixels empty on each side, so x = 10 and x = 1910 would both miss.
    EXPECT_TRUE(events_->IsPointerOverUI({10, 540})) << "no bars: a stretched backdrop covers the edge";
    EXPECT_TRUE(events_->IsPointerOverUI({1910, 540}));
}

TEST_F(EventSystemTest, ASecondEventSystemStaysInert) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    MakeButton(canvas, "Play", {540, 960});
    // The first event system stays current. If the second also handled input, the tap would count
    // twice.
    GameObject::Create("Second")->AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::current(), events_);
    Tap({540, 960});
    EXPECT_EQ(clicks_, 1) << "one click, not one per event system";
}

TEST_F(EventSystemTest, AToggleFlipsOnClickAndTellsItsListeners) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    GameObject* o = MakeImage(canvas, "Sound", {540, 960});
    auto* toggle = o->AddComponent<engine::Toggle>();
    auto* check = MakeImage(o, "Check", {0, 0})->GetComponent<Image>();
    // Keeps the check mark out of hit testing, so the tap lands on the toggle's own image.
    check->SetRaycastTarget(false);
    toggle->SetGraphic(check);
    std::vector<bool> heard;
    toggle->onValueChanged.Add(engine::Delegate<void(bool)>::FromLambda(this, [&heard](bool on) { heard.push_back(on); }));

    Tap({540, 960});
    // The toggle starts switched on, so the first tap turns it off. Its graphic is enabled and
    // disabled along with the value.
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled());
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check->enabled());
    toggle->SetInteractable(false);
    Tap({540, 960});
    EXPECT_TRUE(toggle->isOn());
    // Three things happened but only the first tap was reported: SetIsOnWithoutNotify changed the
    // value silently, and the tap on the toggle that was not interactable changed nothing.
    EXPECT_EQ(heard, (std::vector<bool>{false}));
}

}  // namespace
}  // namespace event_system_test
