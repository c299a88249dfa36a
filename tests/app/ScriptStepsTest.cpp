// Script steps against small scenes built here: taps, clicks, waits for
// trace lines and snapshots, played through HeadlessRunner::Play.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/GameHost.h"
#include "app/HeadlessRunner.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace script_steps_test {
namespace {

using engine::GameObject;

// The recorder sets exactly one of the two flags in each entry, so a press and a release seen in
// one frame would make two entries, the press first. Positions are in engine screen space, with
// the origin at the bottom left.
struct PointerEvent {
    std::int64_t frame;
    bool down, up;
    glm::vec2 position;
};

// Notes every frame in which the pointer went down or up.
class PointerRecorder : public engine::Component {
public:
    // The vector is borrowed: it must stay alive for as long as this component is updated.
    explicit PointerRecorder(std::vector<PointerEvent>* events) : events_(events) {}
    void Update() override {
        if (engine::Input::GetPointerDown())
            events_->push_back({engine::Time::frameCount(), true, false, engine::Input::pointerDownPosition()});
        // A second `if` rather than an `else`, so a release in the same frame as a press is noted
        // too.
        if (engine::Input::GetPointerUp())
            events_->push_back({engine::Time::frameCount(), false, true, engine::Input::pointerUpPosition()});
    }

private:
    std::vector<PointerEvent>* events_;
};

// Emits one trace line once game time reaches `at`, as a popup or the bus would.
class LineAtTime : public engine::Component {
public:
    LineAtTime(double at, std::string type, engine::Trace::Json fields)
        : at_(at), type_(std::move(type)), fields_(std::move(fields)) {}
    void Update() override {
        // Frame times are sums of small steps and may land a hair below `at`; the 1e-9 slack keeps
        // such a rounding error from delaying the line by a whole frame.
        if (done_ || engine::Time::time() < at_ - 1e-9) return;
        // Update goes on running after the line is out, so this flag is what limits the component
        // to one line.
        done_ = true;
        engine::Trace::Emit(type_, fields_);
    }

private:
    double at_;
    std::string type_;
    engine::Trace::Json fields_;
    bool done_ = false;
};

// Gives each test a host with an empty scene. A test builds its objects first, then hands Play a
// JSON array of steps and checks the returned message, the recorded pointer events or the game
// time.
class ScriptStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameHostOptions options;
        options.dataDir = dir_ / "data";
        options.sceneName.clear();  // only what each test builds
        host_ = std::make_unique<GameHost>(std::move(options));
        host_->Open();
    }

    GameObject* Root(const char* name) { return host_->scene().CreateObject(name); }

    // Call it before Play, since only frames updated after the recorder exists are noted. The
    // returned list is the fixture's own and keeps growing over later Play calls; a second call
    // would add a second recorder and double each entry.
    std::vector<PointerEvent>& RecordPointer() {
        Root("Recorder")->AddComponent<PointerRecorder>(&pointer_);
        return pointer_;
    }

    // Empty on success, otherwise the runner's message.
    std::string Play(const std::string& steps) {
        std::string error;
        // The caller supplies only the steps array; the wrapper makes it a whole script. All Play
        // calls in a test share one host, so objects and their state carry over from one call to
        // the next.
        auto script = PlayScript::Parse("{\"start\": \"game\", \"steps\": " + steps + "}", "test", error);
        // The prefix tells a script that could not be read from one whose step failed, so a typing
        // slip in a test is not taken for the failure it expects.
        if (!script) return "parse: " + error;
        return HeadlessRunner::Play(*host_, *script, 1, error) ? std::string() : error;
    }

    // Declared before the host, and so destroyed after it: the host never outlives the directory
    // object its data lies in.
    apptest::ScratchDir dir_;
    std::unique_ptr<GameHost> host_;
    std::vector<PointerEvent> pointer_;
};

