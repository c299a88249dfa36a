// The soak's advert checks: each fault planted through the real controller
// (over scripted networks) or, where the controller cannot make it, fed as
// the trace lines it would leave, must fail its rule with a line that says
// what broke; a clean session must pass every rule.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "kit/ads/AdTrace.h"
#include "kit/ads/AdsTestRig.h"
#include "kit/ads/FirebaseAdsRevenueLogger.h"
#include "kit/ads/IronSourceAdsMediation.h"
#include "kit/common/QVNMainThreadDispatcher.h"
#include "kit/common/DateTime.h"
#include "kit/mmp/MMPManager.h"
#include "platform/adjust/Adjust.h"
#include "platform/levelplay/LevelPlay.h"
#include "platform/levelplay/LevelPlayBannerAd.h"
#include "tools/AdsInvariantChecker.h"

namespace ads_invariant_checker_test {
namespace {

using QuorvaneFoundation::Ads::AdsMediationController;
using QuorvaneFoundation::Ads::AdTrace;
using QuorvaneFoundation::Ads::FirebaseAdsRevenueLogger;
using QuorvaneFoundation::Common::KitClock;
using QuorvaneFoundation::Data::QVNData;
using Json = AdsInvariantChecker::Json;

// A checker fed by the test alone.
AdsInvariantChecker::Options FedOnly() {
    AdsInvariantChecker::Options options;
    options.listenToTrace = false;
    return options;
}

// The rules a checker found broken, and every line it said.
std::set<std::string> Broken(const AdsInvariantChecker& checker) {
    // Results also lists rules that held, so the violation count decides. A set lets a test
    // compare the broken rules exactly, whatever order they broke in.
    std::set<std::string> rules;
    for (const auto& result : checker.Results())
        if (result.violations > 0) rules.insert(result.invariant);
    return rules;
}

std::string AllText(const AdsInvariantChecker& checker) {
    std::string text;
    for (const auto& v : checker.Violations()) text += v.Text() + "\n";
    return text;
}

bool SaidLine(const AdsInvariantChecker& checker, const std::string& rule, const std::string& fragment) {
    // Rule and fragment must match in the same violation; the right words under another rule do
    // not count.
    for (const auto& v : checker.Violations())
        if (v.invariant == rule && v.Line().find(fragment) != std::string::npos) return true;
    return false;
}

// The real controller over scripted networks, the kit clock moved by hand
// with the frames, and a checker on the trace from the first frame.
class Session {
public:
    explicit Session(const QuorvaneFoundation::Firebase::RemoteConfigDefaults& remote)
        : rig(remote) {
        // The guards are static and outlive a session. They are put back to their defaults here
        // and again in the destructor, so a fault that turns one off cannot leak into the next
        // session.
        AdsMediationController::GuardsForTesting() = {};
        rig.StartServices();
        QuorvaneFoundation::MMP::MMPManager::Instance().Initialize();  // attribution started
        rig.firebase.RunFor(0.1);
        // The checker is optional so that it can be built here, after the services and attribution
        // have started, and not with the other members before this body runs.
        checker.emplace();
        ads = rig.ads;
    }
    ~Session() { AdsMediationController::GuardsForTesting() = {}; }

    // Real time and the kit clock together, as on a phone.
    void Pass(double seconds) {
        // Rounded, not cut: 2.05 * 60 comes out just below 123 in doubles, and a plain cast would
        // lose a frame.
        const int frames = static_cast<int>(std::lround(seconds * 60.0));
        // A frame is 16.67 ms; cut to 16 ms, sixty of them would move the clock 960 ms instead of
        // a second. Moving it in one go means it already stands at the end of the span while the
        // frames step.
        rig.AdvanceClock(seconds);  // whole milliseconds: frame by frame would round each down
        for (int i = 0; i < frames; ++i) rig.firebase.scene().Step(1.0 / 60.0);
        // One poll covers the whole span, after its last frame. BannerSession polls after each
        // frame instead.
        checker->Poll();
    }
    void Finish() { checker->Finish(rig.firebase.dataDir); }

    testrig::AdsRig rig;
    std::optional<AdsInvariantChecker> checker;
    AdsMediationController* ads = nullptr;
    // Counts finished and failed callbacks alike, since a show owes its caller one answer of
    // either kind. Two after one show means the caller heard twice, and zero means it is still
    // waiting.
    int callbacks = 0;

    AdsMediationController::FinishedCallback Finished() {
        return AdsMediationController::FinishedCallback::FromLambda(this, [this](bool) { ++callbacks; });
    }
    AdsMediationController::Callback Failed() {
        return AdsMediationController::Callback::FromLambda(this, [this] { ++callbacks; });
    }
};

// The remote pacing values of a session.
struct Pacing {
    // In seconds. With these defaults the 30 s interval is the one pacing limit in force; a case
    // that needs a delay sets that field and keeps the rest.
    std::int64_t interval = 30;
    std::int64_t firstOpenDelay = 0;
    std::int64_t fromStartup = 0;

