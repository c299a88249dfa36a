/*
 * Runs the `kit soak` command, in which a bot plays the game for a stretch of game time while the
 * rules about adverts are checked. Run parses the words, tries the sandbox, then opens a host,
 * connects the statistics to the trace and lets the bot and the checker take turns until time is
 * up or SIGINT arrives. Figures gathered on the way go into one summary, which is written as a
 * report and decides the exit code. Codes are 2 for a run that could not begin, 1 for a failed
 * one, 130 for an interrupted one and 0 otherwise.
 */
#include "app/SoakCommand.h"

#include <sys/resource.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <map>
#include <optional>

#include <fmt/format.h>

#include "app/GameHost.h"
#include "app/HostOptions.h"
#include "app/TraceFile.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "platform/standin/Sandbox.h"
#include "platform/standin/StandInBackend.h"
#include "scenes/LoadingScene.h"
#include "tools/AdsInvariantChecker.h"
#include "tools/Autoplay.h"
#include "tools/ResidentMemory.h"
#include "tools/soak/SoakBot.h"
#include "tools/soak/SoakReport.h"
#include "tools/soak/SoakSettings.h"
#include "tools/soak/SoakStats.h"

namespace SoakCommand {
namespace {

// --sandbox is listed for the user, but its value arrives through CommonOptions; Parse itself
// refuses that word.
constexpr std::string_view kUsage =
    "usage: curbside kit soak --minutes N [--sandbox FILE] [--seed S] [--report DIR] [--trace OUT.jsonl]\n";
// A week of game time: anything longer is a typo.
constexpr double kMaxMinutes = 7 * 24 * 60;
// A soak without --seed still uses a fixed seed, so two such runs start from the same one.
constexpr std::uint32_t kDefaultSeed = 1;
// One progress line per this much game time.
constexpr double kProgressSeconds = 30 * 60;

// The signal handler does nothing but set this flag. The loop in Run reads it between turns, so an
// interrupted soak still finishes its figures, removes its own data folder and writes a report.
std::atomic<bool> g_interrupted{false};

extern "C" void OnInterrupt(int) { g_interrupted.store(true); }

// What Parse gathers from the words. The 0 in `minutes` never reaches a run, because Parse demands
// the option and refuses 0.
struct Options {
    double minutes = 0;
    std::uint32_t seed = kDefaultSeed;
    std::filesystem::path report = "soak-report";
    std::filesystem::path trace;  // empty: no trace file
};

// Reads the words after `kit` as option and value pairs; on a fault it writes the reason to `err`
// and returns nothing, which Run turns into exit code 2. When an option is repeated, the last
// value wins.
std::optional<Options> Parse(const std::vector<std::string>& words, std::ostream& err) {
    if (words.empty() || words[0] != "soak") {
        err << (words.empty() ? "kit: a subcommand is needed\n"
                              : fmt::format("kit: unknown subcommand \"{}\"\n", words[0]))
            << kUsage;
        return std::nullopt;
    }
    Options options;
    bool minutes = false;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word != "--minutes" && word != "--seed" && word != "--report" && word != "--trace") {
            err << fmt::format("kit soak: unknown word \"{}\"\n", word) << kUsage;
            return std::nullopt;
        }
        if (i + 1 >= words.size()) {
            err << fmt::format("kit soak: {} needs a value\n", word) << kUsage;
            return std::nullopt;
        }
        // Steps past the value as well, so the loop's own increment lands on the next option word.
        const std::string& value = words[++i];
        const char* first = value.data();
        const char* last = value.data() + value.size();
        if (word == "--report") {
            options.report = value;
        } else if (word == "--trace") {
            options.trace = value;
        } else if (word == "--minutes") {
            auto [end, fault] = std::from_chars(first, last, options.minutes);
            // The `end != last` test refuses trailing text such as "5x". Writing !(x > 0) instead
            // of x <= 0 also catches "nan", which from_chars accepts, and "inf" is stopped by the
            // upper limit of 7 * 24 * 60 = 10080.
            if (fault != std::errc() || end != last || !(options.minutes > 0) || options.minutes > kMaxMinutes) {
                err << fmt::format("kit soak: --minutes must be a number of game minutes above 0 and up to {}, "
                                   "not \"{}\"\n",
                                   kMaxMinutes, value);
                return std::nullopt;
            }
            minutes = true;
        } else {
            auto [end, fault] = std::from_chars(first, last, options.seed);
            // from_chars takes no minus sign for an unsigned type and reports a value beyond 32
            // bits as out of range, so "-1" and "4294967296" both end here.
            if (fault != std::errc() || end != last) {
                err << fmt::format("kit soak: --seed must be a whole number from 0 to {}, not \"{}\"\n", UINT32_MAX,
                                   value);
                return std::nullopt;
            }
        }
    }
    if (!minutes) {
        err << "kit soak: --minutes is required\n" << kUsage;
        return std::nullopt;
    }
    return options;
}