TEST_F(ScriptStepsTest, TapScreenPressesInOneFrameAndReleasesInTheNextFromTheTopLeft) {
    struct Case {
        glm::vec2 scripted;  // top-left origin
        glm::vec2 engine;    // bottom-left origin
    };
    // The screen is 1080 x 1920, so the expected y is 1920 minus the scripted one: 300 becomes
    // 1620. The two corners show that 0 and the full width and height still count as on the
    // screen.
    const Case cases[] = {{{100, 300}, {100, 1620}}, {{0, 0}, {0, 1920}}, {{1080, 1920}, {1080, 0}}};
    std::vector<PointerEvent>& events = RecordPointer();
    std::string steps = "[";
    for (const auto& c : cases) steps += fmt::format("{{\"tap_screen\": [{}, {}]}},", c.scripted.x, c.scripted.y);
    // Each tap was added with a comma after it; the last comma is overwritten by the closing
    // bracket, which keeps the JSON valid.
    steps.back() = ']';
    ASSERT_EQ(Play(steps), "");

    // Each tap gives two entries, so tap i is found at 2i and 2i + 1. The count has to be right
    // before the loop may index by it.
    ASSERT_EQ(events.size(), 2 * std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const PointerEvent& down = events[2 * i];
        const PointerEvent& up = events[2 * i + 1];
        EXPECT_TRUE(down.down && up.up) << i;
        // The release must come exactly one frame later: a press and release within one frame, or
        // a longer hold, would both fail here.
        EXPECT_EQ(up.frame, down.frame + 1) << i;
        EXPECT_EQ(down.position, cases[i].engine) << i;
        EXPECT_EQ(up.position, cases[i].engine) << i;
    }
}

TEST_F(ScriptStepsTest, TapScreenOffTheScreenFails) {
    std::vector<PointerEvent>& events = RecordPointer();
    // 1921 is one past the bottom edge, while 1920 is accepted by the test above, so the pair pins
    // down the limit.
    std::string error = Play(R"([{"tap_screen": [540, 1921]}])");
    EXPECT_NE(error.find("step 1 (tap_screen [540, 1921]): the point is off the 1080 x 1920 screen"),
              std::string::npos)
        << error;
    // The step is refused before any pointer input is made, so not even a press without a release
    // gets through.
    EXPECT_TRUE(events.empty());
}

// Checks the step by the inverse route: the script turns a ground point into a tap, and the test
// casts the tap's screen position back onto the ground. No screen coordinates need to be worked
// out by hand.
TEST_F(ScriptStepsTest, TapWorldTapsWhereTheGroundPointIsSeen) {
    GameObject* cameraObject = Root("Main Camera");
    // The tag is what makes this the main camera; the next test shows the step failing when there
    // is none.
    cameraObject->SetTag(engine::Camera::kMainCameraTag);
    cameraObject->transform().SetPosition({0, 30, -20});
    cameraObject->transform().LookAt({0, 0, -3});
    engine::Camera* camera = cameraObject->AddComponent<engine::Camera>();
    std::vector<PointerEvent>& events = RecordPointer();

    // The second number of a ground point is world z, not y; the ground is the plane y = 0. That
    // is why the checks below compare hit.z with grounds[i].y.
    const glm::vec2 grounds[] = {{0, -4}, {3.5f, 2}, {-8, -12}};
    ASSERT_EQ(Play(R"([{"tap_world": [0, -4]}, {"tap_world": [3.5, 2]}, {"tap_world": [-8, -12]}])"), "");

    ASSERT_EQ(events.size(), 2 * std::size(grounds));
    for (std::size_t i = 0; i < std::size(grounds); ++i) {
        // Back through the camera: the tap's ray meets the ground where the script said.
        engine::Ray ray = camera->ScreenPointToRay(events[2 * i].position);
        // A ray that is level or rising would never meet the ground ahead of the camera, and the
        // division below would give a meaningless point.
        ASSERT_LT(ray.direction().y, 0.0f);
        // Solves origin.y + t * direction.y = 0 for t. From a height of 30 with a direction y of
        // -0.5, t is 60.
        glm::vec3 hit = ray.GetPoint(-ray.origin().y / ray.direction().y);
        EXPECT_NEAR(hit.x, grounds[i].x, 1e-3) << i;
        EXPECT_NEAR(hit.z, grounds[i].y, 1e-3) << i;
    }

    // The camera at (0, 30, -20) looks along (0, -30, 17). The way to (0, 0, -100) is (0, -30,
    // -80), and the dot product 900 - 1360 is negative, so the point lies behind it.
    std::string error = Play(R"([{"tap_world": [0, -100]}])");
    EXPECT_NE(error.find("behind the camera"), std::string::npos) << error;
}

