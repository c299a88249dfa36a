/*
 * Checks what the config getters return before Init, after Init and after a fetch of a document
 * that the rig writes as the server. The fetch tests write the document, register the start-up and
 * run frames until the manager reports an outcome. Fetched values replace the defaults when the
 * fetch completes; a document that doesn't parse or a value of the wrong type leaves the default
 * in force.
 */
#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "game/RemoteConfigManager.h"
#include "kit/firebase/FirebaseTestRig.h"

namespace remote_config_manager_test {
namespace {

using engine::LogLevel;
using testrig::FirebaseRig;

TEST(RemoteConfigManager, InitAddsTheGameDefaultsThatTheGettersAnswerBeforeAnyFetch) {
    FirebaseRig rig;
    EXPECT_EQ(RemoteConfigManager::GetSecondsSleepShowAds(), 0) << "no game key is known before Init";

    RemoteConfigManager::Init();
    EXPECT_EQ(RemoteConfigManager::GetSecondsSleepShowAds(), 10);
    EXPECT_EQ(RemoteConfigManager::GetInterstitialFromStartupSeconds(), 30);
    EXPECT_EQ(RemoteConfigManager::GetInterstitialIntervalSeconds(), 15);
    EXPECT_EQ(RemoteConfigManager::GetMinimumShowInterLevel(), 2);
    EXPECT_FLOAT_EQ(RemoteConfigManager::GetTimeDelayAdsInGame(), 2.0f);
    EXPECT_TRUE(RemoteConfigManager::IAPEnabled());
    EXPECT_FALSE(RemoteConfigManager::IsNativeAdsEnabled());
    EXPECT_EQ(RemoteConfigManager::LatestVersion(), "0.1.2");
    // This raw key defaults to 10 while GetInterstitialIntervalSeconds above gives 15, so that
    // getter does not simply return this key.
    EXPECT_EQ(RemoteConfigManager::GetLongValue("interstitial_ads_interval"), 10);
    EXPECT_FALSE(RemoteConfigManager::ShouldShowInterstitialInGame());
    // Having defaults doesn't count as ready; the flag waits for a fetch.
    EXPECT_FALSE(RemoteConfigManager::IsRemoteConfigReady());
}

// What game code reads in its Update each frame.
class PacingProbe final : public engine::Component {
public:
    // Pairs the flag with the value read in the same Update, so the test can check frame by frame
    // that both switch together.
    struct Reading {
        bool fetched;
        std::int64_t secondsSleepShowAds;
    };
    void Update() override {
        readings.push_back({RemoteConfigManager::IsRemoteConfigReady(), RemoteConfigManager::GetSecondsSleepShowAds()});
    }
    std::vector<Reading> readings;
};

// The headless start-up on the fixed clock, with a pacing value set on the
// "server" without a build.
TEST(RemoteConfigManager, ServerValueIsReadOnceTheStartUpFetchHasCompletedAndTheDefaultBefore) {
    FirebaseRig rig;
    rig.WriteServerFile(R"({"seconds_sleep_show_ads": 30})");
    // Created before the start-up is registered, so that it also records frames from before the
    // fetch completes.
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<PacingProbe>();
    RegisterFirebaseStartup();

    ASSERT_TRUE(rig.RunUntil([] { return RemoteConfigManager::IsRemoteConfigReady(); }));
    // RunUntil stops as soon as the config is ready. The extra time lets the probe record readings
    // after that point.
    rig.RunFor(0.1);
    int before = 0, after = 0;
    for (const auto& r : probe->readings) {
        EXPECT_EQ(r.secondsSleepShowAds, r.fetched ? 30 : 10);
        ++(r.fetched ? after : before);
    }
    // Without these two checks the loop could pass without having seen one of the phases.
    EXPECT_GT(before, 0);
    EXPECT_GT(after, 0);
}

struct CooldownCase {
    const char* name;
    const char* serverDocument;
    bool expected;
};

// The second row excludes 2.0.10, which begins with the running 2.0.1, so comparing by prefix
// would wrongly switch the ads off. The third row excludes an unrelated version, so its false
// comes from the switch alone.
TEST(RemoteConfigManager, CooldownInterstitialsAreOffForTheExcludedVersion) {
    const CooldownCase cases[] = {
        {"running version excluded", R"({"show_cooldown_ads": true, "not_show_cooldown_ads_for_version": "2.0.1"})",
         false},
        {"another version excluded", R"({"show_cooldown_ads": true, "not_show_cooldown_ads_for_version": "2.0.10"})",
         true},
        {"switched off", R"({"show_cooldown_ads": false, "not_show_cooldown_ads_for_version": "9.9.9"})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The argument is the running version. A new rig for each row keeps fetched values from
        // carrying over to the next.
        FirebaseRig rig("2.0.1");
        rig.WriteServerFile(c.serverDocument);
        RegisterFirebaseStartup();
        ASSERT_TRUE(rig.RunUntil([] { return RemoteConfigManager::IsRemoteConfigReady(); }));
        EXPECT_EQ(RemoteConfigManager::ShouldShowInterstitialInGame(), c.expected);
    }
}

struct BadServerCase {
    const char* name;
    const char* serverDocument;
    bool fetchFails;
};

// The first document breaks off after the comma, so the fetch as a whole fails. The second parses
// and the fetch succeeds, but "30" is text where a number is needed, so the getter stays at 10.
TEST(RemoteConfigManager, BadServerValuesAreLoggedOnceAndTheDefaultsStay) {
    const BadServerCase cases[] = {
        {"does not parse", R"({"seconds_sleep_show_ads": 30,)", true},
        {"wrong type", R"({"seconds_sleep_show_ads": "30"})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirebaseRig rig;
        rig.WriteServerFile(c.serverDocument);
        RegisterFirebaseStartup();
        auto& manager = FirebaseRig::Manager();
        // Accepts either outcome, because the row that fails to parse ends in an error and not in
        // a completed fetch.
        ASSERT_TRUE(rig.RunUntil([&] { return manager.IsRemoteConfigFetched() || manager.IsRemoteConfigFetchError(); }));
        EXPECT_EQ(manager.IsRemoteConfigFetchError(), c.fetchFails);
        EXPECT_EQ(RemoteConfigManager::GetSecondsSleepShowAds(), 10);
        // Counted after the getter has run, so an error logged again on reading would show up as a
        // second line.
        EXPECT_EQ(rig.CountLogs(LogLevel::Error, "remote_config.json"), 1);
    }
}

}  // namespace
}  // namespace remote_config_manager_test
