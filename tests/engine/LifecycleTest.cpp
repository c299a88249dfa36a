/*
 * Pins down the exact order of component notices as objects are created, switched, stepped,
 * destroyed and carried across scene loads. Probes append to one shared log, the cases add "--"
 * marks between actions, and the whole log is compared with an expected list, so a missing,
 * repeated or misplaced notice fails. Most scenarios are rows of a table run by one parameterised
 * test; the scene loads have tests of their own because they also inspect the roots.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace lifecycle_test {
namespace {

using engine::GameObject;
using Log = std::vector<std::string>;

// Writes "<label>:<notice>" for every lifecycle notice; optional actions let a
// case act from inside a notice.
class Probe : public engine::Component {
public:
    Probe(Log* log, std::string label) : log_(log), label_(std::move(label)) {}

    std::function<void(Probe&)> onAwake, onEnable, onUpdate, onDisable;

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", {}); }
    void Update() override { Note("Update", onUpdate); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", {}); }

private:
    void Note(const char* notice, const std::function<void(Probe&)>& action) {
        // Logged before the action runs, so whatever the action triggers appears after the notice
        // it was triggered from, as with killer:Update followed by victim:OnDisable.
        log_->push_back(label_ + ":" + notice);
        if (action) action(*this);
    }
    Log* log_;
    std::string label_;
};

struct World {
    Log log;  // outlives the scene, which still sends notices as it is torn down
    engine::Scene scene;

    // Create is not told which scene to use, yet the cases find the new root in scene.roots(), so
    // the World must exist before anything is made.
    GameObject* Make(const char* name, GameObject* parent = nullptr) { return GameObject::Create(name, parent); }
    Probe* Attach(GameObject* o, const char* label) { return o->AddComponent<Probe>(&log, label); }
    void Mark(const char* text) { log.push_back(std::string("--") + text); }
};

struct LifecycleCase {
    const char* name;
    // Runs against a fresh World, so cases share no objects or log entries.
    std::function<void(World&)> act;
    Log expected;
};

// Cases print by name in test lists and failure messages, not as bytes.
void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }

class LifecycleOrder : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleOrder, NoticesArriveInTheDocumentedOrder) {
    World w;
    GetParam().act(w);
    // Compared while the World is still alive: notices sent by the scene's teardown come later and
    // do not belong in the expected lists.
    EXPECT_EQ(w.log, GetParam().expected);
}

const LifecycleCase kLifecycleCases[] = {
    {"FullLifeOfAnActiveObject",
     [](World& w) {
         GameObject* o = w.Make("o");
         w.Attach(o, "a");
         w.Mark("frame1");
         // The first step delivers Start and then Update; the second delivers Update alone.
         w.scene.Step(1.0 / 60);
         w.Mark("frame2");
         w.scene.Step(1.0 / 60);
         GameObject::Destroy(o);
     },
     {"a:Awake", "a:OnEnable", "--frame1", "a:Start", "a:Update", "--frame2", "a:Update", "a:OnDisable",
      "a:OnDestroy"}},
    {"ComponentsWakeInTheOrderAdded",
     [](World& w) {
         GameObject* o = w.Make("o");
         // Switching the object off before attaching holds back Awake, so a single SetActive wakes
         // both probes. The first is awake and enabled before the second wakes.
         o->SetActive(false);
         w.Attach(o, "first");
         w.Attach(o, "second");
         o->SetActive(true);
     },
     {"first:Awake", "first:OnEnable", "second:Awake", "second:OnEnable"}},
    {"DeactivatingAParentDisablesParentThenChildren",
     [](World& w) {
         GameObject* parent = w.Make("p");
         GameObject* child = w.Make("c", parent);
         w.Attach(parent, "p");
         w.Attach(child, "c");
         w.Mark("off");
         // Only the parent's own switch changes. The child follows it both ways, and coming back
         // sends OnEnable without a second Awake.
         parent->SetActive(false);
         w.Mark("on");
         parent->SetActive(true);
     },
     {"p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable", "--off", "p:OnDisable", "c:OnDisable", "--on",
      "p:OnEnable", "c:OnEnable"}},
    {"ChildSwitchedOffStaysOffWhenItsParentReturns",
     [](World& w) {
         GameObject* parent = w.Make("p");
         GameObject* child = w.Make("c", parent);
         w.Attach(child, "c");
         // The child is now off by its own switch, so neither change of the parent sends it a
         // notice.
         child->SetActive(false);
         parent->SetActive(false);
         w.Mark("parent on");
         parent->SetActive(true);
     },
     {"c:Awake", "c:OnEnable", "c:OnDisable", "--parent on"}},
    {"NeverActiveObjectWakesOnFirstActivation",
     [](World& w) {
         GameObject* o = w.Make("o");
         o->SetActive(false);
         w.Attach(o, "a");
         // A step while the object is inactive leaves no trace: nothing is logged before the mark,
         // and Start still waits for the first step after activation.
         w.scene.Step(1.0 / 60);
         w.Mark("activate");
         o->SetActive(true);
         w.scene.Step(1.0 / 60);
     },
     {"--activate", "a:Awake", "a:OnEnable", "a:Start", "a:Update"}},
    {"ComponentAddedUnderAnInactiveParentWaitsForIt",
     [](World& w) {
         GameObject* parent = w.Make("p");
         parent->SetActive(false);
         GameObject* child = w.Make("c", parent);
         w.Attach(child, "c");
         w.Mark("parent on");
         parent->SetActive(true);
     },
     {"--parent on", "c:Awake", "c:OnEnable"}},
    {"DisabledComponentIsNotWokenAgainWhenReenabled",
     [](World& w) {
         GameObject* o = w.Make("o");
         Probe* p = w.Attach(o, "a");
         w.scene.Step(1.0 / 60);
         p->SetEnabled(false);
         // This frame adds nothing to the log, and the one after re-enabling brings Update without
         // another Start.
         w.scene.Step(1.0 / 60);
         p->SetEnabled(true);
         w.scene.Step(1.0 / 60);
     },
     {"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:OnDisable", "a:OnEnable", "a:Update"}},
    {"ObjectMadeDuringAFrameStartsInTheNextOne",
     [](World& w) {
         GameObject* o = w.Make("o");
         Probe* a = w.Attach(o, "a");
         w.scene.Step(1.0 / 60);
         a->onUpdate = [&w](Probe& self) {
             self.onUpdate = nullptr;
             w.Attach(w.Make("late"), "late");
         };
         w.Mark("frame");
         w.scene.Step(1.0 / 60);
         w.Mark("next");
         // Awake and OnEnable came at once inside the previous frame, but Start waited for this
         // one. It also precedes a:Update, although "a" is the older probe, so pending starts run
         // before the updates.
         w.scene.Step(1.0 / 60);
     },
     {"a:Awake", "a:OnEnable", "a:Start", "a:Update", "--frame", "a:Update", "late:Awake", "late:OnEnable",
      "--next", "late:Start", "a:Update", "late:Update"}},
    {"DestroyDuringAFrameDisablesAtOnceAndDestroysAtItsEnd",
     [](World& w) {
         GameObject* victim = w.Make("victim");
         // The killer's probe is attached before the victim's, so it updates first. That is why
         // the victim, disabled during the killer's Update, gets no Update of its own in that
         // frame.
         Probe* killer = w.Attach(w.Make("killer"), "killer");
         w.Attach(victim, "victim");
         w.scene.Step(1.0 / 60);
         w.Mark("frame");
         killer->onUpdate = [&w, victim](Probe& self) {
             self.onUpdate = nullptr;
             GameObject::Destroy(victim);
             // The object can still be read here, since its destruction waits for the end of the
             // frame. The mark therefore lands between victim:OnDisable and victim:OnDestroy.
             w.Mark(victim->destroyed() ? "marked" : "gone");
         };
         w.scene.Step(1.0 / 60);
     },
     {"killer:Awake", "killer:OnEnable", "victim:Awake", "victim:OnEnable", "killer:Start", "victim:Start",
      "killer:Update", "victim:Update", "--frame", "killer:Update", "victim:OnDisable", "--marked",
      "victim:OnDestroy"}},
    {"DestroyingAParentDestroysChildrenFirst",
     [](World& w) {
         GameObject* parent = w.Make("p");
         w.Attach(parent, "p");
         w.Attach(w.Make("c", parent), "c");
         w.Mark("destroy");
         // No frame is running, so everything is finished when this returns. Disabling goes from
         // parent to child, destroying from child to parent.
         GameObject::Destroy(parent);
     },
     {"p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable", "--destroy", "p:OnDisable", "c:OnDisable",
      "c:OnDestroy", "p:OnDestroy"}},
    {"NeverAwokenComponentGetsNoDestroyNotice",
     [](World& w) {
         GameObject* o = w.Make("o");
         o->SetActive(false);
         w.Attach(o, "a");
         // OnDestroy is paired with Awake: a component that never woke leaves the log empty.
         GameObject::Destroy(o);
     },
     {}},
    {"ObjectDestroyingItselfInAwakeOutsideAFrame",
     [](World& w) {
         GameObject* o = w.Make("o");
         o->SetActive(false);
         Probe* a = w.Attach(o, "a");
         w.Attach(o, "b");
         // Destroying from Awake stops the activation midway. "a" was never enabled, so it gets
         // OnDestroy without OnDisable, and "b", not yet woken, gets nothing at all.
         a->onAwake = [](Probe& self) { GameObject::Destroy(&self.gameObject()); };
         o->SetActive(true);
         w.Mark(w.scene.roots().empty() ? "removed" : "still there");
     },
     {"a:Awake", "a:OnDestroy", "--removed"}},
    {"ObjectDestroyingItselfInOnDisableOutsideAFrame",
     [](World& w) {
         GameObject* o = w.Make("o");
         Probe* a = w.Attach(o, "a");
         w.Attach(o, "b");
         // The destroy request arrives while the object is already being switched off. "b" must
         // still get its OnDisable before either OnDestroy, and "a" must not be disabled twice.
         a->onDisable = [](Probe& self) { GameObject::Destroy(&self.gameObject()); };
         o->SetActive(false);
         w.Mark(w.scene.roots().empty() ? "removed" : "still there");
     },
     {"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "a:OnDisable", "b:OnDisable", "a:OnDestroy",
      "b:OnDestroy", "--removed"}},
};

// GoogleTest builds test names from these strings, so a new case needs a unique name of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Lifecycle, LifecycleOrder, ::testing::ValuesIn(kLifecycleCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(Lifecycle, SceneLoadKeepsOnlyPersistentRoots) {
    World w;
    // Builders are registered on the class, not on w.scene, so the two load tests use different
    // names.
    engine::Scene::RegisterBuilder("LifecycleNext", [](engine::Scene& s) { s.CreateObject("fresh"); });
    GameObject* kept = w.Make("kept");
    kept->DontDestroyOnLoad();
    w.Attach(kept, "kept");
    w.Attach(w.Make("dropped"), "dropped");
    ASSERT_TRUE(w.scene.LoadScene("LifecycleNext"));

    std::vector<std::string> roots;
    for (auto& r : w.scene.roots()) roots.push_back(r->name());
    // The survivor keeps its place ahead of what the builder creates, and the log below shows that
    // it is neither disabled nor woken again.
    EXPECT_EQ(roots, (std::vector<std::string>{"kept", "fresh"}));
    EXPECT_EQ(w.log, (Log{"kept:Awake", "kept:OnEnable", "dropped:Awake", "dropped:OnEnable", "dropped:OnDisable",
                          "dropped:OnDestroy"}));
}

TEST(Lifecycle, LoadRequestedDuringAFrameHappensAtItsEnd) {
    World w;
    engine::Scene::RegisterBuilder("LifecycleDeferred", [](engine::Scene& s) { s.CreateObject("fresh"); });
    Probe* p = w.Attach(w.Make("old"), "old");
    w.scene.Step(1.0 / 60);
    p->onUpdate = [&w](Probe& self) {
        self.onUpdate = nullptr;
        w.scene.LoadScene("LifecycleDeferred");
        // Runs after the load was requested. Finding "old" still in front, checked below through
        // the "--old" mark, proves that the load did not happen inside the call.
        w.Mark(w.scene.roots().front()->name().c_str());
    };
    w.scene.Step(1.0 / 60);
    ASSERT_EQ(w.scene.roots().size(), 1u);
    EXPECT_EQ(w.scene.roots().front()->name(), "fresh");
    // The old object's last notice follows the mark, so it was torn down after the Update had
    // returned.
    EXPECT_EQ(w.log.back(), "old:OnDestroy");
    EXPECT_NE(std::find(w.log.begin(), w.log.end(), "--old"), w.log.end());
}

}  // namespace
}  // namespace lifecycle_test
