#pragma once
// Watches a long run of the game for the advert rules that must hold however
// the networks behave (fill or not, answer late, twice, never, from another
// thread). It listens to the trace (`ad`, `attribution`, `analytics` and
// warning `log` lines) from the moment it is made, so a runner wires it with
// one line and reads the verdict at the end:
//
//   AdsInvariantChecker checker;                // before the game's first trace line
//   ... play ...                                // checks run on every trace line
//   checker.Finish(dataDir);                    // files, memory, what was left open
//   for (const auto& v : checker.Violations()) std::cerr << v.Text() << '\n';
//   return checker.Passed() ? 0 : 1;
//
// Each violation is one line naming the rule and what broke it, with the
// trace records just before and after it. The rules:
//
//   one_outcome_per_show     every Show... gets exactly one completion or
//                            failure callback (none is expected for an
//                            app-open show with nothing loaded); a show asked
//                            while the last of its format still waits leaves
//                            that caller without one;
//   reward_after_reward_event a reward is granted only after a reward event of
//                            that show, and a reward event of the show is
//                            not lost;
//   one_fullscreen_at_a_time no full-screen advert starts while another is on
//                            screen;
//   interstitial_pacing      no interstitial is asked within the interval
//                            ("qvn_interstitial_interval_in_seconds") of the
//                            last one closed or of the start of the run,
//                            within the first-open delay on the first run, or
//                            before "interstitial_from_startup_seconds";
//   app_open_guard           no app-open advert starts within 2 s of the end
//                            of a full-screen advert;
//   retry_backoff            load retries wait 2, 4, 8, 16, then 32 s, counted
//                            from the last fill, and the reload comes when its
//                            wait is over: not before (unless the watchdog, a
//                            show's end or a start asked for it) and not late;
//   load_timeout             no interstitial or rewarded load stays in flight
//                            past the controller's load time-out;
//   banner_matches_stack     the banner the networks show is the one the top
//                            of the controller's appearance stack asks for:
//                            none when it asks none (or the stack is empty),
//                            at most one, at the top's edge; checked by Poll,
//                            so a runner calls Poll once a frame;
//   revenue_records          revenue values are finite and not negative, and
//                            each paid notification is recorded once in the
//                            attribution records and once in analytics
//                            ("ad_impression"; none for a native overlay);
//   data_files               the preferences store and every JSON and JSON
//                            lines file in the data folder read back whole;
//   memory_flat              resident memory at the end is within a margin
//                            of what it was once the game had warmed up.
//
// Times: waits and time-outs are measured on the clock the controller's
// waits use (unscaled seconds since start-up, which stand still while the
// app is away); pacing and the app-open guard on the kit's Unix clock, as
// the placements measure them. Slack covers a wait ending on a frame.
//
// Thread-safe: trace lines may come from the networks' threads.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/ScopedConnection.h"

class AdsInvariantChecker {
public:
    using Json = nlohmann::ordered_json;

    struct Clocks {
        // Unix milliseconds of the kit (pacing, the app-open guard); empty:
        // QuorvaneFoundation::Common::KitClock.
        std::function<std::int64_t()> unixMilliseconds;
        // Seconds on the clock of the controller's waits; empty: the engine's
        // unscaled time since start-up.
        std::function<double()> waitSeconds;
    };

    struct Options {
        Clocks clocks = {};
        // How late a wait or a time-out may end and still be on time.
        double slackSeconds = 1.0;
        // Trace records kept around a violation.
        int recordsBefore = 10;
        int recordsAfter = 4;
        // Resident memory in bytes; empty: this process's (ResidentMemory).
        std::function<std::int64_t()> residentBytes;
        // The memory baseline is taken this long into the run (wait clock),
        // once the game has loaded what it keeps; MarkMemoryBaseline sets it
        // sooner.
        double memoryWarmUpSeconds = 120.0;
        // The end may lie this far above the baseline: the larger of the two.
        std::int64_t memoryGrowthLimitBytes = 32LL * 1024 * 1024;
        double memoryGrowthLimitFraction = 0.25;
        // false: only Feed gives lines (tests that feed their own).
        bool listenToTrace = true;
        // Poll compares the networks' banners with the appearance stack.
        bool checkBanner = true;
    };

    struct Violation {
        std::string invariant;  // one of Invariants()
        std::string message;    // what broke it, one line
        double waitSeconds = 0;
        std::int64_t frame = 0;
        // Compact JSON of the trace records before and after it.
        std::vector<std::string> records;

        // "INVARIANT one_outcome_per_show failed at 812.40 s (frame 48744): ..."
        std::string Line() const;
        // Line() and then the records, indented.
        std::string Text() const;
    };

    struct Result {
        std::string invariant;
        std::string rule;           // one sentence for a person
        std::int64_t checks = 0;    // times the rule was tested
        std::int64_t violations = 0;
    };

    struct Memory {
        std::int64_t atStart = 0;     // when the checker was made
        std::int64_t atBaseline = 0;  // after the warm-up (0 until then)
        std::int64_t atEnd = 0;       // at Finish
        std::int64_t peak = 0;        // of every sample
    };

    AdsInvariantChecker();
    explicit AdsInvariantChecker(Options options);
    ~AdsInvariantChecker();
    AdsInvariantChecker(const AdsInvariantChecker&) = delete;
    AdsInvariantChecker& operator=(const AdsInvariantChecker&) = delete;

    // One trace line (the trace sink calls this; a test may too).
    void Feed(const Json& line);
    // Runs the time-outs without waiting for a line and checks the banner
    // on screen; main thread, once a frame.
    void Poll();
    // The memory baseline now (the runner knows when the game has warmed up).
    void MarkMemoryBaseline();

    // The end of the run: checks the files in `dataDir` (skipped when empty),
    // the memory, and the revenue records still owed. Stops listening. Shows,
    // loads and waits still open are not faults: the run ended under them.
    void Finish(const std::filesystem::path& dataDir);
    // The files check alone, also usable before Finish.
    void CheckDataFiles(const std::filesystem::path& dataDir);

    bool Passed() const;
    // In the order found; the first kMaxViolationsKept of each rule are kept
    // whole, the rest only counted in Results().
    std::vector<Violation> Violations() const;
    // One per rule, in the order of Invariants().
    std::vector<Result> Results() const;
    Memory MemoryFigures() const;

    static const std::vector<std::string>& Invariants();
    static constexpr int kMaxViolationsKept = 20;

private:
    struct State;
    std::unique_ptr<State> state_;
    engine::ScopedConnection connection_;
};
