// Many producers against one draining main loop: the queue's lock is the
// only thing between them, so this is the test the thread sanitizer run
// leans on.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/Scene.h"
#include "kit/common/QVNMainThreadDispatcher.h"

namespace qvn_main_thread_dispatcher_stress_test {
namespace {

using QuorvaneFoundation::Common::QVNMainThreadDispatcher;

TEST(QVNMainThreadDispatcherStress, EveryActionOfEightBusyThreadsRunsOnceOnTheMainThreadInItsThreadsOrder) {
    constexpr int kThreads = 8;
    constexpr int kActions = 10000;
    engine::Scene scene;
    QVNMainThreadDispatcher* dispatcher = QVNMainThreadDispatcher::Instance();
    ASSERT_NE(dispatcher, nullptr);
    const std::thread::id mainThread = std::this_thread::get_id();

    // Touched by the actions only, so only on the main thread.
    std::vector<int> nextOf(kThreads, 0);
    int ran = 0, offMainThread = 0, outOfOrder = 0;

    std::atomic<int> finished{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t) {
        producers.emplace_back([&, t] {
            while (!go.load(std::memory_order_acquire)) std::this_thread::yield();
            for (int i = 0; i < kActions; ++i) {
                dispatcher->Enqueue([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) ++offMainThread;
                    if (nextOf[t] != i) ++outOfOrder;
                    nextOf[t] = i + 1;
                    ++ran;
                });
            }
            finished.fetch_add(1, std::memory_order_release);
        });
    }

    go.store(true, std::memory_order_release);
    int framesWhileProducing = 0;
    while (finished.load(std::memory_order_acquire) < kThreads) {
        scene.Step(scene.fixedStep());
        ++framesWhileProducing;
    }
    for (auto& p : producers) p.join();
    scene.Step(scene.fixedStep());  // what was queued after the last drain

    EXPECT_GT(framesWhileProducing, 0);
    EXPECT_EQ(ran, kThreads * kActions);
    EXPECT_EQ(offMainThread, 0);
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(nextOf, std::vector<int>(kThreads, kActions)) << "every thread's last action ran";
    EXPECT_EQ(dispatcher->QueuedCount(), 0u);
}

}  // namespace
}  // namespace qvn_main_thread_dispatcher_stress_test