TEST_F(ScriptStepsTest, TapWorldWithoutAMainCameraFails) {
    std::string error = Play(R"([{"tap_world": [0, 0]}])");
    EXPECT_NE(error.find("no main camera"), std::string::npos) << error;
}

// Adds what a click step needs on top of the empty scene: an event system, a canvas and a popup
// under it. Buttons made in the popup have the path Canvas/PopupWin/name.
class ClickTest : public ScriptStepsTest {
protected:
    void SetUp() override {
        // The base set-up comes first because Root creates its objects in the host's scene.
        ScriptStepsTest::SetUp();
        Root("EventSystem")->AddComponent<engine::EventSystem>();
        canvas_ = Root("Canvas");
        canvas_->AddComponent<engine::Canvas>();
        popup_ = GameObject::Create("PopupWin", canvas_);
    }

    // A 200-unit square button centred at `centre` (canvas units).
    GameObject* MakeButton(GameObject* parent, const char* name, glm::vec2 centre, int* clicks) {
        GameObject* o = GameObject::Create(name, parent);
        o->AddComponent<engine::Image>();
        auto* rect = o->GetComponent<engine::RectTransform>();
        // Both anchors are the same point, so the rect does not stretch with its parent and the
        // size delta is the full size of the button.
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetSizeDelta({200, 200});
        rect->SetAnchoredPosition(centre);
        // The handler keeps only the pointer, so the counter must live for as long as the button
        // can be pressed.
        o->AddComponent<engine::Button>()->onClick.Add(
            engine::Delegate<void()>::FromLambda(this, [clicks] { ++*clicks; }));
        return o;
    }

    GameObject* canvas_ = nullptr;
    GameObject* popup_ = nullptr;
};

TEST_F(ClickTest, PressesTheFirstLiveButtonWhosePathEndsWithTheNames) {
    int hidden = 0, locked = 0, next = 0, other = 0;
    // A second popup with the same name gives the hidden button the same path as the live one;
    // only its state can tell them apart.
    GameObject* hiddenPopup = GameObject::Create("PopupWin", canvas_);
    MakeButton(hiddenPopup, "NextGame", {300, 300}, &hidden);
    // The parent is switched off, not the button, so the search has to take the state of the
    // ancestors into account.
    hiddenPopup->SetActive(false);
    // Made before the live button in the same popup, so a search that took the first name match
    // without looking at interactability would pick this one.
    MakeButton(popup_, "NextGame", {540, 500}, &locked)->GetComponent<engine::Button>()->SetInteractable(false);
    MakeButton(popup_, "NextGame", {540, 900}, &next);
    MakeButton(GameObject::Create("PopupLose", canvas_), "NextGame", {540, 1500}, &other);
    std::vector<PointerEvent>& events = RecordPointer();

    ASSERT_EQ(Play(R"([{"click": "PopupWin/NextGame"}, {"click": "Canvas/PopupWin/NextGame"}])"), "");
    // Both the short and the full path lead to the same button, so two steps make two clicks.
    EXPECT_EQ(next, 2);
    EXPECT_EQ(hidden + locked + other, 0);
    // The press travelled the pointer path, onto the button's centre.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().position, glm::vec2(540, 900));

    // The button under PopupLose is live and has this name too, but its popup was created after
    // PopupWin.
    ASSERT_EQ(Play(R"([{"click": "NextGame"}])"), "") << "the bare name matches the first live button";
    EXPECT_EQ(next, 3);
}