    QuorvaneFoundation::Firebase::RemoteConfigDefaults Remote() const {
        return {{"qvn_interstitial_interval_in_seconds", interval},
                {"qvn_interstitial_delay_at_first_open_in_seconds", firstOpenDelay},
                {"interstitial_from_startup_seconds", fromStartup},
                {"qvn_admob_aoa_enabled", true}};
    }
};
const Pacing kPacing{};

// One way to break a rule: the session's settings, the steps that plant the fault, and what the
// checker must then report. Rules listed in alsoBroken are required too, because the broken set is
// compared exactly.
struct PlantedFault {
    const char* name;
    Pacing pacing;
    std::function<void(Session&)> plant;
    const char* rule;
    const char* says;                  // a part of the rule's line
    std::set<std::string> alsoBroken;  // rules the same fault breaks as well
};

std::vector<PlantedFault> PlantedFaults() {
    return {
        {"a network that reports a close twice, with the controller's one-outcome guard off", kPacing,
         [](Session& s) {
             // With the guard on, the controller would keep the second close from the caller and
             // there would be no fault to find.
             AdsMediationController::GuardsForTesting().oneOutcomePerShow = false;
             s.rig.SetInterstitial(true);
             // 31 s clears the 30 s interval, so the interstitial breaks no pacing rule and the
             // double close is the one fault left.
             s.Pass(31);
             s.ads->ShowInterstitial("replay", s.Finished());
             s.rig.levelPlay->InterstitialClosed();
             s.rig.levelPlay->InterstitialClosed();
             EXPECT_EQ(s.callbacks, 2) << "the fault is planted: the caller heard twice";
         },
         "one_outcome_per_show", "interstitial 'replay' asked at", {}},
        {"a network that never answers a show, with the controller's give-up off", kPacing,
         [](Session& s) {
             // This guard also covers the give-up. Left on, the controller would answer the show
             // itself when the time-out ends, and the caller would get its callback.
             AdsMediationController::GuardsForTesting().oneOutcomePerShow = false;
             s.rig.SetRewarded(true);
             s.ads->ShowRewardedAds("continue", s.Failed(), s.Finished());
             // Two seconds past the time-out, so the missing answer is already overdue when the
             // session ends.
             s.Pass(AdsMediationController::kShowAnswerTimeoutSeconds + 2);
             EXPECT_EQ(s.callbacks, 0);
         },
         "one_outcome_per_show", "rewarded 'continue' asked at", {}},
        {"a caller that asks again while its last show waits, with the controller's one-outcome guard off", kPacing,
         [](Session& s) {
             AdsMediationController::GuardsForTesting().oneOutcomePerShow = false;
             s.rig.SetRewarded(true);
             s.ads->ShowRewardedAds("continue", s.Failed(), s.Finished());
             // The first show has had no outcome yet, so this request breaks two rules at once: it
             // takes the waiting caller's place, and it starts a second full-screen advert.
             s.ads->ShowRewardedAds("sort", s.Failed(), s.Finished());
         },
         "one_outcome_per_show", "rewarded 'sort' asked while the show 'continue'", {"one_fullscreen_at_a_time"}},
        {"a rewarded video asked while an interstitial is on screen, with the one-outcome guard off", kPacing,
         [](Session& s) {
             AdsMediationController::GuardsForTesting().oneOutcomePerShow = false;
             s.rig.SetInterstitial(true);
             s.rig.SetRewarded(true);
             s.Pass(31);
             s.ads->ShowInterstitial("replay", s.Finished());
             // The formats differ, so neither request replaces the other's caller; only the
             // overlap is reported. The session ends at once, before the missing outcomes could
             // count as late.
             s.ads->ShowRewardedAds("continue", s.Failed(), s.Finished());
         },
         "one_fullscreen_at_a_time", "rewarded 'continue' started while interstitial 'replay'", {}},
        {"an interstitial asked within the interval of the start of the run", kPacing,
         [](Session& s) {
             s.rig.SetInterstitial(true);
             // The start of the run counts like a close for the interval, so 10 s is too early
             // even though no interstitial has been shown yet.
             s.Pass(10);
             s.ads->ShowInterstitial("replay", s.Finished());
         },
         "interstitial_pacing", "asked 10 s after the run began; the interval is 30 s", {}},
        {"an interstitial asked within the interval of the last one closed", kPacing,
         [](Session& s) {
             s.rig.SetInterstitial(true);
             s.Pass(31);
             s.ads->ShowInterstitial("replay", s.Finished());
             s.rig.levelPlay->InterstitialClosed();
             // The run is 51 s old by now, well past the interval from its start. The limit that
             // fails is measured from the last close, 20 s ago.
             s.Pass(20);
             s.ads->ShowInterstitial("replay", s.Finished());
         },
         "interstitial_pacing", "asked 20 s after the last one closed", {}},
        {"an interstitial asked within the first-open delay",
         Pacing{.firstOpenDelay = 120},
         [](Session& s) {
             QVNData::SetIsFirstOpen(true);
             // The first open is set to now, so the 60 s that follow are past the 30 s interval
             // but only halfway through the 120 s delay. That leaves the first-open limit as the
             // one broken.
             QVNData::SetFirstOpenDate(KitClock::UtcNow());
             s.rig.SetInterstitial(true);
             s.Pass(60);
             s.ads->ShowInterstitial("replay", s.Finished());
         },
         "interstitial_pacing", "asked 60 s after the first open; the first-open delay is 120 s", {}},
        {"an interstitial asked before the start-up delay",
         Pacing{.fromStartup = 90},
         [](Session& s) {
             s.rig.SetInterstitial(true);
             // Past the 30 s interval and short of the 90 s start-up delay, so the line must name
             // the latter.
             s.Pass(31);
             s.ads->ShowInterstitial("replay", s.Finished());
         },
         "interstitial_pacing", "none may come before 90 s", {}},
        {"an app-open advert asked 1 s after an interstitial closed", kPacing,
         [](Session& s) {
             s.rig.SetInterstitial(true);
             s.Pass(31);
             s.ads->ShowInterstitial("replay", s.Finished());
             s.rig.levelPlay->InterstitialClosed();
             // One second falls inside the guard between full-screen adverts. The well-behaved
             // session waits 2.5 s at the same point and passes.
             s.Pass(1);
             s.rig.SetAoa(true);
             s.ads->ShowAoa("resume", s.Failed());
         },
         "app_open_guard", "app_open 'resume' started 1000 ms after the interstitial ended", {}},
        {"a reload that ignores the back-off", kPacing,
         [](Session& s) {
             s.ads->LoadInterstitial();
             s.rig.levelPlay->InterstitialLoadFailed();  // waits 2 s
             // A little over the 2 s wait, so the controller's own retry has gone out and the next
             // failure counts as attempt 2, with a wait of 4 s.
             s.Pass(2.1);
             s.rig.levelPlay->InterstitialLoadFailed();  // waits 4 s
             s.Pass(1);
             // This load comes 1 s into the 4 s wait, with no watchdog line before it to excuse
             // it.
             s.ads->LoadInterstitial();
         },
         "retry_backoff", "interstitial loaded again 1.00 s into its 4 s back-off wait (attempt 2)", {}},
        {"a retry whose wait stopped with the controller's object", kPacing,
         [](Session& s) {
             s.ads->LoadRewardedAds();
             s.rig.levelPlay->RewardedLoadFailed();  // waits 2 s
             // The retry wait runs on the controller's object, so switching the object off stops
             // it. The 4 s that follow are twice the promised 2 s, and no load comes.
             s.ads->gameObject().SetActive(false);
             s.Pass(4);
         },
         "retry_backoff", "rewarded retry after attempt 1 did not load when its 2 s wait ended", {}},
        {"a load the network never answers, with the controller's load time-out off", kPacing,
         [](Session& s) {
             // With the guard on, the controller would end the unanswered load itself and the rule
             // would hold.
             AdsMediationController::GuardsForTesting().loadTimeout = false;
             s.ads->LoadInterstitial();
             s.Pass(AdsMediationController::kLoadAnswerTimeoutSeconds + 2);
         },
         "load_timeout", "interstitial load asked at", {}},
        {"an attribution record with a NaN revenue", kPacing,
         [](Session&) {
             // The paid line gives the record below a notification to answer, so the fault lies in
             // its revenue and not in a record too many.
             AdTrace::Emit(AdTrace::Format::NativeOverlay, AdTrace::Action::Paid, {.network = "admob"});
             platform::adjust::AdjustAdRevenue record("admob_sdk");
             record.SetRevenue(std::numeric_limits<double>::quiet_NaN(), "USD");
             platform::adjust::Adjust::TrackAdRevenue(record);
         },
         "revenue_records", "admob_sdk carries the revenue nan", {}},
        {"an attribution record made twice for one paid notification", kPacing,
         [](Session&) {
             // The logger makes the proper attribution record for this payment. The amount is in
             // millionths, so 1200 is the same 0.0012 USD that the extra record below carries, and
             // that one finds no payment left to answer.
             FirebaseAdsRevenueLogger::LogAdmobPaidEvent(AdTrace::Format::Banner, 1200, "USD", "default_banner");
             platform::adjust::AdjustAdRevenue record("admob_sdk");
             record.SetRevenue(0.0012, "USD");
             platform::adjust::Adjust::TrackAdRevenue(record);
         },
         "revenue_records", "answers no paid notification: recorded twice", {}},
        {"a paid notification that reached neither sink", kPacing,
         [](Session&) {
             // Emits the trace line alone. Going through the revenue logger would also make the
             // records whose absence is the fault.
             AdTrace::Emit(AdTrace::Format::Interstitial, AdTrace::Action::Paid,
                           {.network = "admob", .placement = "replay"});
         },
         "revenue_records", "admob interstitial 'replay' was not recorded in the attribution records", {}},
    };
}

TEST(AdsInvariantChecker, EachPlantedFaultFailsItsRuleWithALineThatSaysWhat) {
    for (const PlantedFault& fault : PlantedFaults()) {
        SCOPED_TRACE(fault.name);
        // A new session for each fault, so timers, waits and open shows do not carry over from one
        // case to the next.
        Session session(fault.pacing.Remote());
        fault.plant(session);
        session.Finish();
        const AdsInvariantChecker& checker = *session.checker;
        EXPECT_FALSE(checker.Passed());
        EXPECT_TRUE(SaidLine(checker, fault.rule, fault.says)) << AllText(checker);
        // The full set is compared, so a fault that trips a rule it should not touch fails the
        // test as surely as one that goes unnoticed.
        std::set<std::string> expected = fault.alsoBroken;
        expected.insert(fault.rule);
        EXPECT_EQ(Broken(checker), expected) << AllText(checker);
        // The line comes with the trace around it.
        for (const auto& v : checker.Violations()) EXPECT_FALSE(v.records.empty()) << v.Line();
    }
}

// Everything a long run does, done right: failed loads retried on time, a
// fill, every full-screen format shown and answered once, a reward earned
// and one not, a display failure, paid notifications, and the controller's
// own give-ups for a load and a show the network never answers.
TEST(AdsInvariantChecker, AWellBehavedSessionPassesEveryRule) {
    Session s(kPacing.Remote());
    for (int failure = 1; failure <= 6; ++failure) {
        // Only the first load is asked for by hand. The later ones are the controller's own
        // retries, which the checker times against the back-off.
        if (failure == 1) s.ads->LoadInterstitial();
        s.rig.levelPlay->InterstitialLoadFailed();
        // The extra 0.05 s is three frames, enough for the retry to go out before the next failure
        // is reported.
        s.Pass(AdsMediationController::GetRetryDelayForCurrentAttempt(failure) + 0.05);
    }
    s.rig.SetInterstitial(true);
    s.Pass(31);
    s.ads->ShowInterstitial("replay", s.Finished());
    s.Pass(5);
    s.rig.levelPlay->InterstitialClosed();
    FirebaseAdsRevenueLogger::LogAdmobPaidEvent(AdTrace::Format::Interstitial, 1500, "EUR", "replay");

    // Leaves the app-open advert clear of the guard after the interstitial, which 1 s would break.
    s.Pass(2.5);
    s.rig.SetAoa(true);
    s.ads->ShowAoa("resume", s.Failed());
    s.rig.admob->AoaClosed();

    s.rig.SetRewarded(true);
    s.ads->ShowRewardedAds("continue", s.Failed(), s.Finished());
    // The reward event comes before the close, so this show must complete as rewarded. The "sort"
    // show below closes without one and must complete as not rewarded.
    s.rig.levelPlay->RewardedSuccess();
    s.rig.levelPlay->RewardedClosed();
    // The completion can come later than the close, so six frames pass before the next rewarded
    // show is asked.
    s.Pass(0.1);
    s.ads->ShowRewardedAds("sort", s.Failed(), s.Finished());
    s.rig.levelPlay->RewardedClosed();
    s.Pass(0.1);
    s.ads->ShowRewardedAds("vip", s.Failed(), s.Finished());
    s.rig.levelPlay->RewardedDisplayFailed();
    FirebaseAdsRevenueLogger::LogLevelPlayImpression(
        {.adNetwork = "unityads", .instanceName = "i1", .adUnit = "rewarded_video", .placement = "continue",
         .revenue = 0.02});

    s.Pass(31);
    s.ads->ShowInterstitial("replay", s.Finished());
    s.rig.levelPlay->InterstitialDisplayFailed();

    // A close the network lost: the next request ends that show first.
    s.ads->ShowRewardedAds("booster", s.Failed(), s.Finished());
    // The reward is reported but the close is not, so this show is still open when "continue" is
    // asked 3 s later. The controller must end it before starting the new one, or the two would
    // overlap.
    s.rig.levelPlay->RewardedSuccess();
    s.Pass(3);
    s.ads->ShowRewardedAds("continue", s.Failed(), s.Finished());
    s.rig.levelPlay->RewardedClosed();
    s.Pass(0.1);

    // Networks that never answer: the controller ends the load and the show.
    s.rig.fillInterstitial = false;
    // Nothing is ready and nothing will fill, so the load below goes out and stays unanswered
    // until the controller gives up on it.
    s.rig.levelPlay->interstitial = false;
    s.ads->LoadInterstitial();
    s.rig.SetRewarded(true);
    s.ads->ShowRewardedAds("win", s.Failed(), s.Finished());
    // One wait serves both the load and the "win" show asked just before it.
    s.Pass(AdsMediationController::kShowAnswerTimeoutSeconds + 3);
    s.Finish();

    const AdsInvariantChecker& checker = *s.checker;
    EXPECT_TRUE(checker.Passed()) << AllText(checker);
    // Two interstitials, one app-open advert and six rewarded shows: "continue" twice, "sort",
    // "vip", "booster" and "win". Failed and timed-out shows count too, since their callers are
    // also owed an answer.
    EXPECT_EQ(s.callbacks, 9) << "one callback per show";
    // A rule that was never checked would pass without meaning anything. A rule added to the
    // checker therefore needs a step in this session that exercises it.
    for (const auto& result : checker.Results())
        EXPECT_GT(result.checks, 0) << result.invariant << " was never tested";
    const AdsInvariantChecker::Memory memory = checker.MemoryFigures();
    EXPECT_GT(memory.atStart, 0);
    EXPECT_GT(memory.atEnd, 0);
}

// Faults the controller cannot be made to commit, as the trace lines a
// faulty one would leave.
class FedLines {
public:
    // The checker's clocks keep a pointer to this object, so it must not be copied or moved after
    // it is built.
    FedLines() : checker(Options(this)) {}

