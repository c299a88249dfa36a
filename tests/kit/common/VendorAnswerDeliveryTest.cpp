// A vendor answer's whole way: posted from the main thread, run on the
// stand-in worker (which writes a trace line and hands a callback to the
// dispatcher), released at the end of the frame it falls due in, and run on
// the main thread at the start of the next.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "kit/common/QVNMainThreadDispatcher.h"
#include "platform/standin/StandInBackend.h"

namespace vendor_answer_delivery_test {
namespace {

using QuorvaneFoundation::Common::QVNMainThreadDispatcher;
using platform::standin::StandInBackend;

TEST(VendorAnswerDelivery, AnAnswerTracedOnTheWorkerRunsOnTheMainThreadTheFrameAfterItFellDue) {
    StandInBackend::Get().Reset();
    engine::Scene scene;
    QVNMainThreadDispatcher* dispatcher = QVNMainThreadDispatcher::Instance();
    const std::thread::id mainThread = std::this_thread::get_id();

    struct Seen {
        std::int64_t frame;
        bool onMainThread;
    };
    std::vector<Seen> traced, called;
    int sink = engine::Trace::AddSink([&](const engine::Trace::Json& line) {
        if (line["type"] == "standin") traced.push_back({line["frame"].get<std::int64_t>(), std::this_thread::get_id() == mainThread});
    });

    // Posted before frame 1; due after 0.09 s, which the frame clock passes in frame 6.
    StandInBackend::Get().Post(0.09, [&] {
        engine::Trace::Emit("standin", {{"answer", "ready"}});
        dispatcher->Enqueue([&] { called.push_back({engine::Time::frameCount(), std::this_thread::get_id() == mainThread}); });
    });
    for (int i = 0; i < 10; ++i) scene.Step(scene.fixedStep());
    engine::Trace::RemoveSink(sink);
    StandInBackend::Get().Reset();

    ASSERT_EQ(traced.size(), 1u);
    EXPECT_FALSE(traced[0].onMainThread) << "the answer really crossed threads";
    EXPECT_EQ(traced[0].frame, 6);
    ASSERT_EQ(called.size(), 1u);
    EXPECT_TRUE(called[0].onMainThread);
    EXPECT_EQ(called[0].frame, 7);
}

}  // namespace
}  // namespace vendor_answer_delivery_test