TEST_F(ClickTest, EarlierNamesMayBeAnyAncestorsInOrder) {
    int clicks = 0;
    // The extra Panel makes the real path Canvas/PopupWin/Panel/NextGame; a script may leave out
    // levels in between.
    MakeButton(GameObject::Create("Panel", popup_), "NextGame", {540, 900}, &clicks);
    ASSERT_EQ(Play(R"([{"click": "PopupWin/NextGame"}, {"click": "Canvas/PopupWin/NextGame"}])"), "");
    EXPECT_EQ(clicks, 2);
    // Canvas is an ancestor of the button, but above PopupWin and not below it, so the same names
    // in the wrong order find nothing.
    EXPECT_NE(Play(R"([{"click": "PopupWin/Canvas/NextGame"}])"), "") << "the ancestors must come in order";
}

TEST_F(ClickTest, FailsWhenNoLiveButtonMatchesOrTheTapCannotReachIt) {
    int clicks = 0;
    MakeButton(popup_, "NextGame", {540, 900}, &clicks);

    struct Case {
        const char* name;
        const char* target;
        const char* expected;
    };
    // `Game` is the end of `NextGame` as text, yet names are compared whole. The last path has
    // every real level right and still fails, as nothing named Root stands above the canvas.
    const Case cases[] = {
        {"another parent", "PopupLose/NextGame", "no active, interactable button"},
        {"part of a name", "Game", "no active, interactable button"},
        {"a path longer than the tree", "Root/Canvas/PopupWin/NextGame", "no active, interactable button"},
    };
    for (const auto& c : cases) {
        std::string error = Play(fmt::format(R"([{{"click": "{}"}}])", c.target));
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    }

    // Covered: an image drawn later over the button takes the tap.
    GameObject* cover = GameObject::Create("Shade", canvas_);
    // Stretched over the whole canvas, so it lies over the button wherever that is placed.
    cover->AddComponent<engine::Image>()->rectTransform().StretchToParent();
    std::string error = Play(R"([{"click": "NextGame"}])");
    EXPECT_NE(error.find("is covered by Canvas/Shade"), std::string::npos) << error;
    // With the cover gone the button can be reached again, so the next failure can only come from
    // the event system.
    cover->SetActive(false);

    engine::EventSystem::current()->SetEnabled(false);
    error = Play(R"([{"click": "NextGame"}])");
    EXPECT_NE(error.find("no enabled event system"), std::string::npos) << error;

    EXPECT_EQ(clicks, 0);
}

// Times here are game seconds: the popup line comes at 0.5, inside the first wait, the event at
// 2.0 and the toast at 2.5. The last step then runs out its 0.5 s, which ends the script at about
// 3.0.
TEST_F(ScriptStepsTest, UntilTakesEachMatchingLineOnceEvenIfItCameDuringAnEarlierStep) {
    Root("Popup")->AddComponent<LineAtTime>(0.5, "popup", engine::Trace::Json{{"name", "PopupWin"}, {"action", "show"}});
    Root("Bus")->AddComponent<LineAtTime>(2.0, "event", engine::Trace::Json{{"id", "EndGame"}});
    // The text itself holds a colon, so the step must not cut a toast's text at it.
    Root("Toast")->AddComponent<LineAtTime>(2.5, "toast", engine::Trace::Json{{"text", "No space: continue?"}});

    // The popup showed during the wait and the until still finds it; the
    // last until finds nothing, as that one line was taken by the first.
    std::string error = Play(R"([{"wait": 1}, {"until": "popup:PopupWin", "timeout": 0.1}, {"until": "event:EndGame"},
                                 {"until": "toast:No space: continue?", "timeout": 1},
                                 {"until": "popup:PopupWin", "timeout": 0.5}])");
    EXPECT_NE(error.find("step 5 (until \"popup:PopupWin\"): timed out after 0.5 s"), std::string::npos) << error;
    // The slack of 0.05 s allows for steps ending on whole frames.
    EXPECT_NEAR(engine::Time::time(), 3.0, 0.05) << "steps 3 and 4 waited for their lines";
}