    void Ad(std::string format, std::string action, Json extra = Json::object()) {
        Json line = {{"frame", frame}, {"t", wait}, {"type", "ad"}, {"format", format}, {"action", action}};
        // Extra fields are laid over the basic ones, so a case can add a placement or replace a
        // field already set.
        for (auto& [key, value] : extra.items()) line[key] = value;
        checker.Feed(line);
    }
    // Moves both clocks and the frame number together, then polls, so that rules about something
    // that failed to happen in time get a chance to fire without a new line.
    void Pass(double seconds) {
        wait += seconds;
        // The wall clock drops fractions of a millisecond, while the wait clock keeps them.
        ms += static_cast<std::int64_t>(seconds * 1000);
        ++frame;  // lines between two passes share a frame, as a frame's lines do
        checker.Poll();
    }
    // A failure leaves two lines, the failure itself and the retry it plans. The attempt and delay
    // are what the controller claims, and the checker holds them against its own count of
    // failures.
    void FailLoad(const std::string& format, int attempt, int delay) {
        Ad(format, "load_failed");
        Ad(format, "retry", {{"attempt", attempt}, {"delay", delay}});
    }

    // The expected texts depend on this start: a show fed before the first pass is "asked at
    // 100.00 s". The clock members are declared ahead of the checker so they have their values
    // before it is constructed.
    double wait = 100;
    std::int64_t ms = KitClock::kDefaultEpochUnixMs;
    std::int64_t frame = 0;
    AdsInvariantChecker checker;

private:
    static AdsInvariantChecker::Options Options(FedLines* self) {
        AdsInvariantChecker::Options options = FedOnly();
        options.clocks = {.unixMilliseconds = [self] { return self->ms; }, .waitSeconds = [self] { return self->wait; }};
        return options;
    }
};

// Each case gets a fresh feed and is checked for the exact set of broken rules. Cases with a null
// rule guard the other side: odd but allowed sequences that must not be reported.
TEST(AdsInvariantChecker, FedFaultsFailTheirRule) {
    struct Case {
        const char* name;
        std::function<void(FedLines&)> feed;
        const char* rule;  // null: passes
        const char* says;
    };
    const std::vector<Case> cases{
        {"a reward granted with no reward event",
         [](FedLines& f) {
             f.Ad("rewarded", "show", {{"placement", "continue"}});
             f.Ad("rewarded", "closed");
             // The completion claims a reward although no reward_earned line came before it.
             f.Ad("rewarded", "rewarded");
         },
         "reward_after_reward_event", "rewarded 'continue' asked at 100.00 s granted a reward with no reward event"},
        {"a reward event the completion lost",
         [](FedLines& f) {
             f.Ad("rewarded", "show", {{"placement", "continue"}});
             f.Ad("rewarded", "reward_earned");
             f.Ad("rewarded", "closed");
             f.Ad("rewarded", "not_rewarded");
         },
         "reward_after_reward_event", "had a reward event but its completion says not rewarded"},
        {"a reward event after the close, before the completion, counts",
         [](FedLines& f) {
             f.Ad("rewarded", "show", {{"placement", "continue"}});
             f.Ad("rewarded", "closed");
             // Networks may report the reward after the close. What counts is that it arrives
             // before the completion line.
             f.Ad("rewarded", "reward_earned");
             f.Ad("rewarded", "rewarded");
         },
         nullptr, nullptr},
        {"a retry count a fill did not reset",
         [](FedLines& f) {
             f.Ad("interstitial", "load");
             f.FailLoad("interstitial", 1, 2);
             f.Pass(2);
             f.Ad("interstitial", "load");
             f.Ad("interstitial", "loaded");
             f.Ad("interstitial", "load");
             // The fill above set the count back to zero, so this failure is the first in a row
             // and should wait 2 s as attempt 1. The line claims attempt 2 and 4 s.
             f.FailLoad("interstitial", 2, 4);
         },
         "retry_backoff",
         "interstitial retry after 1 failures in a row since the last fill waits 4 s (attempt 2); the back-off says 2 s"},
        {"a wait shorter than the back-off",
         [](FedLines& f) {
             f.Ad("app_open", "load");
             for (int attempt = 1; attempt <= 3; ++attempt) {
                 // The first two waits are right, 1 << 1 = 2 s and 1 << 2 = 4 s. The third repeats
                 // 4 s where the back-off asks for 1 << 3 = 8 s.
                 f.FailLoad("app_open", attempt, attempt == 3 ? 4 : 1 << attempt);
                 f.Pass(1 << attempt);
                 f.Ad("app_open", "load");
             }
         },
         "retry_backoff", "app_open retry after 3 failures in a row since the last fill waits 4 s (attempt 3)"},
        {"waits of 2, 4, 8, 16, 32, 32 s and 2 s again after a fill",
         [](FedLines& f) {
             f.Ad("rewarded_interstitial", "load");
             for (int attempt = 1; attempt <= 6; ++attempt) {
                 // The wait doubles up to the fifth failure and then stays: attempts 5 and 6 both
                 // give 1 << 5 = 32 s.
                 f.FailLoad("rewarded_interstitial", attempt, 1 << std::min(5, attempt));
                 f.Pass(1 << std::min(5, attempt));
                 f.Ad("rewarded_interstitial", "load");
             }
             f.Ad("rewarded_interstitial", "loaded");
             f.Ad("rewarded_interstitial", "load");
             // After the fill the count starts again at attempt 1 with 2 s, which is why the same
             // numbers are right here and a continued count would not be.
             f.FailLoad("rewarded_interstitial", 1, 2);
         },
         nullptr, nullptr},
        {"the watchdog may reload during a wait",
         [](FedLines& f) {
             f.Ad("interstitial", "load");
             f.FailLoad("interstitial", 1, 2);
             f.Pass(1);
             // This line is what excuses the load right after it, 1 s into a 2 s wait. Without it
             // the load would be a back-off fault.
             f.Ad("interstitial", "watchdog_load");
             f.Ad("interstitial", "load");
             f.Ad("interstitial", "loaded");
             f.Pass(1);
             // The fill ended the retry, so a load at the moment the old wait would have run out
             // is an ordinary one.
             f.Ad("interstitial", "load");
         },
         nullptr, nullptr},
        {"an outcome with no show",
         [](FedLines& f) { f.Ad("interstitial", "closed"); },
         "one_outcome_per_show", "interstitial outcome closed with no show asked"},
        {"an app-open request with nothing loaded while one is on screen takes its caller's place",
         [](FedLines& f) {
             f.Ad("app_open", "show", {{"placement", "loading"}});
             // Even with nothing loaded, the request takes over the callback of the show still on
             // screen, so the caller of "loading" would lose its answer.
             f.Ad("app_open", "show_unavailable", {{"placement", "resume"}});
             f.Ad("app_open", "closed");
         },
         "one_outcome_per_show", "app_open 'resume' asked while the show 'loading'"},
        {"an app-open request with nothing loaded expects no callback",
         [](FedLines& f) {
             // With no other show open, this line starts nothing that is owed an outcome, so
             // letting the answer time run out breaks no rule.
             f.Ad("app_open", "show_unavailable", {{"placement", "resume"}});
             f.Pass(AdsMediationController::kShowAnswerTimeoutSeconds + 5);
         },
         nullptr, nullptr},
        {"an \"ad_impression\" with a negative value",
         [](FedLines& f) {
             // The payment comes first so that the event below has something to answer; the
             // negative value is then the only thing wrong.
             f.Ad("banner", "paid", {{"network", "ironSource"}});
             f.checker.Feed({{"frame", 1},
                             {"type", "analytics"},
                             {"name", "ad_impression"},
                             {"params", Json::array({Json::array({"ad_platform", "ironSource"}),
                                                     Json::array({"value", -0.5})})}});
         },
         "revenue_records", "an \"ad_impression\" event carries the revenue -0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FedLines fed;
        c.feed(fed);
        fed.checker.Finish({});
        // For a case that must pass, the violations are printed on failure, as there is no
        // expected rule to compare.
        if (!c.rule) {
            EXPECT_TRUE(fed.checker.Passed()) << AllText(fed.checker);
            continue;
        }
        EXPECT_EQ(Broken(fed.checker), std::set<std::string>{c.rule}) << AllText(fed.checker);
        EXPECT_TRUE(SaidLine(fed.checker, c.rule, c.says)) << AllText(fed.checker);
    }
}

TEST(AdsInvariantChecker, AViolationLineNamesTheRuleAndComesWithTheRecordsAroundIt) {
    FedLines fed;
    fed.Ad("app_open", "load");
    fed.Ad("app_open", "show", {{"placement", "resume"}});
    fed.Pass(1);
    fed.Ad("app_open", "closed");
    fed.Pass(1);
    // The first close, at 101 s, already answered the show. This one, at 102 s in frame 2, is its
    // second outcome, and the reported line names both.
    fed.Ad("app_open", "closed");  // the fault
    fed.Pass(1);
    fed.Ad("app_open", "load");
    fed.checker.Finish({});
    const auto violations = fed.checker.Violations();
    ASSERT_EQ(violations.size(), 1u) << AllText(fed.checker);
    EXPECT_EQ(violations[0].Line(),
              "INVARIANT one_outcome_per_show failed at 102.00 s (frame 2): app_open 'resume' asked at 100.00 s "
              "got a second outcome: closed after closed");
    // Five lines were fed: load, show, close, close, load. The faulty one is therefore at index 3,
    // and the load fed in frame 3 follows at index 4.
    ASSERT_EQ(violations[0].records.size(), 5u) << "the records before it, the line itself the last, and one after";
    EXPECT_NE(violations[0].records[3].find("\"frame\":2"), std::string::npos) << violations[0].records[3];
    EXPECT_NE(violations[0].records[4].find("\"frame\":3"), std::string::npos) << violations[0].records[4];
}

// The allowed growth scales with the baseline: 90 MB over 400 MB passes, while 60 MB over 200 MB
// fails. No fixed margin could satisfy both.
TEST(AdsInvariantChecker, MemoryMustStayWithinItsMarginOfTheWarmedUpFigure) {
    struct Case {
        std::int64_t baseline, end;
        bool flat;
    };
    constexpr std::int64_t MB = 1024 * 1024;
    for (const Case& c : {Case{200 * MB, 230 * MB, true}, Case{200 * MB, 260 * MB, false},
                          Case{400 * MB, 490 * MB, true}, Case{400 * MB, 510 * MB, false}}) {
        SCOPED_TRACE(c.end / MB);
        // The checker takes its start figure when it is constructed, so this value must be set
        // before that. It is reported but is not the baseline: growing from 50 MB to 200 MB while
        // loading is no fault.
        std::int64_t resident = 50 * MB;  // before the game loads
        double wait = 0;
        AdsInvariantChecker::Options options = FedOnly();
        options.clocks = {.unixMilliseconds = [] { return std::int64_t{0}; }, .waitSeconds = [&wait] { return wait; }};
        // The clock and memory readers refer to these locals, so a case changes the reading by
        // assigning to them, and they are declared before the checker to outlive it.
        options.residentBytes = [&resident] { return resident; };
        AdsInvariantChecker checker(options);
        resident = c.baseline;
        wait = 200;  // past the warm-up
        // The first poll past the warm-up fixes the baseline, so resident must already hold the
        // case's figure here. Finish then takes the end figure.
        checker.Poll();
        resident = c.end;
        checker.Finish({});
        EXPECT_EQ(checker.Passed(), c.flat) << AllText(checker);
        const auto memory = checker.MemoryFigures();
        EXPECT_EQ(memory.atStart, 50 * MB);
        EXPECT_EQ(memory.atBaseline, c.baseline);
        EXPECT_EQ(memory.atEnd, c.end);
        if (!c.flat) {
            EXPECT_TRUE(SaidLine(checker, "memory_flat", "after the warm-up")) << AllText(checker);
        }
    }
}

// The real controller over the real LevelPlay adapter and its stand-in, which
// serves the banner (collapsible banners off); AdMob answers nothing.
class BannerSession {
public:
    BannerSession() {
        namespace Ads = QuorvaneFoundation::Ads;
        // LevelPlay's state is static, so it is cleared here and again in the destructor, along
        // with the factory.
        platform::levelplay::LevelPlay::Reset();
        testrig::FirebaseRig::Manager().InitializeFirebaseRemoteConfig({{"collapsible_banner_enabled", false}});
        // Installed before the controller is created below, so that the controller is built over
        // the LevelPlay adapter.
        Ads::AdsMediationFactory::Install({
            .makePrimary = [] { return std::make_unique<Ads::IronSourceAdsMediation>(); },
            .makeAdmob = {},
        });
        QuorvaneFoundation::Common::QVNMainThreadDispatcher::Instance();
        ads = engine::GameObject::Create("AdsMediationController")->AddComponent<AdsMediationController>();
        screenA = engine::GameObject::Create("ScreenA");
        screenB = engine::GameObject::Create("ScreenB");
        Pass(1);  // LevelPlay starts
    }
    ~BannerSession() {
        QuorvaneFoundation::Ads::AdsMediationFactory::Reset();
        platform::levelplay::LevelPlay::Reset();
    }
    // Polls after each frame, so a banner that disagrees with the stack is seen while it is on
    // screen, even if it is gone before the span ends.
    void Pass(double seconds) {
        for (int i = 0, frames = static_cast<int>(std::lround(seconds * 60)); i < frames; ++i) {
            firebase.scene().Step(1.0 / 60.0);
            checker.Poll();
        }
    }
    static std::vector<platform::levelplay::LevelPlayBannerAd*> Banners() {
        // These are bare pointers to objects the adapter or a test owns. Take a new list after
        // time has passed instead of keeping an old one.
        std::vector<platform::levelplay::LevelPlayBannerAd*> banners;
        // The stand-in hands out its live objects read-only; a planted
        // fault acts on one as the network would.
        for (const auto* banner : platform::levelplay::LevelPlayBannerAd::Alive())
            banners.push_back(const_cast<platform::levelplay::LevelPlayBannerAd*>(banner));
        return banners;
    }

    testrig::FirebaseRig firebase;  // the scene and fresh stand-ins
    AdsMediationController* ads = nullptr;
    engine::GameObject* screenA = nullptr;
    engine::GameObject* screenB = nullptr;
    AdsInvariantChecker checker;
};

TEST(AdsInvariantChecker, TheBannerOnScreenFollowsTheTopOfTheStack) {
    using QuorvaneFoundation::Ads::BannerPosition;
    {
        SCOPED_TRACE("pushes, a move and pops");
        BannerSession s;
        s.ads->PushBannerAppearance(s.screenA, BannerPosition::Bottom, true, true, false);
        s.Pass(3);
        ASSERT_EQ(s.Banners().size(), 1u);
        ASSERT_TRUE(s.Banners()[0]->IsVisible()) << "the banner came up";
        s.ads->PushBannerAppearance(s.screenB, BannerPosition::Top, true, true, false);
        s.Pass(3);
        s.ads->PushBannerAppearance(s.screenB, BannerPosition::Top, false, true, false);
        s.Pass(1);
        // ScreenB was pushed twice, so it is popped twice. ScreenA's banner is then the top again
        // until its own pop empties the stack.
        s.ads->PopBannerAppearance(s.screenB, true);
        s.ads->PopBannerAppearance(s.screenB, true);
        s.Pass(3);
        s.ads->PopBannerAppearance(s.screenA, true);
        s.Pass(2);
        s.checker.Finish({});
        EXPECT_TRUE(s.checker.Passed()) << AllText(s.checker);
    }
    struct Fault {
        const char* name;
        std::function<void(BannerSession&)> plant;
        const char* says;
    };
    const std::vector<Fault> faults{
        {"a network that shows its banner again after the hide",
         [](BannerSession& s) {
             s.ads->PopBannerAppearance(s.screenA, true);
             s.Pass(0.5);
             // Pop hides the banner but the object lives on, and this loop needs that: with no
             // live banner nothing would be shown and no fault planted.
             for (auto* banner : s.Banners()) banner->ShowAd();
         },
         "a banner is on screen (ironSource bottom) while the stack is empty"},
        {"a second banner the network put up",
         [](BannerSession& s) {
             // The extra banner belongs to this lambda and is destroyed when it returns. The wait
             // must stay in here, or the checker would never see two banners together.
             auto extra = std::make_unique<platform::levelplay::LevelPlayBannerAd>(
                 "banner-unit", platform::levelplay::LevelPlayAdSize::Banner(),
                 platform::levelplay::LevelPlayBannerPosition::TopCenter, "", true, false);
             extra->LoadAd();
             s.Pass(4);
         },
         "2 banners are on screen (ironSource bottom, ironSource top)"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        BannerSession s;
        s.ads->PushBannerAppearance(s.screenA, BannerPosition::Bottom, true, true, false);
        // Lets the proper bottom banner come up first; both faults are described against it.
        s.Pass(3);
        fault.plant(s);
        s.Pass(2);
        s.checker.Finish({});
        EXPECT_EQ(Broken(s.checker), std::set<std::string>{"banner_matches_stack"}) << AllText(s.checker);
        EXPECT_TRUE(SaidLine(s.checker, "banner_matches_stack", fault.says)) << AllText(s.checker);
    }
}

class DataFolder : public ::testing::Test {
protected:
    DataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "curbside-datacheck-XXXXXX").string();
        // mkdtemp writes the chosen name into the pattern itself, so the string must be writable.
        // The folder path is set only if the folder was really made.
        if (mkdtemp(pattern.data())) dir = pattern;
    }
    ~DataFolder() override {
        // The overload with an error code does not throw on a file system error, which matters in
        // a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    void Write(const std::string& name, const std::string& text) const {
        // Binary mode keeps the bytes as given, including a missing last newline. The temporary
        // stream closes at the end of the statement, so the file is complete before the checker
        // reads it.
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    std::filesystem::path dir;
};

TEST_F(DataFolder, FilesThatDoNotReadBackWholeFailTheRun) {
    struct Case {
        const char* file;
        std::string text;
        const char* says;  // null: reads back
    };
    // The two broken logs differ in their ending. A bad line that ends in a newline is reported by
    // file and line number, while text that stops without one is reported as cut off.
    const std::vector<Case> cases{
        {"firebase_events.jsonl", "{\"type\":\"analytics\"}\n{\"type\":\"user_id\"}\n", nullptr},
        {"firebase_events.jsonl", "{\"type\":\"analytics\"}\n{\"type\":\"analyt\n", "firebase_events.jsonl:2"},
        {"adjust_events.jsonl.1", "{\"type\":\"ad_revenue\"}\n{\"type\":\"ad_rev", "the last line is cut off"},
        {"remote_config.json", "{\"a\": 1", "not valid JSON"},
        {"prefs.db", "not a database at all, just text long enough to be read as a header...", "prefs.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.text);
        // Cleared for each case, since a broken file left from the last one would fail the next,
        // including a case meant to pass.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Write(c.file, c.text);
        AdsInvariantChecker checker(FedOnly());
        checker.Finish(dir);
        if (!c.says) {
            EXPECT_TRUE(checker.Passed()) << AllText(checker);
            continue;
        }
        EXPECT_EQ(Broken(checker), std::set<std::string>{"data_files"}) << AllText(checker);
        EXPECT_TRUE(SaidLine(checker, "data_files", c.says)) << AllText(checker);
    }
}

TEST_F(DataFolder, APreferencesStoreTheGameWroteReadsBack) {
    // The preferences store is shared by the whole process, so one left open elsewhere is closed
    // before this folder's is opened.
    engine::Prefs::Close();
    ASSERT_TRUE(engine::Prefs::Open(dir));
    engine::Prefs::SetInt("Level", 7);
    engine::Prefs::SetString("qvn_first_open_date", "2026-01-01T00:00:00Z");
    AdsInvariantChecker checker(FedOnly());
    // Checked once while the game still has the store open and, through Finish, once more after it
    // is closed. Those are the two checks counted below.
    checker.CheckDataFiles(dir);
    engine::Prefs::Close();
    checker.Finish(dir);
    EXPECT_TRUE(checker.Passed()) << AllText(checker);
    for (const auto& result : checker.Results()) {
        if (result.invariant == "data_files") {
            EXPECT_EQ(result.checks, 2);
        }
    }
}

}  // namespace
}  // namespace ads_invariant_checker_test
