// The kit object's start-up on the fixed kit clock: the first-open record and
// the once-an-hour rule for refreshing the run-time identifiers. The refresh
// address is a loopback port nothing listens on, so a refresh that starts is
// one request in flight that ends by itself.
#include <gtest/gtest.h>

#include <optional>

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/WebRequests.h"
#include "kit/ads/AdsMediationController.h"
#include "kit/common/KitClock.h"
#include "kit/common/QVNMainThreadDispatcher.h"
#include "kit/config/QuorvaneAppSettingsLoader.h"
#include "kit/data/QVNData.h"
#include "kit/sdk/QuorvaneSDK.h"

namespace quorvane_sdk_test {
namespace {

using QuorvaneFoundation::QuorvaneSDK;
using QuorvaneFoundation::Common::DateTime;
using QuorvaneFoundation::Common::KitClock;
using QuorvaneFoundation::Config::QuorvaneAppSettingsLoader;
using QuorvaneFoundation::Data::QVNData;

constexpr std::int64_t kNowUnixSeconds = 1797736489;  // 2026-12-20 03:14:49 UTC

// The clock, the device, the settings and the per-run flags are all process-wide, so they are set
// before and put back after each test to keep one case from deciding the next.
class QuorvaneSDKTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::Close();
        // The source gives milliseconds while the constant is in seconds, hence the factor of
        // 1000.
        KitClock::SetSource([] { return kNowUnixSeconds * 1000; });
        // A zone away from UTC makes a mix-up visible: a first-open time stored as local time
        // would be off by 25200 s.
        engine::Device::Mutable().utcOffsetSeconds = 7 * 3600;
        QuorvaneAppSettingsLoader::LoadAppSettings();
        QuorvaneAppSettingsLoader::AppSettings().runtimeUrlAndroid = "http://127.0.0.1:9/ids";
        QuorvaneAppSettingsLoader::AppSettings().runtimeCodeAndroid = "code";
        QuorvaneSDK::ResetRuntimeApiLoaded();
        QVNData::SetIsFirstOpen(false);
    }
    void TearDown() override {
        // Comes first so that a refresh still in flight cannot go on while the state it belongs to
        // is being reset.
        engine::WebRequests::AbortAll();
        engine::Prefs::Close();
        KitClock::SetSource({});
        engine::Device::Reset();
        QuorvaneAppSettingsLoader::Reset();
        QVNData::SetIsFirstOpen(false);
        QuorvaneSDK::ResetRuntimeApiLoaded();
    }
    // A launch: a fresh process (the per-run flags start false) creating the kit object.
    QuorvaneSDK* Launch(engine::Scene& scene) {
        QuorvaneSDK::ResetRuntimeApiLoaded();
        QVNData::SetIsFirstOpen(false);
        // Tests look at the result before any frame is stepped, so what they check right after a
        // launch must have happened within AddComponent.
        return scene.CreateObject(QuorvaneSDK::kObjectName)->AddComponent<QuorvaneSDK>();
    }
};

TEST_F(QuorvaneSDKTest, FirstLaunchRecordsTheUtcFirstOpenAndTheNextLaunchKeepsIt) {
    {
        // The inner block destroys the first scene with its kit object before the second launch.
        // What carries over is the stored record, not the object.
        engine::Scene scene;
        QuorvaneSDK* sdk = Launch(scene);
        EXPECT_TRUE(QVNData::IsFirstOpen());
        EXPECT_EQ(QVNData::FirstOpenDate().ToUniversalTime().ToUnixSeconds(), kNowUnixSeconds);
        EXPECT_EQ(engine::Prefs::GetString("qvn_first_open_date"), std::to_string(kNowUnixSeconds))
            << "stored as UTC Unix seconds, whatever the device's zone";
        ASSERT_NE(sdk->adsMediationController(), nullptr);
        ASSERT_NE(sdk->mainThreadDispatcher(), nullptr);
        EXPECT_TRUE(sdk->gameObject().persistent());
    }
    // One day later, at 1797822889. With the clock left alone, a date wrongly written again would
    // equal the first one and the last check could not tell.
    KitClock::SetSource([] { return (kNowUnixSeconds + 86400) * 1000; });
    engine::Scene scene;
    Launch(scene);
    EXPECT_FALSE(QVNData::IsFirstOpen());
    EXPECT_EQ(QVNData::FirstOpenDate().ToUniversalTime().ToUnixSeconds(), kNowUnixSeconds);
}

// One start-up situation and whether it should send a refresh.
struct RefreshCase {
    const char* name;
    std::optional<int> minutesSinceSuccess;  // empty: never loaded
    bool online;
    bool refreshes;
};

class QuorvaneSDKRefresh : public QuorvaneSDKTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(QuorvaneSDKRefresh, RefreshesOnlyWhenTheLastSuccessIsOverAnHourOldAndOnline) {
    const RefreshCase& c = GetParam();
    // Counts back from the fixed clock: 61 minutes becomes -3660 s and 59 becomes -3540 s. An
    // empty value writes nothing, which stands for a kit that has never loaded.
    if (c.minutesSinceSuccess)
        QVNData::SetLastSuccessLoadDynamicID(KitClock::Now().AddSeconds(-60 * *c.minutesSinceSuccess));
    engine::Device::Mutable().internetReachability =
        c.online ? engine::NetworkReachability::ViaLocalAreaNetwork : engine::NetworkReachability::NotReachable;

    engine::Scene scene;
    Launch(scene);
    // Before the first frame.
    EXPECT_EQ(engine::WebRequests::RunningCount(), c.refreshes ? 1u : 0u);
    // The flag means that nothing is left to wait for, not that identifiers arrived: with no
    // refresh to make, even offline and never loaded, it is true at once.
    EXPECT_EQ(QuorvaneSDK::IsRuntimeApiLoaded(), !c.refreshes);
    if (!c.refreshes) return;

    // The refresh ends, however it ends, within its 3 s of game time.
    EXPECT_TRUE(scene.RunUntil([] { return QuorvaneSDK::IsRuntimeApiLoaded(); }, 3.5));
    scene.RunFor(1.0);
    EXPECT_TRUE(QuorvaneSDK::IsRuntimeApiLoaded()) << "never goes back to false within a run";
}

// The rows at 59, 60 and 61 minutes pin the limit: exactly 3600 s is still fresh, and only more
// than that refreshes. The offline row shows that a missing record alone is not enough.
constexpr RefreshCase kRefreshCases[] = {
    {"NeverLoadedOnline", std::nullopt, true, true},
    {"NeverLoadedOffline", std::nullopt, false, false},
    {"Loaded59MinutesAgo", 59, true, false},
    {"LoadedExactlyAnHourAgo", 60, true, false},
    {"Loaded61MinutesAgo", 61, true, true},
};

INSTANTIATE_TEST_SUITE_P(QuorvaneSDK, QuorvaneSDKRefresh, ::testing::ValuesIn(kRefreshCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
}  // namespace quorvane_sdk_test