// Applies the sandbox once with every error line it costs caught: a soak
// under a sandbox the stand-ins only partly took would measure the wrong
// faults. The first such line, or empty when the sandbox is sound.
std::string CheckSandbox(const std::filesystem::path& file) {
    if (file.empty()) return {};
    if (!std::filesystem::exists(file)) return fmt::format("{}: no such sandbox file", file.string());
    std::string first;
    {
        // Warnings count as well as errors, and only the first is kept. The connection lives in
        // this inner block, so the listener is gone before `first` is returned and does not hear
        // the reset below.
        engine::ScopedConnection listener = engine::Log::Connect([&first](engine::LogLevel level, std::string_view text) {
            if (first.empty() && (level == engine::LogLevel::Error || level == engine::LogLevel::Warning))
                first = std::string(text);
        });
        platform::standin::StandInBackend::Get().UseSandbox(platform::standin::Sandbox::FromFile(file));
    }
    // Puts a default sandbox back after the trial. The host gets the file again through its
    // options.
    platform::standin::StandInBackend::Get().UseSandbox(platform::standin::Sandbox{});
    return first;
}

std::int64_t ResidentKilobytes() { return ResidentMemory::Bytes() / 1024; }

// User and system time of this process so far.
double CpuSeconds() {
    // Adds the two times as seconds: 2 s and 500000 us make 2.5. A failed call gives 0. Run uses
    // the difference between two readings, so time spent before the soak is left out.
    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The checker's verdict, per rule, with each kept violation written out.
void TakeInvariants(const AdsInvariantChecker& checker, SoakSummary& summary) {
    // Violations are grouped by rule name first, so each result can take its own texts. A rule
    // without violations gets an empty list from the map's operator[]. The count comes from the
    // result and not from the list, as the checker may count more than it keeps.
    std::map<std::string, std::vector<std::string>> details;
    for (const AdsInvariantChecker::Violation& v : checker.Violations()) details[v.invariant].push_back(v.Text());
    for (const AdsInvariantChecker::Result& r : checker.Results()) {
        SoakSummary::Invariant invariant;
        invariant.name = r.invariant;
        invariant.rule = r.rule;
        invariant.checks = r.checks;
        invariant.violations = r.violations;
        invariant.details = std::move(details[r.invariant]);
        summary.invariants.push_back(std::move(invariant));
    }
}

// Holds SIGINT for as long as it lives: the constructor clears an old flag and then installs the
// handler, and the destructor puts the earlier one back. Copying is barred because a second
// destructor would restore the handler again.
class InterruptHandler {
public:
    InterruptHandler() {
        g_interrupted.store(false);
        previous_ = std::signal(SIGINT, OnInterrupt);
    }
    ~InterruptHandler() { std::signal(SIGINT, previous_); }
    InterruptHandler(const InterruptHandler&) = delete;
    InterruptHandler& operator=(const InterruptHandler&) = delete;

private:
    void (*previous_)(int) = SIG_DFL;
};

}  // namespace

