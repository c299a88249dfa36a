// The faults the advert networks' stand-ins inject over their fill rates:
// bursts, offline loads, display failures, lost and doubled show outcomes,
// and that none of them draws from the random stream while it is off.
#include <gtest/gtest.h>

#include "engine/Device.h"
#include "platform/levelplay/StandInSettings.h"
#include "platform/standin/NetworkFaults.h"
#include "platform/standin/Sandbox.h"
#include "platform/standin/StandInBackend.h"

namespace network_faults_test {
namespace {

using platform::standin::NetworkFaults;
using platform::standin::StandInBackend;
using Load = NetworkFaults::Load;

// The back end and the simulated device outlive a test, so both are put back afterwards. Otherwise
// the lost connection or the sandbox text of one test would reach the next.
class NetworkFaultsTest : public ::testing::Test {
protected:
    void SetUp() override { backend.Reset(); }
    void TearDown() override {
        engine::Device::Reset();
        backend.UseSandbox(platform::standin::Sandbox{});
        backend.Reset();
    }
    StandInBackend& backend = StandInBackend::Get();
};

// The load that starts a burst counts towards its length. With a length of 3, loads one to three
// time out whatever was drawn, and the fourth returns its drawn outcome.
TEST_F(NetworkFaultsTest, BurstLastsItsLengthThenTheDrawnOutcomeReturns) {
    NetworkFaults faults;
    faults.burstLength = 3;
    faults.timeoutBurstRate = 1;  // a burst starts at the first load
    // Progress through a burst is kept by the caller, apart from the rates. That lets the rates
    // change in the middle of a burst and lets several formats share one set of faults.
    NetworkFaults::Burst burst;
    EXPECT_EQ(faults.ShapeLoad(true, burst), Load::Timeout);
    faults.timeoutBurstRate = 0;  // and no new one after it
    EXPECT_EQ(faults.ShapeLoad(true, burst), Load::Timeout);
    EXPECT_EQ(faults.ShapeLoad(false, burst), Load::Timeout);
    EXPECT_EQ(faults.ShapeLoad(true, burst), Load::AsDrawn);

    faults.noFillBurstRate = 1;
    EXPECT_EQ(faults.ShapeLoad(true, burst), Load::NoFill);
    // Three loads less the one just made.
    EXPECT_EQ(burst.left, 2);
}

TEST_F(NetworkFaultsTest, OfflineLoadsFailOnlyWhenAskedAndFillsFailToDisplayAtTheirRate) {
    NetworkFaults faults;
    NetworkFaults::Burst burst;
    // The device is offline, but this alone changes nothing until offlineNoFill is switched on.
    engine::Device::Mutable().internetReachability = engine::NetworkReachability::NotReachable;
    EXPECT_EQ(faults.ShapeLoad(true, burst), Load::AsDrawn) << "the healthy default ignores the network";
    faults.offlineNoFill = true;
    EXPECT_EQ(faults.ShapeLoad(true, burst), Load::NoFill);
    engine::Device::Mutable().internetReachability = engine::NetworkReachability::ViaCarrierDataNetwork;
    EXPECT_EQ(faults.ShapeLoad(true, burst), Load::AsDrawn);

    // A rate of 1 makes the fault certain, so the test doesn't depend on the seed.
    faults.displayFailureRate = 1;
    EXPECT_EQ(faults.ShapeLoad(true, burst), Load::DisplayFailed);
    EXPECT_EQ(faults.ShapeLoad(false, burst), Load::AsDrawn) << "a no-fill has nothing to fail to display";
}

TEST_F(NetworkFaultsTest, ShowOutcomesAreToldOnceTwiceOrNever) {
    NetworkFaults faults;
    EXPECT_EQ(faults.OutcomeCopies(), 1);
    faults.duplicateCallbackRate = 1;
    EXPECT_EQ(faults.OutcomeCopies(), 2);
    // Both rates are now 1, and the loss is what counts: 0 copies, not 2.
    faults.missingCallbackRate = 1;
    EXPECT_EQ(faults.OutcomeCopies(), 0) << "a lost outcome is not also doubled";
}

TEST_F(NetworkFaultsTest, FaultsThatAreOffTakeNoDrawsSoEarlierRunsReplay) {
    // Takes the first number of the stream, then seeds again to return to the same point. If one
    // of the three calls below drew a number, the last Uniform() would give a later one.
    backend.Seed(77);
    const double first = backend.Uniform();
    backend.Seed(77);
    NetworkFaults faults;
    NetworkFaults::Burst burst;
    EXPECT_EQ(faults.Latency(0.5), 0.5);
    EXPECT_EQ(faults.ShapeLoad(true, burst), Load::AsDrawn);
    EXPECT_EQ(faults.OutcomeCopies(), 1);
    EXPECT_EQ(backend.Uniform(), first);
}

TEST_F(NetworkFaultsTest, SandboxMembersReachTheNetworkAndJitterStaysInItsRange) {
    backend.UseSandbox(platform::standin::Sandbox::FromText(
        R"({"levelplay": {"load_latency": 2, "load_latency_jitter": 1, "no_fill_burst_rate": 1, "burst_length": 2}})",
        "test"));
    const auto settings = platform::levelplay::StandInSettings::Current();
    EXPECT_EQ(settings.faults.burstLength, 2);
    for (int i = 0; i < 50; ++i) {
        // The jitter adds from 0 up to, but not including, 1 s to the 2 s latency, hence the open
        // upper bound.
        const double latency = settings.LoadDelay();
        EXPECT_GE(latency, 2.0);
        EXPECT_LT(latency, 3.0);
    }
    using platform::levelplay::LoadOutcome;
    using platform::levelplay::StandInFormat;
    // The burst rate of 1 turns this load into a no-fill.
    EXPECT_EQ(platform::levelplay::StandInSettings::NextOutcome(StandInFormat::Interstitial), LoadOutcome::NoFill);
    // The other formats keep bursts of their own.
    EXPECT_EQ(platform::levelplay::StandInSettings::NextOutcome(StandInFormat::Rewarded), LoadOutcome::NoFill);
}

}  // namespace
}  // namespace network_faults_test
