/*
 * Exercises coroutines that run on a component and are resumed by a scene as its frames advance.
 * Small routines record their progress in counters, flags or a list of steps, and the tests step
 * the scene and compare that record with the expected frame. A routine's first part runs inside
 * StartCoroutine, so counts begin at one before any frame has passed. The tests also cover the
 * ways a routine ends: by finishing, through its handle, or when its object is deactivated or
 * destroyed.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace routine_test {
namespace {

using engine::GameObject;
using engine::NextFrame;
using engine::Routine;
using engine::RoutineHandle;
using Steps = std::vector<std::string>;

class Host : public engine::Component {};

class RoutineTest : public ::testing::Test {
protected:
    // Advances by exactly one fixed step per pass, so n is also the number of times a routine
    // waiting on NextFrame is resumed.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Step(scene.fixedStep());
    }

    Steps steps;  // outlives the scene and the routines that write to it
    engine::Scene scene;
    // Create is not handed a scene, so the scene member is declared earlier and already exists
    // here. The fixture keeps plain pointers to the object and its component and does not delete
    // them.
    GameObject* object = GameObject::Create("host");
    Host* host = object->AddComponent<Host>();
};

// Never finishes by itself. The count is one for the start plus one for each frame in which it was
// resumed, which lets tests read off exactly when it stopped.
Routine CountFrames(int* count) {
    for (;;) {
        ++*count;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, FirstStepRunsInsideStartCoroutine) {
    int count = 0;
    host->StartCoroutine(CountFrames(&count));
    EXPECT_EQ(count, 1);
    Frames(3);
    EXPECT_EQ(count, 4);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectRunsNothing) {
    int count = 0;
    object->SetActive(false);
    RoutineHandle h = host->StartCoroutine(CountFrames(&count));
    // Activating the object afterwards must not start the routine late; the refused start is final
    // and its handle stays false.
    object->SetActive(true);
    Frames(2);
    EXPECT_FALSE(h);
    EXPECT_EQ(count, 0);
}

enum class Clock { Game, Real };

// The flag is reached through a pointer, so the caller's variable has to live as long as the
// routine may still run.
Routine WaitThenMark(Clock clock, float seconds, bool* done) {
    if (clock == Clock::Game) {
        co_await engine::WaitForSeconds(seconds);
    } else {
        co_await engine::WaitForSecondsRealtime(seconds);
    }
    *done = true;
}

// One row of the wait table: wait is in seconds of the chosen clock, while runFor is how long the
// scene runs, not slowed by timeScale.
struct WaitCase {
    const char* name;
    Clock clock;
    float timeScale;
    float wait;
    double runFor;
    bool done;
};

// Cases print by name in test lists and failure messages, not as bytes.
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class RoutineWaits : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaits, EndWhenTheirClockHasRun) {
    const WaitCase& c = GetParam();
    engine::Time::SetTimeScale(c.timeScale);
    bool done = false;
    host->StartCoroutine(WaitThenMark(c.clock, c.wait, &done));
    scene.RunFor(c.runFor);
    EXPECT_EQ(done, c.done);
}

const WaitCase kWaitCases[] = {
    {"GameWaitNotYetOver", Clock::Game, 1, 1.0f, 59.0 / 60, false},
    {"GameWaitOverOnTime", Clock::Game, 1, 1.0f, 1.0, true},
    {"GameWaitFrozenAtScaleZero", Clock::Game, 0, 1.0f, 10.0, false},
    {"GameWaitSlowedAtHalfScale", Clock::Game, 0.5f, 1.0f, 1.5, false},
    {"GameWaitDoneAtHalfScale", Clock::Game, 0.5f, 1.0f, 2.0, true},
    {"RealWaitIgnoresScaleZero", Clock::Real, 0, 1.0f, 1.0, true},
    {"RealWaitNotYetOver", Clock::Real, 0, 1.0f, 59.0 / 60, false},
    {"ZeroWaitStillTakesAFrame", Clock::Game, 1, 0.0f, 0.0, false},
};

// GoogleTest needs these names to be unique and made of letters, digits or underscores, so new
// rows must keep to that.
INSTANTIATE_TEST_SUITE_P(Routine, RoutineWaits, ::testing::ValuesIn(kWaitCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(RoutineTest, WaitUntilResumesInTheFrameThePredicateHolds) {
    int gate = 0;
    bool done = false;
    // The pointers are passed as parameters because a coroutine keeps its parameters in its own
    // frame, whereas captures would stay in the lambda object.
    auto body = [](int* g, bool* d) -> Routine {
        co_await engine::WaitUntil(engine::Delegate<bool()>::FromLambda(g, [g] { return *g == 3; }));
        *d = true;
    };
    host->StartCoroutine(body(&gate, &done));
    gate = 1;
    Frames(2);
    EXPECT_FALSE(done);
    gate = 3;
    Frames(1);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, DeactivationStopsEveryRoutineOfTheObjectForGood) {
    int a = 0, b = 0;
    host->StartCoroutine(CountFrames(&a));
    host->StartCoroutine(CountFrames(&b));
    Frames(2);
    object->SetActive(false);
    object->SetActive(true);
    Frames(3);
    // One step at the start and two frames make 3; the three frames after reactivation add
    // nothing.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(scene.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, HandleStopsOnlyItsRoutine) {
    int stopped = 0, kept = 0;
    RoutineHandle h = host->StartCoroutine(CountFrames(&stopped));
    host->StartCoroutine(CountFrames(&kept));
    Frames(1);
    host->StopCoroutine(h);
    EXPECT_FALSE(h);
    Frames(2);
    // Both routines had reached 2 when one was stopped; two more frames take only the other to 4.
    EXPECT_EQ(stopped, 2);
    EXPECT_EQ(kept, 4);
}

TEST_F(RoutineTest, StaleHandleDoesNotStopTheRoutineReusingItsSlot) {
    bool first = false;
    RoutineHandle old = host->StartCoroutine(WaitThenMark(Clock::Game, 0.0f, &first));
    Frames(1);
    ASSERT_TRUE(first);
    int count = 0;
    host->StartCoroutine(CountFrames(&count));
    // The old handle's routine has already ended. Stopping through it must leave the new counter
    // alone, which then reaches 1 + 2 = 3.
    scene.routines().Stop(old);
    Frames(2);
    EXPECT_FALSE(old.IsRunning());
    EXPECT_EQ(count, 3);
}

Routine Inner(Steps* s) {
    s->push_back("inner start");
    co_await NextFrame{};
    s->push_back("inner end frame " + std::to_string(engine::Time::frameCount()));
}

Routine Outer(Steps* s) {
    s->push_back("outer start");
    // Inner's first part runs at once, without waiting for a frame, and Outer goes on as soon as
    // Inner ends.
    co_await Inner(s);
    s->push_back("outer after frame " + std::to_string(engine::Time::frameCount()));
    co_await Inner(s);
    s->push_back("outer end");
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndAndTheCallerGoesOnInTheSameFrame) {
    host->StartCoroutine(Outer(&steps));
    // Starting logs the first two steps. Frame 1 ends the first Inner, returns to Outer and opens
    // the second Inner; frame 2 ends both. The third frame shows that nothing more follows.
    Frames(3);
    EXPECT_EQ(steps, (Steps{"outer start", "inner start", "inner end frame 1", "outer after frame 1", "inner start",
                            "inner end frame 2", "outer end"}));
    EXPECT_EQ(scene.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StoppingANestedRoutineStopsItsCallerToo) {
    RoutineHandle h = host->StartCoroutine(Outer(&steps));
    // The stop arrives while Outer is suspended inside Inner, so neither may log its later steps.
    host->StopCoroutine(h);
    Frames(2);
    EXPECT_EQ(steps, (Steps{"outer start", "inner start"}));
}

Routine DeactivateOwnObject(GameObject* self, Steps* s) {
    co_await NextFrame{};
    s->push_back("before");
    // Deactivation does not cut off the body that is running: the next line still executes, and
    // the routine is dropped at the following co_await.
    self->SetActive(false);
    s->push_back("after deactivation");
    co_await NextFrame{};
    s->push_back("never");
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsObjectEndsAtItsNextWait) {
    host->StartCoroutine(DeactivateOwnObject(object, &steps));
    Frames(1);
    object->SetActive(true);
    Frames(2);
    EXPECT_EQ(steps, (Steps{"before", "after deactivation"}));
    EXPECT_EQ(scene.routines().RunningCount(), 0u);
}

// Takes a pointer to the handle because the victim is started after this routine. The wait delays
// reading it until the handle has been assigned.
Routine StopOther(RoutineHandle* other, Steps* s) {
    co_await NextFrame{};
    engine::RoutineRunner::Current()->Stop(*other);
    s->push_back("stopped other");
}

TEST_F(RoutineTest, StoppingFromInsideAnotherRoutine) {
    // The victim comes later in the frame's order, so it must not be resumed
    // in the frame in which it was stopped.
    int victimFrames = 0;
    RoutineHandle victim;
    host->StartCoroutine(StopOther(&victim, &steps));
    victim = host->StartCoroutine(CountFrames(&victimFrames));
    Frames(3);
    EXPECT_EQ(steps, Steps{"stopped other"});
    EXPECT_EQ(victimFrames, 1);
    EXPECT_FALSE(victim.IsRunning());
}

TEST_F(RoutineTest, RoutineStartedDuringAFrameWaitsForTheNextOne) {
    int count = 0;
    auto starter = [](Host* h, int* c) -> Routine {
        co_await NextFrame{};
        // This start happens while the runner is resuming routines, so the newcomer must not be
        // picked up again in the same pass.
        h->StartCoroutine(CountFrames(c));
    };
    host->StartCoroutine(starter(host, &count));
    Frames(1);
    EXPECT_EQ(count, 1);  // its first step only, not a second pass in the same frame
    Frames(1);
    EXPECT_EQ(count, 2);
}

TEST_F(RoutineTest, WaitForRoutineResumesWhenTheOtherEnds) {
    bool waited = false, watcherDone = false;
    RoutineHandle target = host->StartCoroutine(WaitThenMark(Clock::Game, 0.5f, &waited));
    auto watcher = [](RoutineHandle h, bool* w, bool* d) -> Routine {
        co_await engine::WaitForRoutine(h);
        *d = *w;  // the other one must have finished first
    };
    host->StartCoroutine(watcher(target, &waited, &watcherDone));
    // The target needs 0.5 seconds, so a full second leaves frames for the watcher to notice its
    // end. Resuming too early would copy a false flag.
    scene.RunFor(1.0);
    EXPECT_TRUE(watcherDone);
}

TEST_F(RoutineTest, DestroyingTheObjectStopsItsRoutines) {
    int count = 0;
    host->StartCoroutine(CountFrames(&count));
    GameObject::Destroy(object);
    Frames(2);
    // The count stays at its starting step, so the destroyed object's routine was not resumed even
    // in the first frame after Destroy.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(scene.routines().RunningCount(), 0u);
}

}  // namespace
}  // namespace routine_test
