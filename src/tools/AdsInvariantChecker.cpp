/*
 * Follows the trace line by line, keeps a small state for each advert format, and records a
 * violation when a rule in kRules is broken. Lines come in through Feed, from the trace connection
 * or from a direct call. Poll covers what no line announces, such as an answer that does not come
 * or a wrong banner, and Finish settles what is still owed and then stops the checker. State holds
 * everything under one mutex. Feed, Poll and Finish first refresh now and nowMs, against which
 * waits and time-outs are measured.
 */
#include "tools/AdsInvariantChecker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <mutex>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Time.h"
#include "engine/Trace.h"
#include "game/RemoteConfigManager.h"
#include "kit/ads/AdsMediationController.h"
#include "kit/common/KitClock.h"
#include "kit/data/QVNData.h"
#include "kit/firebase/FirebaseManager.h"
#include "kit/ads/BannerAppearance.h"
#include "platform/admob/BannerView.h"
#include "platform/adjust/Adjust.h"
#include "platform/levelplay/LevelPlayBannerAd.h"
#include "tools/DataFolderCheck.h"
#include "tools/ResidentMemory.h"

namespace {

using QuorvaneFoundation::Ads::AdsMediationController;

// The values index both kRules and the results array, so a rule added here needs its text at the
// same position in kRules. kRuleCount must stay last. A forgotten text would still compile and
// leave null pointers in the last entry.
enum Rule : std::size_t {
    OneOutcomePerShow,
    RewardAfterRewardEvent,
    OneFullscreenAtATime,
    InterstitialPacing,
    AppOpenGuard,
    RetryBackoff,
    LoadTimeout,
    BannerMatchesStack,
    RevenueRecords,
    DataFiles,
    MemoryFlat,
    kRuleCount,
};

struct RuleText {
    const char* name;
    const char* rule;
};

constexpr std::array<RuleText, kRuleCount> kRules{{
    {"one_outcome_per_show", "every Show... call gets exactly one completion or failure callback"},
    {"reward_after_reward_event", "a reward is granted only after a reward event of that show, and none is lost"},
    {"one_fullscreen_at_a_time", "no full-screen advert starts while another is on screen"},
    {"interstitial_pacing",
     "interstitials keep the interval, the first-open delay and the start-up delay of the remote configuration"},
    {"app_open_guard", "no app-open advert starts within 2 s of the end of a full-screen advert"},
    {"retry_backoff", "load retries wait 2, 4, 8, 16, then 32 s, reset by a fill, and reload when the wait is over"},
    {"load_timeout", "no interstitial or rewarded load stays in flight past its time-out"},
    {"banner_matches_stack",
     "the banner on screen is the one the top of the appearance stack asks for: none when it asks none, one at its edge"},
    {"revenue_records",
     "revenue is finite and not negative, and each paid notification is recorded once in each sink"},
    {"data_files", "the preferences store and the events files read back whole after the run"},
    {"memory_flat", "resident memory at the end stays within a margin of the warmed-up figure"},
}};

// How long the app-open guard keeps an app-open advert away from the end of
// a full-screen one: more than 1999 ms must lie between them.
constexpr std::int64_t kAppOpenGuardMs = 1999;
// A wait that ends on the frame its time runs out is on time; float delays
// make that a hair early.
constexpr double kEarlyTolerance = 1e-3;
constexpr double kMemorySampleEverySeconds = 30.0;

bool IsFullscreen(std::string_view format) {
    return format == "interstitial" || format == "rewarded" || format == "rewarded_interstitial" ||
           format == "app_open";
}
bool IsRewardFormat(std::string_view format) { return format == "rewarded" || format == "rewarded_interstitial"; }
// The formats whose loads the controller times out.
bool HasLoadTimeout(std::string_view format) { return format == "interstitial" || format == "rewarded"; }
bool HasRetries(std::string_view format) {
    return format == "interstitial" || format == "rewarded" || format == "rewarded_interstitial" ||
           format == "app_open";
}

// Asks the controller's own back-off function, so the check is that the wait fits the number of
// failures in a row, not that the table of delays has certain values.
int ExpectedDelay(int failures) { return AdsMediationController::GetRetryDelayForCurrentAttempt(failures); }

// Brings its own leading space, so it can follow a format directly: "interstitial" and the
// placement home give "interstitial 'home'", and an empty placement adds nothing.
std::string Quoted(std::string_view placement) { return placement.empty() ? "" : fmt::format(" '{}'", placement); }

// A missing key or a value that is not a string gives an empty text. It then matches none of the
// names compared with it, so an odd line is passed over without an exception.
std::string Text(const AdsInvariantChecker::Json& line, const char* key) {
    auto it = line.find(key);
    return it != line.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<double> Number(const AdsInvariantChecker::Json& value) {
    if (value.is_number()) return value.get<double>();
    return std::nullopt;
}

// A record of the trace worth showing around a violation.
bool IsRecord(const AdsInvariantChecker::Json& line, std::string_view type) {
    if (type == "ad" || type == "attribution") return true;
    if (type == "analytics") return Text(line, "name") == "ad_impression";
    if (type == "log") {
        const std::string level = Text(line, "level");
        return level == "warning" || level == "error";
    }
    return false;
}

// The banners the networks show now, "admob bottom", "ironSource top", ...
// (MRECs are not banners). Main thread.
std::vector<std::string> BannersOnScreen() {
    std::vector<std::string> shown;
    for (const auto& view : platform::admob::BannerView::LiveViews()) {
        if (view->IsMediumRectangle() || !view->IsLoaded() || !view->IsVisible() || view->IsDestroyed()) continue;
        const bool bottom = view->Position() == platform::admob::AdPosition::Bottom ||
                            view->Position() == platform::admob::AdPosition::BottomLeft ||
                            view->Position() == platform::admob::AdPosition::BottomRight;
        // CheckBanner compares the end of this text with "top" or "bottom", so the edge must stay
        // the last word. "admob custom" ends in neither and therefore counts as a mismatch when a
        // banner is asked for at an edge.
        shown.push_back(view->CustomPosition() ? "admob custom" : bottom ? "admob bottom" : "admob top");
    }
    // The LevelPlay banners are told from MRECs by comparing width and height with this size.
    const auto mrec = platform::levelplay::LevelPlayAdSize::MediumRectangle();
    for (const auto* banner : platform::levelplay::LevelPlayBannerAd::Alive()) {
        if (!banner->IsVisible() || (banner->Size().Width() == mrec.Width() && banner->Size().Height() == mrec.Height()))
            continue;
        shown.push_back(banner->Position() == platform::levelplay::LevelPlayBannerPosition::BottomCenter
                            ? "ironSource bottom"
                            : "ironSource top");
    }
    return shown;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

}  // namespace

struct AdsInvariantChecker::State {
    // One per format. OnShowAsked sets pending and OnOutcome clears it, while placement and
    // askedAt stay behind so that a second outcome can still be described. lastOutcome is carried
    // over into the next show.
    struct Show {
        bool pending = false;
        bool closed = false;  // rewarded formats: closed, completion to come
        bool rewardEvent = false;
        bool timeOutSaid = false;
        std::string placement;
        double askedAt = 0;
        std::string lastOutcome;  // of the last show answered
    };
    struct OnScreen {
        std::string placement;
        double since = 0;
    };
    // The start of a wait is not stored: it is deadline minus delay. A retry announced at 10 s
    // with a delay of 4 s has the deadline 14, and a load at 11.5 s is reported as 1.50 s into the
    // wait.
    struct Wait {
        double deadline = 0;
        double delay = 0;
        int attempt = 0;
        bool lateSaid = false;
    };
    struct Loads {
        int failures = 0;  // in a row since the last fill
        // A list, because a format other than app_open can announce another retry while an earlier
        // wait is still running.
        std::vector<Wait> waits;
        // -1 is the state before any load has been explained.
        std::int64_t explainedFrame = -1;  // a load in this frame was asked for
        bool startPending = false;         // a start asked for a load to come
        bool available = false;            // filled and not shown since
        std::optional<double> inFlightSince;
        bool timeOutSaid = false;
    };

    Options options;
    // Recursive, so that a thread already inside a check can enter again if something the check
    // calls writes a trace line.
    std::recursive_mutex mutex;
    std::array<Result, kRuleCount> results;
    std::vector<Violation> violations;
    struct Collecting {
        // An index and not a pointer, since violations may move its elements when it grows.
        std::size_t violation;
        int recordsLeft;
    };
    std::vector<Collecting> collecting;  // violations still taking records after them
    std::deque<std::string> recent;

    double now = 0;  // wait clock, at the line being checked
    std::int64_t nowMs = 0;
    std::int64_t frame = 0;

    std::map<std::string, Show, std::less<>> shows;
    std::map<std::string, OnScreen, std::less<>> onScreen;
    // Negative until a full-screen show other than app-open has ended; the app-open guard has
    // nothing to measure from before that.
    std::int64_t lastFullscreenEndMs = -1;
    std::string lastFullscreenEndFormat;
    // The kit clock at the first line: a host installs its clock after the
    // checker may have been made.
    std::optional<std::int64_t> runStartSeconds;
    std::optional<std::int64_t> lastInterstitialClosedSeconds;
    std::map<std::string, Loads, std::less<>> loads;
    // Told by the trace, not asked of the client: a line may come from a
    // thread that holds the client's lock.
    bool attributionStarted = false;
    // Either 0 or 1, because OnPaid settles the old debt before it sets a new one. analyticsOwed
    // is a running count instead, as those events may wait in a queue and arrive several
    // notifications later.
    int attributionOwed = 0;
    std::string attributionOwedFor;
    int analyticsOwed = 0;

    std::optional<double> bannerMismatchSince;
    bool bannerMismatchSaid = false;

    Memory memory;
    bool baselineTaken = false;
    double lastMemorySample = 0;
    bool finished = false;

    double WaitClock() const { return options.clocks.waitSeconds(); }
    std::int64_t UnixMs() const { return options.clocks.unixMilliseconds(); }
    // Rounds down on both sides of zero, where plain division would round towards it: 1999 ms
    // gives 1, -1 ms gives -1 and -1001 ms gives -2.
    std::int64_t UnixSeconds() const {
        const std::int64_t ms = UnixMs();
        return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    }

    void Check(Rule rule) { ++results[rule].checks; }

    // Every violation is counted, but details are kept only for the first kMaxViolationsKept of
    // each rule, so one rule that keeps failing cannot crowd out the others. The time and frame
    // come from the fields last refreshed, not from the clocks.
    void Fail(Rule rule, std::string message) {
        ++results[rule].violations;
        const auto kept = std::count_if(violations.begin(), violations.end(),
                                        [&](const Violation& v) { return v.invariant == kRules[rule].name; });
        if (kept >= kMaxViolationsKept) return;
        Violation violation;
        violation.invariant = kRules[rule].name;
        violation.message = std::move(message);
        violation.waitSeconds = now;
        violation.frame = frame;
        violation.records.assign(recent.begin(), recent.end());
        violations.push_back(std::move(violation));
        // The records that follow are added later by Remember, so a violation read soon after it
        // was found can still be short of some.
        if (options.recordsAfter > 0) collecting.push_back({violations.size() - 1, options.recordsAfter});
    }

    void Remember(const Json& line) {
        // The replace handler puts a substitute in place of invalid UTF-8, where the default one
        // would throw while a line is being recorded.
        std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
        // Records after a violation: the line that found it is already in.
        std::erase_if(collecting, [&](Collecting& c) {
            violations[c.violation].records.push_back(text);
            // With recordsAfter at 2, the next record leaves 1 and the one after leaves 0, which
            // ends the collecting.
            return --c.recordsLeft <= 0;
        });
        recent.push_back(std::move(text));
        while (recent.size() > static_cast<std::size_t>(std::max(0, options.recordsBefore))) recent.pop_front();
    }

    // --- shows --------------------------------------------------------------

    void OnShowAsked(const std::string& format, const std::string& placement, bool available) {
        // An app-open advert with nothing loaded answers nobody, by design;
        // it still takes the place of the caller that waits.
        Show& show = shows[format];
        const bool answers = available || format != "app_open";
        Check(OneOutcomePerShow);
        if (show.pending)
            Fail(OneOutcomePerShow,
                 fmt::format("{}{} asked while the show{} asked at {:.2f} s still waits for its outcome: that caller "
                             "is never called back",
                             format, Quoted(placement), Quoted(show.placement), show.askedAt));
        // A show with nothing loaded that answers nobody leaves a waiting
        // show's outcome to come (to the wrong caller).
        if (answers) show = Show{.pending = true, .placement = placement, .askedAt = now, .lastOutcome = show.lastOutcome};

        // Pacing concerns the request, so it is checked even when no interstitial was loaded and
        // nothing reaches the screen.
        if (format == "interstitial") CheckPacing(placement);
        if (!available) return;
        // The show uses up the loaded advert. For rewarded this also makes the next load subject
        // to the load time-out again.
        loads[format].available = false;

        // Runs before this show is added to onScreen, so whatever is found there started earlier,
        // including an advert of the same format that has not ended.
        Check(OneFullscreenAtATime);
        for (const auto& [other, screen] : onScreen)
            Fail(OneFullscreenAtATime,
                 fmt::format("{}{} started while {}{} (started at {:.2f} s) is on screen", format, Quoted(placement),
                             other, Quoted(screen.placement), screen.since));
        if (format == "app_open") {
            Check(AppOpenGuard);
            // With another advert still on screen the rule above has already reported the start,
            // so the guard looks only at adverts that have ended. After an end at 10000 ms, a
            // start at 11999 fails and one at 12000 passes.
            if (onScreen.empty() && lastFullscreenEndMs >= 0 && nowMs - lastFullscreenEndMs <= kAppOpenGuardMs)
                Fail(AppOpenGuard, fmt::format("app_open{} started {} ms after the {} ended; more than {} ms must lie "
                                               "between them",
                                               Quoted(placement), nowMs - lastFullscreenEndMs, lastFullscreenEndFormat,
                                               kAppOpenGuardMs));
        }
        onScreen[format] = {placement, now};
    }

    // A close or a display failure: the controller stamps the end of every
    // full-screen show but the app-open one, on screen or not.
    void Ended(const std::string& format) {
        onScreen.erase(format);
        if (format == "app_open") return;
        lastFullscreenEndMs = nowMs;
        lastFullscreenEndFormat = format;
    }

    // `outcome` is a caller's callback: a completion or a failure.
    void OnOutcome(const std::string& format, const std::string& outcome) {
        Show& show = shows[format];
        if (!show.pending) {
            // lastOutcome tells two cases apart: empty means no show of this format has been
            // answered yet, otherwise this answer comes on top of an earlier one.
            if (show.lastOutcome.empty())
                Fail(OneOutcomePerShow, fmt::format("{} outcome {} with no show asked", format, outcome));
            else
                Fail(OneOutcomePerShow,
                     fmt::format("{}{} asked at {:.2f} s got a second outcome: {} after {}", format,
                                 Quoted(show.placement), show.askedAt, outcome, show.lastOutcome));
            return;
        }
        show.pending = false;
        show.lastOutcome = outcome;
        if (!IsRewardFormat(format)) return;
        Check(RewardAfterRewardEvent);
        // The reward is checked both ways, granted without an event and earned but not granted. A
        // display_failed outcome is neither completion and passes both tests.
        if (outcome == "rewarded" && !show.rewardEvent)
            Fail(RewardAfterRewardEvent, fmt::format("{}{} asked at {:.2f} s granted a reward with no reward event "
                                                     "from its network",
                                                     format, Quoted(show.placement), show.askedAt));
        if (outcome == "not_rewarded" && show.rewardEvent)
            Fail(RewardAfterRewardEvent, fmt::format("{}{} asked at {:.2f} s had a reward event but its completion "
                                                     "says not rewarded: the reward is lost",
                                                     format, Quoted(show.placement), show.askedAt));
    }

    void OnClosed(const std::string& format) {
        // Taken from the kit clock in whole seconds, because CheckPacing compares it with an
        // interval in the same unit. The wait clock in now has a different origin.
        if (format == "interstitial") lastInterstitialClosedSeconds = UnixSeconds();
        Ended(format);
        if (IsRewardFormat(format)) {
            // The completion comes a frame later and is the caller's outcome.
            Show& show = shows[format];
            if (show.pending) show.closed = true;
            return;
        }
        // For an interstitial or app-open advert the close itself is the caller's answer.
        OnOutcome(format, "closed");
    }

    // --- pacing -------------------------------------------------------------

    void CheckPacing(const std::string& placement) {
        using QuorvaneFoundation::Data::QVNData;
        // One request counts as one check but can bring up to three violations, since the
        // interval, the first-open delay and the start-up delay are tested separately.
        Check(InterstitialPacing);
        const std::int64_t nowSeconds = UnixSeconds();
        const std::int64_t interval = QVNData::InterstitialIntervalInSeconds();
        // Measured from the last close, or from the first line of the run when none has closed
        // yet. If the run began at 1000 and the interval is 30, a request at 1020 gives 20 and
        // fails. With neither time known the result is 0.
        const std::int64_t since = nowSeconds - lastInterstitialClosedSeconds.value_or(runStartSeconds.value_or(nowSeconds));
        if (since < interval)
            Fail(InterstitialPacing,
                 fmt::format("interstitial{} asked {} s after {}; the interval is {} s", Quoted(placement), since,
                             lastInterstitialClosedSeconds ? "the last one closed" : "the run began", interval));
        if (QVNData::IsFirstOpen()) {
            const std::int64_t sinceFirstOpen = nowSeconds - QVNData::FirstOpenDate().ToUnixSeconds();
            const std::int64_t delay = QVNData::InterstitialDelayAtFirstOpenInSeconds();
            if (sinceFirstOpen < delay)
                Fail(InterstitialPacing, fmt::format("interstitial{} asked {} s after the first open; the first-open "
                                                     "delay is {} s",
                                                     Quoted(placement), sinceFirstOpen, delay));
        }
        const std::int64_t fromStartup = RemoteConfigManager::GetInterstitialFromStartupSeconds();
        // The time must be strictly greater: with a delay of 15 s a request at 15.00 s fails and
        // one at 15.01 s passes.
        if (!(now > static_cast<double>(fromStartup)))
            Fail(InterstitialPacing, fmt::format("interstitial{} asked {:.2f} s after start-up; none may come before "
                                                 "{} s (\"interstitial_from_startup_seconds\")",
                                                 Quoted(placement), now, fromStartup));
    }

    // --- loads and retries --------------------------------------------------

    void OnLoad(const std::string& format) {
        Loads& l = loads[format];
        // Takes the wait that ends first, as several can be open and the next load most likely
        // belongs to that one.
        auto due = std::min_element(l.waits.begin(), l.waits.end(),
                                    [](const Wait& a, const Wait& b) { return a.deadline < b.deadline; });
        // A wait until 14 s is met by a load at 13.9995 s, since the tolerance stretches now to
        // 14.0005. A load at 12 s is early and goes to the next test.
        if (due != l.waits.end() && due->deadline <= now + kEarlyTolerance) {
            l.waits.erase(due);  // the retry its wait was for
        } else if (due != l.waits.end() && l.explainedFrame != frame && !l.startPending) {
            // An early load is accepted when a close, a display failure, the watchdog or an init
            // in the same frame explains it, or when a start is still pending. The wait stays in
            // the list then, because its own retry is still due.
            Fail(RetryBackoff, fmt::format("{} loaded again {:.2f} s into its {:g} s back-off wait (attempt {})",
                                           format, now - (due->deadline - due->delay), due->delay, due->attempt));
        }
        // A start explains one load only; the next early one needs a reason of its own.
        l.startPending = false;
        if (HasLoadTimeout(format) && !(format == "rewarded" && l.available)) {
            // A network that loads rewarded videos by itself need not answer
            // while it holds one.
            Check(LoadTimeout);
            l.inFlightSince = now;
            l.timeOutSaid = false;
        }
    }

    void OnLoadAnswered(const std::string& format, bool filled) {
        Loads& l = loads[format];
        // Either answer stops the load's time-out. Only a fill resets the failure count, so fail,
        // fail, fill, fail counts 1, 2, 0, 1.
        l.inFlightSince.reset();
        l.available = filled;
        if (filled) l.failures = 0;
        else ++l.failures;
    }

    void OnRetry(const std::string& format, const Json& line) {
        Loads& l = loads[format];
        Check(RetryBackoff);
        // A missing attempt becomes -1, which cannot equal a failure count, so a malformed retry
        // line fails the check below.
        const int attempt = line.contains("attempt") && line["attempt"].is_number() ? line["attempt"].get<int>() : -1;
        const double delay = Number(line.value("delay", Json())).value_or(-1);
        // Relies on the load_failed line coming before its retry line, since that is where
        // failures is raised. After three failures in a row the line should say attempt 3 and, by
        // the rule's text, 8 s.
        const int expected = ExpectedDelay(l.failures);
        if (attempt != l.failures || delay != expected)
            Fail(RetryBackoff, fmt::format("{} retry after {} failures in a row since the last fill waits {:g} s "
                                           "(attempt {}); the back-off says {} s (attempt {})",
                                           format, l.failures, delay, attempt, expected, l.failures));
        // One app-open wait at a time: a failure during it starts none.
        if (format == "app_open" && !l.waits.empty()) return;
        // A negative or missing delay is kept as 0, so the load is due at once and the deadline
        // does not lie in the past.
        l.waits.push_back({now + std::max(0.0, delay), std::max(0.0, delay), attempt});
    }

    // Marks the current frame as one in which this format may load before its back-off wait is
    // over.
    void Explain(const std::string& format) { loads[format].explainedFrame = frame; }

    // --- revenue ------------------------------------------------------------

    void OnPaid(const std::string& format, const std::string& network, const std::string& placement) {
        Check(RevenueRecords);
        // The debt of the previous notification is closed before this one opens its own. For two
        // paid lines with no attribution record between them, the second line reports the first.
        SettleAttribution();
        if (attributionStarted) {
            attributionOwed = 1;
            attributionOwedFor = fmt::format("{} {}{}", network, format, Quoted(placement));
        }
        // No ad_impression event is expected for a native overlay, so counting one would leave a
        // debt at the end of the run.
        if (format != "native_overlay") ++analyticsOwed;
    }

    // The attribution record of a paid notification comes before the next one.
    void SettleAttribution() {
        if (attributionOwed > 0)
            Fail(RevenueRecords,
                 fmt::format("the paid notification of {} was not recorded in the attribution records",
                             attributionOwedFor));
        // Cleared after the report too, so one missing record is reported only once.
        attributionOwed = 0;
    }

    void CheckRevenue(const Json& value, std::string_view what) {
        const std::optional<double> revenue = Number(value);
        // A missing value arrives as a JSON null and fails here like a NaN, an infinity or a
        // negative number. Zero passes.
        if (!revenue || !std::isfinite(*revenue) || *revenue < 0)
            Fail(RevenueRecords, fmt::format("{} carries the revenue {}", what,
                                             revenue ? fmt::format("{}", *revenue) : value.dump()));
    }

    void OnAttribution(const Json& line) {
        const std::string action = Text(line, "action");
        // Records sent before the client starts are not counted, by design.
        if (action == "start") attributionStarted = true;
        if (action != "ad_revenue") return;
        const std::string what = fmt::format("an attribution ad-revenue record from {}", Text(line, "source"));
        CheckRevenue(line.value("revenue", Json()), what);
        // The first record after a paid notification takes the debt from 1 to 0, and a second one
        // finds 0 and is reported.
        if (attributionOwed == 0)
            Fail(RevenueRecords, what + " answers no paid notification: recorded twice");
        else
            --attributionOwed;
    }

    void OnAnalytics(const Json& line) {
        if (Text(line, "name") != "ad_impression") return;
        const std::string what = "an \"ad_impression\" event";
        Json value;
        // The parameters are a list of name and value pairs. Without a "value" pair the variable
        // stays null, which CheckRevenue reports as a violation.
        if (auto params = line.find("params"); params != line.end() && params->is_array())
            for (const Json& pair : *params)
                if (pair.is_array() && pair.size() == 2 && pair[0] == "value") value = pair[1];
        CheckRevenue(value, what);
        if (analyticsOwed == 0)
            Fail(RevenueRecords, what + " answers no paid notification: recorded twice");
        else
            --analyticsOwed;
    }

    // --- time-outs ----------------------------------------------------------

    void RunTimeOuts() {
        // Added to the controller's own limits, so that its time-out callback has the chance to
        // arrive before the lack of an answer is called a violation.
        const double slack = options.slackSeconds;
        for (auto& [format, show] : shows) {
            const double limit = AdsMediationController::kShowAnswerTimeoutSeconds + slack;
            if (show.pending && !show.timeOutSaid && now - show.askedAt > limit) {
                // Set before reporting, because this runs on every line and every poll and would
                // otherwise repeat the same violation each time.
                show.timeOutSaid = true;
                Fail(OneOutcomePerShow, fmt::format("{}{} asked at {:.2f} s had no outcome after {:.2f} s", format,
                                                    Quoted(show.placement), show.askedAt, now - show.askedAt));
            }
        }
        for (auto& [format, l] : loads) {
            const double limit = AdsMediationController::kLoadAnswerTimeoutSeconds + slack;
            // OnLoad sets inFlightSince only for the formats that HasLoadTimeout names, so the
            // others are passed over here.
            if (l.inFlightSince && !l.timeOutSaid && now - *l.inFlightSince > limit) {
                l.timeOutSaid = true;
                Fail(LoadTimeout, fmt::format("{} load asked at {:.2f} s had no answer after {:.2f} s (the time-out "
                                              "is {:g} s)",
                                              format, *l.inFlightSince, now - *l.inFlightSince,
                                              AdsMediationController::kLoadAnswerTimeoutSeconds));
            }
            for (Wait& wait : l.waits) {
                if (wait.lateSaid || now <= wait.deadline + slack) continue;
                // The wait is kept after the report, so a load that comes late can still be
                // matched to it in OnLoad and take it off the list.
                wait.lateSaid = true;
                Fail(RetryBackoff, fmt::format("{} retry after attempt {} did not load when its {:g} s wait ended "
                                               "({:.2f} s so far)",
                                               format, wait.attempt, wait.delay, now - (wait.deadline - wait.delay)));
            }
        }
    }

    // --- the banner ---------------------------------------------------------

    // What is on screen against what the top of the stack asks; a mismatch
    // that outlasts the slack (a move reloads at the other edge) is a fault.
    void CheckBanner() {
        using QuorvaneFoundation::Ads::BannerPosition;
        // Before the controller exists there is no stack to compare with, and no check is counted.
        if (!AdsMediationController::HasInstance()) return;
        const AdsMediationController& ads = *AdsMediationController::Instance();
        const auto& stack = ads.BannerAppearances();
        const bool topShows = !stack.empty() && stack.back().isShown;
        // Shown only when the owner's should-show flag allows it too; the
        // controller keeps that flag to itself, so its own show decision
        // stands in for it (and must never show what the top does not ask).
        const bool expectShown = topShows && ads.IsBannerShowing();
        // Every position other than Bottom is treated as the top edge. For an empty stack the
        // value is not used, since nothing is expected on screen then.
        const std::string edge = !stack.empty() && stack.back().position == BannerPosition::Bottom ? "bottom" : "top";
        const std::vector<std::string> shown = BannersOnScreen();
        Check(BannerMatchesStack);

        std::string fault;
        const std::string asked = stack.empty() ? "the stack is empty"
                                  : topShows    ? fmt::format("the top of the stack asks for one at the {}", edge)
                                                : "the top of the stack asks for none";
        // The first match wins, from the controller's own decision to what the networks show. A
        // banner that is expected but not on screen is no fault here, as it may not have loaded
        // yet.
        if (ads.IsBannerShowing() && !topShows)
            fault = fmt::format("the controller shows a banner while {}", asked);
        else if (!expectShown && !shown.empty())
            fault = fmt::format("a banner is on screen ({}) while {}", Joined(shown), asked);
        else if (shown.size() > 1)
            fault = fmt::format("{} banners are on screen ({}); {}", shown.size(), Joined(shown), asked);
        else if (expectShown && shown.size() == 1 && !shown[0].ends_with(edge))
            fault = fmt::format("the banner on screen is {} while {}", shown[0], asked);

        if (fault.empty()) {
            // Agreement ends the episode, so a later mismatch gets the full slack again and can be
            // reported anew.
            bannerMismatchSince.reset();
            bannerMismatchSaid = false;
            return;
        }
        // The time runs from the first fault and goes on if the kind of fault changes. With a
        // slack of 2 s, a mismatch first seen at 50 s is reported at 52 s or later, once.
        if (!bannerMismatchSince) bannerMismatchSince = now;
        if (bannerMismatchSaid || now - *bannerMismatchSince < options.slackSeconds) return;
        bannerMismatchSaid = true;
        Fail(BannerMatchesStack, fmt::format("{} (for {:.2f} s)", fault, now - *bannerMismatchSince));
    }

    // --- memory -------------------------------------------------------------

    void SampleMemory(bool baseline) {
        const std::int64_t bytes = options.residentBytes();
        memory.peak = std::max(memory.peak, bytes);
        lastMemorySample = now;
        // The first baseline stands. After MarkMemoryBaseline has set one, neither the warm-up
        // time nor a second call moves it.
        if (baseline && !baselineTaken) {
            baselineTaken = true;
            memory.atBaseline = bytes;
        }
    }

    void MaybeSampleMemory() {
        // While no baseline exists, passing the warm-up time takes one. All other samples only
        // raise the peak, at least 30 s after the last sample: one taken at 40 s is followed no
        // sooner than 70 s.
        if (!baselineTaken && now >= options.memoryWarmUpSeconds) SampleMemory(true);
        else if (now - lastMemorySample >= kMemorySampleEverySeconds) SampleMemory(false);
    }

    // --- one line -----------------------------------------------------------

    void OnAd(const Json& line) {
        const std::string format = Text(line, "format");
        const std::string action = Text(line, "action");
        const std::string placement = Text(line, "placement");
        // Comes before the full-screen test, because other formats, banners among them, have their
        // revenue checked too. It is the only action of theirs that is looked at.
        if (action == "paid") return OnPaid(format, Text(line, "network"), placement);
        if (!IsFullscreen(format)) return;
        if (action == "show" || action == "show_unavailable") return OnShowAsked(format, placement, action == "show");
        if (action == "closed") {
            // The controller may load the next advert in the frame in which this one ends, even
            // during a back-off wait.
            Explain(format);
            return OnClosed(format);
        }
        if (action == "display_failed") {
            Explain(format);
            Ended(format);
            return OnOutcome(format, action);
        }
        if (action == "rewarded" || action == "not_rewarded") return OnOutcome(format, action);
        if (action == "reward_earned") {
            Show& show = shows[format];
            // A reward event outside a pending show belongs to no caller and is dropped. The flag
            // starts false again with each new show.
            if (show.pending) show.rewardEvent = true;
            return;
        }
        if (!HasRetries(format)) return;
        if (action == "load") return OnLoad(format);
        if (action == "loaded") return OnLoadAnswered(format, true);
        if (action == "load_failed") return OnLoadAnswered(format, false);
        if (action == "retry") return OnRetry(format, line);
        if (action == "watchdog_load") return Explain(format);
        if (action == "init") {
            Explain(format);
            // The load that a start asks for can come in a later frame, so marking the frame is
            // not enough; the flag holds until OnLoad uses it.
            loads[format].startPending = true;
        }
    }

    void Feed(const Json& line) {
        // After Finish the results are closed, and further lines change nothing.
        if (!line.is_object() || finished) return;
        const std::string type = Text(line, "type");
        const bool record = IsRecord(line, type);
        now = WaitClock();
        nowMs = UnixMs();
        // A line without a whole-number frame keeps the last one known.
        if (auto f = line.find("frame"); f != line.end() && f->is_number_integer()) frame = f->get<std::int64_t>();
        if (!runStartSeconds) runStartSeconds = UnixSeconds();
        // Comes before the checks, so a violation's records already include the line that revealed
        // it.
        if (record) Remember(line);
        if (type == "ad") OnAd(line);
        else if (type == "attribution") OnAttribution(line);
        else if (type == "analytics") OnAnalytics(line);
        // Comes after the line has been handled, so an outcome or a fill on this very line clears
        // its own timer before it is judged.
        RunTimeOuts();
        MaybeSampleMemory();
    }
};

AdsInvariantChecker::AdsInvariantChecker() : AdsInvariantChecker(Options{}) {}

AdsInvariantChecker::AdsInvariantChecker(Options options) : state_(std::make_unique<State>()) {
    // Each function left unset gets the real source, which lets a caller replace only the clock or
    // memory reading it wants to control.
    if (!options.clocks.unixMilliseconds) options.clocks.unixMilliseconds = [] {
        return QuorvaneFoundation::Common::KitClock::UnixMilliseconds();
    };
    if (!options.clocks.waitSeconds) options.clocks.waitSeconds = [] { return engine::Time::realtimeSinceStartup(); };
    if (!options.residentBytes) options.residentBytes = [] { return ResidentMemory::Bytes(); };
    State& s = *state_;
    // Copied now because options is moved into the state on the next line.
    const bool listen = options.listenToTrace;
    s.options = std::move(options);
    for (std::size_t i = 0; i < kRuleCount; ++i) s.results[i] = {kRules[i].name, kRules[i].rule};
    s.now = s.WaitClock();
    s.nowMs = s.UnixMs();
    // The client may have started before the checker was made, in which case its "start" line has
    // already gone by.
    s.attributionStarted = platform::adjust::Adjust::IsStarted();
    s.memory.atStart = s.options.residentBytes();
    s.memory.peak = s.memory.atStart;
    s.lastMemorySample = s.now;
    // Connects last, since lines can arrive from then on and need the state complete. The callback
    // keeps this pointer, so the checker must stay at the same address while connected.
    if (listen) connection_ = engine::Trace::Connect([this](const engine::Trace::Json& line) { Feed(line); });
}

// Defined here, where State is a complete type, as the unique_ptr needs that to destroy it.
AdsInvariantChecker::~AdsInvariantChecker() = default;

void AdsInvariantChecker::Feed(const Json& line) {
    std::lock_guard lock(state_->mutex);
    state_->Feed(line);
}

// Has to be called regularly, since a time-out that no further line follows is only noticed here
// or in Finish. With checkBanner on it belongs on the main thread, because it reads the networks'
// live banners.
void AdsInvariantChecker::Poll() {
    std::lock_guard lock(state_->mutex);
    State& s = *state_;
    if (s.finished) return;
    s.now = s.WaitClock();
    s.nowMs = s.UnixMs();
    s.frame = engine::Time::frameCount();
    s.RunTimeOuts();
    if (s.options.checkBanner) s.CheckBanner();
    s.MaybeSampleMemory();
}

void AdsInvariantChecker::MarkMemoryBaseline() {
    std::lock_guard lock(state_->mutex);
    state_->now = state_->WaitClock();
    state_->SampleMemory(true);
}

void AdsInvariantChecker::CheckDataFiles(const std::filesystem::path& dataDir) {
    std::lock_guard lock(state_->mutex);
    State& s = *state_;
    // One check for the whole folder, then one violation for each fault found in it.
    s.Check(DataFiles);
    for (std::string& fault : DataFolderCheck::Faults(dataDir)) s.Fail(DataFiles, std::move(fault));
}

void AdsInvariantChecker::Finish(const std::filesystem::path& dataDir) {
    // Done before taking the lock: no new lines come from the trace while the totals are drawn up,
    // and a line being delivered on another thread can still get the mutex it needs.
    connection_.Reset();
    std::lock_guard lock(state_->mutex);
    State& s = *state_;
    if (s.finished) return;
    s.now = s.WaitClock();
    s.nowMs = s.UnixMs();
    s.RunTimeOuts();

    // The last paid notification has no later one to settle it, so it is settled here.
    s.SettleAttribution();
    // Analytics events wait in a queue until Firebase is up; owed ones count
    // only once it is.
    if (s.analyticsOwed > 0 && QuorvaneFoundation::Firebase::FirebaseManager::Instance().IsInitialized())
        s.Fail(RevenueRecords,
               fmt::format("{} paid notification(s) never reached analytics as \"ad_impression\"", s.analyticsOwed));

    // An empty path leaves the files unchecked, and the rule then has no check counted for it
    // here.
    if (!dataDir.empty()) {
        s.Check(DataFiles);
        for (std::string& fault : DataFolderCheck::Faults(dataDir)) s.Fail(DataFiles, std::move(fault));
    }

    s.memory.atEnd = s.options.residentBytes();
    s.memory.peak = std::max(s.memory.peak, s.memory.atEnd);
    // A run too short to warm up is measured from its start.
    const std::int64_t baseline = s.baselineTaken ? s.memory.atBaseline : s.memory.atStart;
    // The larger of a fixed amount and a share of the baseline, so a small process is not failed
    // for a few megabytes. With 30 MB and a tenth, a baseline of 200 MB allows 30 MB and one of
    // 500 MB allows 50 MB.
    const auto limit = std::max(s.options.memoryGrowthLimitBytes,
                                static_cast<std::int64_t>(static_cast<double>(baseline) *
                                                          s.options.memoryGrowthLimitFraction));
    s.Check(MemoryFlat);
    // Growth equal to the limit passes, and so does memory that has shrunk.
    if (s.memory.atEnd - baseline > limit)
        s.Fail(MemoryFlat, fmt::format("resident memory grew from {:.1f} MB ({}) to {:.1f} MB at the end; at most "
                                       "{:.1f} MB of growth is allowed",
                                       baseline / 1048576.0, s.baselineTaken ? "after the warm-up" : "at the start",
                                       s.memory.atEnd / 1048576.0, limit / 1048576.0));
    s.collecting.clear();
    s.finished = true;
}

// Goes by the counts, which include violations whose details were not kept. Before Finish it
// speaks only for the checks made so far, and a rule that was not checked at all counts as passed.
bool AdsInvariantChecker::Passed() const {
    std::lock_guard lock(state_->mutex);
    return std::all_of(state_->results.begin(), state_->results.end(),
                       [](const Result& r) { return r.violations == 0; });
}

std::vector<AdsInvariantChecker::Violation> AdsInvariantChecker::Violations() const {
    std::lock_guard lock(state_->mutex);
    // A copy made under the lock, so the caller can read it while other threads go on feeding
    // lines.
    return state_->violations;
}

std::vector<AdsInvariantChecker::Result> AdsInvariantChecker::Results() const {
    std::lock_guard lock(state_->mutex);
    return {state_->results.begin(), state_->results.end()};
}

AdsInvariantChecker::Memory AdsInvariantChecker::MemoryFigures() const {
    std::lock_guard lock(state_->mutex);
    return state_->memory;
}

const std::vector<std::string>& AdsInvariantChecker::Invariants() {
    // Built once, in the order of kRules, which is also the order of Results. The reference stays
    // valid for later calls.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const RuleText& rule : kRules) list.emplace_back(rule.name);
        return list;
    }();
    return names;
}

std::string AdsInvariantChecker::Violation::Line() const {
    return fmt::format("INVARIANT {} failed at {:.2f} s (frame {}): {}", invariant, waitSeconds, frame, message);
}

std::string AdsInvariantChecker::Violation::Text() const {
    std::string text = Line();
    // Records follow in trace order, those before the violation first, then those collected after
    // it.
    for (const std::string& record : records) text += "\n    " + record;
    return text;
}
