/*
 * Checks how the dispatcher takes work from any thread and runs it on the main thread when the
 * scene steps. Each test queues actions or a routine, steps the scene by hand and then looks at
 * what was recorded, so nothing depends on real time. The dispatcher belongs to the current scene:
 * it is found or made through Instance(), and there is none without a scene.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "kit/common/QVNMainThreadDispatcher.h"

namespace qvn_main_thread_dispatcher_test {
namespace {

using QuorvaneFoundation::Common::QVNMainThreadDispatcher;

class QVNMainThreadDispatcherTest : public ::testing::Test {
protected:
    engine::Scene scene;
    // Declared after scene because members are built in order, and Instance() gives null while no
    // scene exists.
    QVNMainThreadDispatcher* dispatcher = QVNMainThreadDispatcher::Instance();
    std::vector<std::string> ran;  // main thread only, which is the point
    std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(QVNMainThreadDispatcherTest, ActionsFromAnotherThreadRunInOrderInTheNextFrameOnTheMainThread) {
    ASSERT_NE(dispatcher, nullptr);
    std::vector<std::thread::id> threads;
    std::thread producer([&] {
        for (const char* name : {"one", "two", "three"})
            dispatcher->Enqueue([&, name] {
                ran.push_back(name);
                threads.push_back(std::this_thread::get_id());
            });
    });
    // Joining first means all three actions are queued before the frame, and that ran is never
    // touched by two threads at once.
    producer.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs on the producer's thread";

    scene.Step(scene.fixedStep());
    EXPECT_EQ(ran, (std::vector<std::string>{"one", "two", "three"}));
    for (auto id : threads) EXPECT_EQ(id, mainThread);
    EXPECT_EQ(dispatcher->QueuedCount(), 0u);
}

TEST_F(QVNMainThreadDispatcherTest, AnActionQueuedByAnActionRunsInTheSameFrameAfterIt) {
    dispatcher->Enqueue([&] {
        ran.push_back("first");
        // Queued while the queue is being drained, so one Step must run both: the drain goes on to
        // work added during it.
        dispatcher->Enqueue([&] { ran.push_back("second"); });
    });
    scene.Step(scene.fixedStep());
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(QVNMainThreadDispatcherTest, AFailingActionIsLoggedAndTheOnesAfterItStillRun) {
    int errors = 0;
    int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view) {
        if (level == engine::LogLevel::Error) ++errors;
    });
    dispatcher->Enqueue([] { throw std::runtime_error("callback failed"); });
    dispatcher->Enqueue([&] { ran.push_back("after"); });
    scene.Step(scene.fixedStep());
    // The sink holds a reference to the local errors, so it has to go before the test returns.
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(ran, std::vector<std::string>{"after"});
}

engine::Routine TwoFrames(std::vector<std::string>* ran) {
    ran->push_back("begin");
    co_await engine::NextFrame{};
    ran->push_back("end");
}

TEST_F(QVNMainThreadDispatcherTest, AQueuedRoutineIsBuiltOnTheMainThreadAndSpansFrames) {
    std::thread::id builtOn;
    std::thread producer([&] {
        // Only this factory crosses threads. The coroutine itself is created when the dispatcher
        // calls it, which is why builtOn is recorded here.
        dispatcher->EnqueueRoutine([&] {
            builtOn = std::this_thread::get_id();
            return TwoFrames(&ran);
        });
    });
    producer.join();
    scene.Step(scene.fixedStep());
    // The first frame builds the routine and runs it as far as NextFrame; the second resumes it
    // there.
    EXPECT_EQ(ran, std::vector<std::string>{"begin"});
    EXPECT_EQ(builtOn, mainThread);
    scene.Step(scene.fixedStep());
    EXPECT_EQ(ran, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(QVNMainThreadDispatcherTest, OneDispatcherOnItsOwnPersistentObjectGoneWithItsScene) {
    EXPECT_EQ(QVNMainThreadDispatcher::Instance(), dispatcher);
    EXPECT_EQ(dispatcher->gameObject().name(), "QVNMainThreadDispatcher");
    EXPECT_TRUE(dispatcher->gameObject().persistent());
    engine::GameObject::Destroy(&dispatcher->gameObject());
    EXPECT_EQ(QVNMainThreadDispatcher::TryGetInstance(), nullptr);
}

// A plain TEST, since the fixture would bring a scene of its own.
TEST(QVNMainThreadDispatcherWithoutScene, InstanceIsNullWhenNoSceneExists) {
    ASSERT_EQ(engine::Scene::Current(), nullptr);
    EXPECT_EQ(QVNMainThreadDispatcher::Instance(), nullptr);
}

}  // namespace
}  // namespace qvn_main_thread_dispatcher_test
