#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Time.h"
#include "platform/standin/StandInBackend.h"

namespace stand_in_backend_test {
namespace {

using platform::standin::StandInBackend;

// No scene: the test is the pump.
class StandInBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        backend.Reset();
    }
    void TearDown() override { backend.Reset(); }

    void Record(std::string what) {
        // Jobs call this from the worker and from the pumping thread. The tests read the lists
        // without the lock, so they rely on Pump returning after its jobs are done.
        std::lock_guard lock(mutex);
        // The two lists grow together: threads[i] is the thread that ran ran[i].
        ran.push_back(std::move(what));
        threads.push_back(std::this_thread::get_id());
    }

    StandInBackend& backend = StandInBackend::Get();
    std::mutex mutex;
    std::vector<std::string> ran;
    std::vector<std::thread::id> threads;
};

TEST_F(StandInBackendTest, WorkRunsOnItsOwnThreadOnlyOncePumpedWhenDueInDueOrder) {
    backend.Post(0.3, [this] { Record("late"); });
    backend.Post(0.1, [this] { Record("early-1"); });
    backend.Post(0.1, [this] { Record("early-2"); });

    backend.Pump(0.05);
    EXPECT_TRUE(ran.empty());
    backend.Pump(0.1);
    EXPECT_EQ(ran, (std::vector<std::string>{"early-1", "early-2"}));
    backend.Pump(1.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"early-1", "early-2", "late"}));
    for (auto id : threads) EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(backend.PendingCount(), 0u);
}

TEST_F(StandInBackendTest, WorkPostedByWorkRunsInTheSamePumpOnlyWhenAlreadyDue) {
    backend.Post(0.0, [this] {
        Record("outer");
        backend.Post(0.0, [this] { Record("follow-up"); });
        backend.Post(0.5, [this] { Record("delayed"); });
    });
    backend.Pump(0.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "follow-up"}));
    // Posted while pumping 0.0 with a delay of 0.5, the job is due at 0.5, so 0.49 leaves it
    // waiting.
    backend.Pump(0.49);
    EXPECT_EQ(ran.size(), 2u);
    backend.Pump(0.5);
    EXPECT_EQ(ran.back(), "delayed");
}

TEST_F(StandInBackendTest, MainThreadWorkRunsInsideThePumpInDueOrderWithTheWorkers) {
    using Thread = StandInBackend::Thread;
    backend.Post(0.1, [this] { Record("worker-1"); });
    backend.Post(0.1, [this] { Record("main-1"); }, Thread::Main);
    backend.Post(0.1, [this] {
        Record("worker-2");
        backend.Post(0.0, [this] { Record("main-from-worker"); }, Thread::Main);
    });
    backend.Post(0.1, [this] {
        Record("main-2");
        backend.Post(0.0, [this] { Record("worker-from-main"); });
        backend.Post(0.2, [this] { Record("main-later"); }, Thread::Main);
    }, Thread::Main);

    backend.Pump(0.1);
    EXPECT_EQ(ran, (std::vector<std::string>{"worker-1", "main-1", "worker-2", "main-2", "main-from-worker",
                                             "worker-from-main"}));
    const auto main = std::this_thread::get_id();
    // Comparing threads[0] with itself proves nothing alone; the next check, that it is not the
    // main thread, completes it.
    EXPECT_EQ(threads, (std::vector<std::thread::id>{threads[0], main, threads[0], main, main, threads[0]}));
    EXPECT_NE(threads[0], main);
    // Posted during the pump of 0.1, the job is due at about 0.3. Counted from time 0 it would be
    // due at 0.2 and would run here as a seventh entry.
    backend.Pump(0.29);
    EXPECT_EQ(ran.size(), 6u) << "work posted by main-thread work is due from the pump's time, not the frame's";
    backend.Pump(0.31);  // 0.1 + 0.2 is a hair above 0.3 in doubles
    EXPECT_EQ(ran.back(), "main-later");
    EXPECT_EQ(backend.PendingCount(), 0u);
}

TEST_F(StandInBackendTest, ThrowingWorkIsLoggedAndTheWorkerGoesOn) {
    backend.Post(0.0, [] { throw std::runtime_error("boom"); });
    backend.Post(0.0, [this] { Record("after"); });
    backend.Pump(0.0);
    EXPECT_EQ(ran, std::vector<std::string>{"after"});
}

TEST_F(StandInBackendTest, ResetDropsPendingWork) {
    backend.Post(0.1, [this] { Record("dropped"); });
    backend.Reset();
    backend.Pump(10.0);
    EXPECT_TRUE(ran.empty());
}

}  // namespace
}  // namespace stand_in_backend_test