TEST_F(ScriptStepsTest, UntilMatchesAnAnalyticsEventByNameAndAnAdvertByFormatAndAction) {
    Root("Analytics")->AddComponent<LineAtTime>(0.5, "analytics", engine::Trace::Json{{"name", "level_start"}});
    Root("Shown")->AddComponent<LineAtTime>(1.0, "ad", engine::Trace::Json{{"format", "interstitial"}, {"action", "show"}});
    Root("Closed")->AddComponent<LineAtTime>(1.5, "ad", engine::Trace::Json{{"format", "rewarded"}, {"action", "closed"}});
    // The interstitial `show` at 1.0 must not end step 2, which waits until 1.5 for the rewarded
    // `closed`. Step 3 then has a line with the right format and one with the right action, but
    // none with both.
    std::string error = Play(R"([{"until": "analytics:level_start", "timeout": 1}, {"until": "ad:rewarded:closed", "timeout": 2},
                                 {"until": "ad:interstitial:closed", "timeout": 0.5}])");
    EXPECT_NE(error.find("step 3 (until \"ad:interstitial:closed\"): timed out after 0.5 s"), std::string::npos) << error;
    // 1.5 s for the rewarded line plus the 0.5 s timeout of step 3 makes 2.0.
    EXPECT_NEAR(engine::Time::time(), 2.0, 0.05) << "step 2 waited for the rewarded line, not the interstitial one";
}

TEST_F(ScriptStepsTest, UntilPopupWaitsForAShowNotAClose) {
    Root("Popup")->AddComponent<LineAtTime>(0.5, "popup", engine::Trace::Json{{"name", "PopupLose"}, {"action", "close"}});
    // The close line comes during the wait, where an until would still find it; the timeout
    // therefore shows that the action, not the timing, ruled it out.
    std::string error = Play(R"([{"wait": 1}, {"until": "popup:PopupLose", "timeout": 0.5}])");
    EXPECT_NE(error.find("step 2 (until \"popup:PopupLose\"): timed out"), std::string::npos) << error;
}

TEST_F(ScriptStepsTest, SnapshotCarriesTheLabelAndEveryProvidersFieldsInOrder) {
    // Providers are registered on the class, not on this test's host, so they would stay for later
    // tests if they were not removed by name below.
    GameHost::AddSnapshotProvider("test: first", [](engine::Trace::Json& f) { f["testCoins"] = 50; });
    GameHost::AddSnapshotProvider("test: second", [](engine::Trace::Json& f) { f["testLevel"] = 3; });
    // A name that is already taken keeps its first provider, which is why 50 and not -1 is
    // expected.
    GameHost::AddSnapshotProvider("test: first", [](engine::Trace::Json& f) { f["testCoins"] = -1; });  // ignored
    std::vector<engine::Trace::Json> lines;
    // The sink writes to a local vector by reference, so it has to be removed before this test
    // returns.
    int sink = engine::Trace::AddSink([&lines](const engine::Trace::Json& l) {
        if (l["type"] == "snapshot") lines.push_back(l);
    });
    // The result is kept and checked only after the clean-up, because a failing ASSERT returns at
    // once and would leave the sink and the providers behind.
    std::string error = Play(R"([{"snapshot": "after-first-tap"}])");
    engine::Trace::RemoveSink(sink);
    GameHost::RemoveHooks("test: first");
    GameHost::RemoveHooks("test: second");

    ASSERT_EQ(error, "");
    ASSERT_EQ(lines.size(), 1u);
    // Providers of the game itself may add fields too; ours keep their order.
    std::vector<std::string> keys;
    // `rfind(..., 0) == 0` means "starts with". `dump` gives the value as JSON, so the label
    // appears in quotes and the numbers do not.
    for (const auto& [key, value] : lines[0].items())
        if (key == "label" || key.rfind("test", 0) == 0) keys.push_back(key + "=" + value.dump());
    EXPECT_EQ(keys, (std::vector<std::string>{"label=\"after-first-tap\"", "testCoins=50", "testLevel=3"}));
}

}  // namespace
}  // namespace script_steps_test
