/*
 * Pins down how the game's saved progress, amounts and switches map onto the preference store. The
 * tests write through SystemData and GameData and look at the raw keys underneath, or store raw
 * values and read them back through the properties. Other tests follow what a write sets off:
 * listeners hear of a changed amount once it is stored, while the analytics properties for level
 * and coins go out before the store is written. The store, its write observer and the listener
 * table are shared by the whole process, so each has to be cleared between tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/ScopedResourceListener.h"
#include "data/SystemData.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "kit/firebase/FirebaseTestRig.h"

namespace system_data_test {
namespace {

using engine::Prefs;

// Each test starts from an empty in-memory store, as a fresh install does.
class SystemDataTest : public ::testing::Test {
protected:
    void SetUp() override { Prefs::Close(); }
    // The listeners point at recorders that were local to the finished test, so they go first,
    // before anything else touches the store. The observer may hold references to test locals as
    // well.
    void TearDown() override {
        registered_.clear();
        Prefs::SetWriteObserver(nullptr);
        Prefs::Close();
    }

    // Registered through the fixture so a failing test cannot leave a
    // listener behind for the next one (the table lives for the process).
    void Listen(ResourceType type, const SystemData::Listener& listener) {
        registered_.emplace_back(type, listener);
    }

    std::vector<ScopedResourceListener> registered_;
};

// The two coin callbacks read the amount back while they are being notified, so coinsSeen shows
// what the store held at that moment and not what it held at the end.
struct Recorder {
    std::vector<std::string> calls;
    std::vector<int> coinsSeen;
    void First() { calls.push_back("first"); coinsSeen.push_back(SystemData::Coin()); }
    void Second() { calls.push_back("second"); coinsSeen.push_back(SystemData::Coin()); }
    void Booster() { calls.push_back("booster"); }
};

// An empty store is not all zeros: the level starts at 1, and sound, music and vibration start on,
// while the colour symbols start off.
TEST_F(SystemDataTest, FreshInstallReadsTheDefaults) {
    EXPECT_EQ(SystemData::Level(), 1);
    EXPECT_EQ(SystemData::Coin(), 0);
    EXPECT_EQ(SystemData::CountSortBooster(), 0);
    EXPECT_EQ(SystemData::CountShuffleBooster(), 0);
    EXPECT_EQ(SystemData::CountVipBooster(), 0);
    EXPECT_TRUE(SystemData::SoundOn());
    EXPECT_TRUE(SystemData::MusicOn());
    EXPECT_TRUE(SystemData::VibrationOn());
    EXPECT_FALSE(SystemData::ColorSymbolsOn());
    EXPECT_EQ(SystemData::CountAppOpen(), 0);
    EXPECT_FALSE(SystemData::ShowAd());
    EXPECT_FALSE(GameData::Rate());
    EXPECT_EQ(GameData::GetCountPlayLevel(7), 0);
}

// One property: its raw key, a write through the property, the integer that must end up under the
// key, and a read through the property.
struct KeyCase {
    const char* key;
    std::function<void()> write;
    int stored;  // what the write leaves under the key
    int other;   // another value, stored directly, that the read must see
    std::function<int()> read;
};

// The keys are shared with every install in the field and with the kit's
// own keys in the same store: a property on the wrong key loses progress.
TEST_F(SystemDataTest, EachPropertyWritesAndReadsOnlyItsOwnKey) {
    // Each stored value differs from the property's default, so a write that got lost cannot pass.
    // Each other value differs from the stored one, so a read that keeps an old value instead of
    // asking the store fails too.
    const KeyCase cases[] = {
        {"Level", [] { SystemData::SetLevel(37); }, 37, 4, SystemData::Level},
        {"Resource_Coin", [] { SystemData::SetCoin(900); }, 900, 1, SystemData::Coin},
        {"Resource_SortBooster", [] { SystemData::SetCountSortBooster(3); }, 3, 1, SystemData::CountSortBooster},
        {"Resource_ShuffleBooster", [] { SystemData::SetCountShuffleBooster(4); }, 4, 1, SystemData::CountShuffleBooster},
        {"Resource_VipBooster", [] { SystemData::SetCountVipBooster(5); }, 5, 1, SystemData::CountVipBooster},
        {"CountAppOpen", [] { SystemData::SetCountAppOpen(8); }, 8, 1, SystemData::CountAppOpen},
        {"SoundOn", [] { SystemData::SetSoundOn(false); }, 0, 1, [] { return int(SystemData::SoundOn()); }},
        {"MusicOn", [] { SystemData::SetMusicOn(false); }, 0, 1, [] { return int(SystemData::MusicOn()); }},
        {"VibrationOn", [] { SystemData::SetVibrationOn(false); }, 0, 1, [] { return int(SystemData::VibrationOn()); }},
        {"ColorSymbolsOn", [] { SystemData::SetColorSymbolsOn(true); }, 1, 0, [] { return int(SystemData::ColorSymbolsOn()); }},
        {"ShowAd", [] { SystemData::SetShowAd(true); }, 1, 0, [] { return int(SystemData::ShowAd()); }},
        {"Rate", [] { GameData::SetRate(true); }, 1, 0, [] { return int(GameData::Rate()); }},
        {"CountPlayLevel12", [] { GameData::SetCountPlayLevel(12, 6); }, 6, 1, [] { return GameData::GetCountPlayLevel(12); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // A fresh store for each case, so a key left by an earlier case cannot stand in for a
        // missing write.
        Prefs::Close();
        std::vector<std::string> written;
        Prefs::SetWriteObserver([&](std::string_view key, std::string_view) { written.emplace_back(key); });
        c.write();
        Prefs::SetWriteObserver(nullptr);
        // The whole list is compared, so a second write to some other key fails the case as well
        // as a wrong key.
        EXPECT_EQ(written, std::vector<std::string>{c.key});
        // The fallback of -100 is stored by no case, so an absent key cannot be mistaken for a
        // stored 0.
        EXPECT_EQ(Prefs::GetInt(c.key, -100), c.stored);
        EXPECT_EQ(c.read(), c.stored);
        Prefs::SetInt(c.key, c.other);
        EXPECT_EQ(c.read(), c.other);
    }
}

// A switch is on only for a stored 1. It is not a test for non-zero: 2 and -1 both read as off.
TEST_F(SystemDataTest, YesOnlyWhenTheStoredValueIsExactlyOne) {
    struct Case {
        const char* label;
        std::function<void()> store;
        bool soundOn;
    };
    const Case cases[] = {
        {"1", [] { Prefs::SetInt("SoundOn", 1); }, true},
        {"0", [] { Prefs::SetInt("SoundOn", 0); }, false},
        {"2", [] { Prefs::SetInt("SoundOn", 2); }, false},
        {"-1", [] { Prefs::SetInt("SoundOn", -1); }, false},
        // A value of another type reads as absent, so the default (on) holds.
        {"text", [] { Prefs::SetString("SoundOn", "1"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Prefs::Close();
        c.store();
        EXPECT_EQ(SystemData::SoundOn(), c.soundOn);
    }
}

// The key text is what installs have on disk, so renaming a member of the enum would lose the
// amount stored under its old name. The value 9 has no name and falls back to its number.
TEST_F(SystemDataTest, ResourceKeysAreThePrefixAndTheMemberName) {
    EXPECT_EQ(SystemData::GetResourceKey(ResourceType::Coin), "Resource_Coin");
    EXPECT_EQ(SystemData::GetResourceKey(ResourceType::VipBooster), "Resource_VipBooster");
    EXPECT_EQ(SystemData::GetResourceKey(ResourceType::None), "Resource_None");
    // A stray value keeps a key of its own rather than sharing one.
    EXPECT_EQ(SystemData::GetResourceKey(static_cast<ResourceType>(9)), "Resource_9");
}

TEST_F(SystemDataTest, AmountsAndLevelsAreStoredUnclamped) {
    SystemData::SetCoin(-50);
    SystemData::SetLevel(0);
    EXPECT_EQ(SystemData::Coin(), -50);
    EXPECT_EQ(SystemData::Level(), 0);
    SystemData::SetLevel(-3);
    EXPECT_EQ(SystemData::Level(), -3);
    // Nothing was ever stored for this type, so the call gives back the 7 passed in as the
    // default.
    EXPECT_EQ(SystemData::GetTotalResource(ResourceType::SortBooster, 7), 7);
}

// Level gives the raw stored number, while LevelToPlay gives a level that can be played. The
// correction happens on reading only and is never written back.
TEST_F(SystemDataTest, AStoredLevelBelowOnePlaysLevelOneWithOneWarning) {
    std::vector<std::string> warnings;
    const int sink = engine::Log::AddSink([&warnings](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(text);
    });
    // Each bad value must warn again, although a repeated read of the same value stays quiet.
    for (int stored : {0, -5, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(stored);
        warnings.clear();
        SystemData::SetLevel(stored);
        EXPECT_EQ(SystemData::LevelToPlay(), 1);
        EXPECT_EQ(SystemData::LevelToPlay(), 1);
        EXPECT_EQ(SystemData::Level(), stored) << "the store keeps what was written";
        ASSERT_EQ(warnings.size(), 1u) << "said once, not every read";
        EXPECT_NE(warnings[0].find(std::to_string(stored)), std::string::npos) << warnings[0];
        // Advancing counts from the level that was played and not from the stored number: a stored
        // -5 is played as level 1 and moves on to 2, not to -4.
        SystemData::AdvanceLevel();
        EXPECT_EQ(SystemData::Level(), 2) << "winning the level played moves on to level 2";
    }
    SystemData::SetLevel(7);
    EXPECT_EQ(SystemData::LevelToPlay(), 7);
    engine::Log::RemoveSink(sink);
}

// Overflow of a signed int is undefined behaviour in C++, so the additions have to stop at the
// limits. From the maximum minus 5, adding 100 gives the maximum; from the minimum plus 5, taking
// 100 away gives the minimum.
TEST_F(SystemDataTest, LevelAndCoinAdditionsSaturateAtTheIntLimits) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    SystemData::SetLevel(kMax);
    SystemData::AdvanceLevel();
    EXPECT_EQ(SystemData::Level(), kMax);
    SystemData::AddLevels(1);
    EXPECT_EQ(SystemData::Level(), kMax);
    SystemData::SetLevel(kMin);
    SystemData::AddLevels(-1);
    EXPECT_EQ(SystemData::Level(), kMin);

    SystemData::SetCoin(kMax - 5);
    SystemData::AddCoin(100);
    EXPECT_EQ(SystemData::Coin(), kMax);
    SystemData::SetCoin(kMin + 5);
    SystemData::AddCoin(-100);
    EXPECT_EQ(SystemData::Coin(), kMin);
    // An amount that hit the limit is not stuck there: the next addition counts on from it as
    // usual.
    SystemData::AddCoin(30);
    EXPECT_EQ(SystemData::Coin(), kMin + 30);
}

TEST_F(SystemDataTest, AChangedAmountNotifiesEveryListenerOnceInOrderAfterStoring) {
    Recorder r;
    // Stored before anyone listens, so this first change is not among the recorded calls.
    SystemData::SetCoin(100);
    Listen(ResourceType::Coin, {&r, &Recorder::First});
    Listen(ResourceType::Coin, {&r, &Recorder::Second});
    Listen(ResourceType::SortBooster, {&r, &Recorder::Booster});

    SystemData::SetCoin(100);
    EXPECT_TRUE(r.calls.empty()) << "an unchanged amount notifies nobody";

    // Listeners run in the order they were registered, each once, and both already read 250, so
    // the store is written before they are told. The booster listener hears nothing of a coin
    // change.
    SystemData::SetCoin(250);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(r.coinsSeen, (std::vector<int>{250, 250}));
}

// A missing amount counts as 0 in the comparison, so writing 0 to an empty store tells nobody,
// while going from 0 to -1 does.
TEST_F(SystemDataTest, AFirstWriteOfZeroIsNoChange) {
    Recorder r;
    Listen(ResourceType::ShuffleBooster, {&r, &Recorder::Booster});
    SystemData::SetCountShuffleBooster(0);
    EXPECT_TRUE(r.calls.empty());
    SystemData::SetCountShuffleBooster(-1);
    EXPECT_EQ(r.calls.size(), 1u);
}

TEST_F(SystemDataTest, AListenerRemovesItselfWithAFreshlyBuiltCallback) {
    Recorder r;
    Listen(ResourceType::Coin, {&r, &Recorder::First});
    Listen(ResourceType::Coin, {&r, &Recorder::Second});
    // The pair is built anew here, so the match has to go by object and method and not by the
    // identity of the registered callback. Second is on the same object and stays.
    SystemData::RemoveResourceListener(ResourceType::Coin, {&r, &Recorder::First});
    // Removing what is not there, or for a type nobody listens to, does nothing.
    SystemData::RemoveResourceListener(ResourceType::Coin, {&r, &Recorder::Booster});
    // The fixture depends on this too, as it still holds the registration for First, which has
    // already been removed here.
    SystemData::RemoveResourceListener(ResourceType::VipBooster, {&r, &Recorder::First});
    SystemData::SetCoin(5);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"second"}));
}

// A start reads the count before adding itself, so the value it sees is the number of earlier
// starts. Two starts leave 2; the third reads 2 and stores 3.
TEST_F(SystemDataTest, ThirdStartOfALevelReadsTwoAndStoresThree) {
    for (int start = 0; start < 2; ++start) GameData::SetCountPlayLevel(7, GameData::GetCountPlayLevel(7) + 1);
    int earlierPlays = GameData::GetCountPlayLevel(7);
    GameData::SetCountPlayLevel(7, earlierPlays + 1);
    EXPECT_EQ(earlierPlays, 2);
    EXPECT_EQ(Prefs::GetInt("CountPlayLevel7", 0), 3);
    EXPECT_EQ(GameData::GetCountPlayLevel(70), 0) << "levels 7 and 70 must not share a key";
}

// The level and coin writes report user properties, before the store is
// written, through the game's analytics.
TEST(SystemDataAnalyticsTest, LevelAndCoinWritesReportTheirPropertiesFirst) {
    // This test stands outside the fixture and uses the rig instead. The manager must have
    // finished initializing before the first write, or the properties could not be expected in the
    // list of sent items.
    testrig::FirebaseRig rig;
    testrig::FirebaseRig::Manager().Initialize(false);
    ASSERT_TRUE(rig.RunUntil([] { return testrig::FirebaseRig::Manager().IsInitialized(); }));

    std::vector<std::string> order;
    // Notes how many items had been sent when each write reached the store. The level's property
    // makes it 1 before "Level" is written and the coins' makes it 2 before "Resource_Coin". The
    // booster sends nothing, so its write still sees 2.
    Prefs::SetWriteObserver([&](std::string_view key, std::string_view) {
        // The property line must already be there when the store is written.
        order.push_back(std::string(key) + " after " + std::to_string(rig.sent.size()) + " sent");
    });
    // Drops whatever the start-up sent, so the counts begin at zero.
    rig.sent.clear();
    SystemData::SetLevel(15);
    SystemData::SetCoin(320);
    SystemData::SetCountVipBooster(2);  // boosters report nothing
    Prefs::SetWriteObserver(nullptr);

    ASSERT_EQ(rig.sent.size(), 2u);
    EXPECT_EQ(rig.sent[0]["name"], "level_max");
    // The level goes out as the text of a floating-point number and the coins as that of an
    // integer, so the two formats must not be made alike.
    EXPECT_EQ(rig.sent[0]["value"], "15.0");
    EXPECT_EQ(rig.sent[1]["name"], "total_coins");
    EXPECT_EQ(rig.sent[1]["value"], "320");
    EXPECT_EQ(order, (std::vector<std::string>{"Level after 1 sent", "Resource_Coin after 2 sent",
                                               "Resource_VipBooster after 2 sent"}));
}

}  // namespace
}  // namespace system_data_test