int Run(const std::vector<std::string>& words, const CommonOptions& common, std::ostream& out, std::ostream& err) {
    const std::optional<Options> options = Parse(words, err);
    if (!options) return 2;
    InstallGameSubsystems();
    // The sandbox is tried before a folder is removed or a trace file opened, so a refused one
    // leaves the disk as it was.
    if (const std::string fault = CheckSandbox(common.sandbox); !fault.empty()) {
        err << "kit soak: sandbox refused: " << fault << '\n';
        return 2;
    }

    // Like autoplay, a soak plays in a data folder of its own unless one was asked for.
    const bool ownData = common.dataDir.empty() || common.dataDir == GameHost::DefaultDataDir();
    const std::filesystem::path dataDir = ownData ? Autoplay::FreshDataDir() : common.dataDir;
    if (ownData) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // Opened first, so the whole run is in it (a soak's failure is read there).
    TraceFile trace;
    if (!options->trace.empty() && !trace.Open(options->trace)) return 2;

    SoakSummary summary;
    summary.minutesAsked = options->minutes;
    summary.seed = options->seed;
    summary.sandbox = common.sandbox.string();
    summary.residentStartKb = ResidentKilobytes();
    // Declared outside the host's block for two reasons: the trace connection holds a reference to
    // it, and the report needs it after the host is gone.
    SoakStats stats;
    SoakBot::Counts counts;
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds();
    int code = 0;
    {
        GameHost host(HostOptionsFor(common, dataDir));
        host.Open();
        const SoakSettings settings = SoakSettings::Current();
        // The level is stored after Open and before Start, so the first scene already finds it.
        engine::Prefs::SetInt("Level", static_cast<int>(settings.startLevel));
        if (engine::Scene::HasBuilder(LoadingScene::kSceneName)) host.SetStartScene(LoadingScene::kSceneName);

        AdsInvariantChecker checker;
        // Connected before Start so that trace lines written while the game starts are counted
        // too. Lines are stamped with the game's clock, not the wall clock.
        engine::ScopedConnection sink = engine::Trace::Connect(
            [&stats](const engine::Trace::Json& line) { stats.Take(line, engine::Time::unscaledTime()); });
        // The game's own lines would bury the progress lines; the trace still has them.
        engine::Log::SetConsoleEnabled(false);
        InterruptHandler interrupt;

        host.Start(options->seed);
        const double start = engine::Time::unscaledTime();
        const double end = start + options->minutes * 60.0;
        double nextProgress = start + kProgressSeconds;
        {
            // The xor with a nonzero constant gives the bot a seed that differs from the host's
            // but still follows from --seed. The inner block ends the bot's life while the host
            // and its scene still exist, after its counts have been copied out.
            SoakBot bot(host.scene(), settings, options->seed ^ 0x50a6u,
                        [&host](double seconds) { host.PauseApplication(seconds); });
            while (engine::Time::unscaledTime() < end && !g_interrupted.load()) {
                bot.Decide();
                checker.Poll();
                if (engine::Time::unscaledTime() >= nextProgress) {
                    // Moves on by one interval only, so a jump over several marks prints one line
                    // a turn until it has caught up. At 4000 s with the mark at 1800 s, it prints
                    // twice and the mark ends at 5400 s.
                    nextProgress += kProgressSeconds;
                    const double wall =
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
                    out << fmt::format("kit soak: {:.0f} game minutes in {:.0f} s, {} impressions\n",
                                       (engine::Time::unscaledTime() - start) / 60.0, wall, stats.impressions())
                        << std::flush;
                }
            }
            counts = bot.counts();
        }
        summary.interrupted = g_interrupted.load();
        summary.gameSeconds = engine::Time::unscaledTime() - start;
        stats.Finish(engine::Time::unscaledTime());
        // Must come before the results are taken below and while the data folder still exists,
        // since it is handed that folder.
        checker.Finish(dataDir);
        TakeInvariants(checker, summary);
        const AdsInvariantChecker::Memory memory = checker.MemoryFigures();
        summary.residentBaselineKb = memory.atBaseline / 1024;
        summary.residentPeakKb = memory.peak / 1024;
        engine::Log::SetConsoleEnabled(true);
    }
    summary.realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    summary.cpuSeconds = CpuSeconds() - cpuStart;
    // Read once the host has been destroyed, so it shows what the process still holds after the
    // game is closed, in contrast to the peak taken during play.
    summary.residentEndKb = ResidentKilobytes();
    if (ownData) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    std::string error;
    // A report that cannot be written does not end the command: the result line and the violations
    // are still printed, and the code becomes 1.
    if (!SoakReport::Write(options->report, summary, stats, counts, error)) {
        err << "kit soak: " << error << '\n';
        code = 1;
    }
    out << fmt::format("kit soak: {}{}: {:.1f} game minutes in {:.1f} s ({:.0f}x real time), {} impressions, "
                       "{:.4f} revenue, {} invariant violation(s); report in {}\n",
                       summary.Passed() ? "passed" : "FAILED", summary.interrupted ? " (interrupted)" : "",
                       summary.gameSeconds / 60.0, summary.realSeconds, summary.SpeedUp(), stats.impressions(),
                       stats.revenue(), summary.Violations(), options->report.string());
    for (const SoakSummary::Invariant& i : summary.invariants)
        for (const std::string& d : i.details) err << d << '\n';
    // A failed soak returns 1 even when it was also interrupted. 130 is the shell's usual code for
    // a stop by SIGINT, 128 + 2, and tells a soak cut short from one that ran its full time.
    if (!summary.Passed()) return 1;
    if (code) return code;
    return summary.interrupted ? 130 : 0;
}

}  // namespace SoakCommand
