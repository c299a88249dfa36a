/*
 * Runs the `levels` subcommands: Run picks one by the first word and hands it the rest. Each
 * parses its words and puts the asset overlays in place before it loads templates or levels,
 * because what is loaded depends on them. Results go to `out` and complaints to `err`. The exit
 * code is 2 when the words are wrong, 1 when a level fails and 0 otherwise. Check and Solve trust
 * the model's solution only after the real game has won with it, and Solve also records the taps
 * of that game.
 */
#include "tools/LevelCommands.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "level/LevelFile.h"
#include "tools/LevelChecker.h"
#include "tools/LevelDesigner.h"
#include "tools/Autoplay.h"
#include "tools/LevelReplay.h"

namespace {

// A non-empty `error` means that parsing stopped there, and the other fields hold only what was
// read before it. Each subcommand looks at it first.
struct Options {
    std::vector<std::filesystem::path> overlays;
    std::optional<std::filesystem::path> out;
    int candidates = 60;
    int seed = 1;
    // The number of games per strategy in Difficulty, counted up from `seed`: with the defaults
    // the games use seeds 1 to 8.
    int seeds = 8;
    std::vector<int> levels;
    std::string error;
};

// The whole text must be the number: "12x", an empty word, a leading space or plus sign and a
// value too large for int all give nothing.
std::optional<int> ToInt(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Stops at the first fault. Repeated --assets add up in the order given, while for the other
// options the last one wins; levels keep their order and may repeat.
Options Parse(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` on to the value, so the main loop does not read it again as a level. The next
        // word is taken whatever it looks like, even when it begins with dashes.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == "--assets" || a == "--out" || a == "--candidates" || a == "--seed" || a == "--seeds") {
            std::optional<std::string> v = value();
            if (!v) {
                o.error = a + " needs a value";
                return o;
            }
            if (a == "--assets") {
                // Tested while parsing, so a bad folder is named before any level is loaded.
                if (std::optional<std::string> fault = engine::Resources::OverlayFault(*v)) {
                    o.error = fmt::format("--assets \"{}\": {}", *v, *fault);
                    return o;
                }
                o.overlays.emplace_back(*v);
            }
            if (a == "--out") o.out = *v;
            if (a == "--candidates" || a == "--seed" || a == "--seeds") {
                std::optional<int> n = ToInt(*v);
                // Zero seeds are refused because Tally divides by the number of games; zero is
                // accepted for --seed and --candidates.
                if (!n || *n < 0 || (a == "--seeds" && *n == 0)) {
                    o.error = a + (a == "--seeds" ? " needs a positive number" : " needs a non-negative number");
                    return o;
                }
                (a == "--seed" ? o.seed : a == "--seeds" ? o.seeds : o.candidates) = *n;
            }
            continue;
        }
        // Every word that is not a known option must be a level number, so a misspelt option is
        // reported here too.
        std::optional<int> level = ToInt(a);
        if (!level || *level < LevelCommands::kFirstLevel || *level > LevelCommands::kLastLevel) {
            o.error = fmt::format("\"{}\" is not a level number from {} to {}", a, LevelCommands::kFirstLevel,
                                  LevelCommands::kLastLevel);
            return o;
        }
        o.levels.push_back(*level);
    }
    return o;
}

// On failure one line has gone to `err`, and the caller only has to count it.
bool WriteFile(const std::filesystem::path& path, const std::string& text, std::ostream& err) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        err << "cannot write " << path.string() << ": cannot make its folder: " << ec.message() << '\n';
        return false;
    }
    // Cleared first, so that an old value from some earlier call is not given as the reason. A
    // stream need not set errno at all, hence the plain text to fall back on.
    errno = 0;
    std::ofstream file(path);
    file << text << '\n';
    // The text may still sit in the buffer; flushing before the test brings out a failure such as
    // a full disk, which the destructor would pass over in silence.
    file.flush();
    if (!file) {
        err << "cannot write " << path.string() << ": " << (errno ? std::strerror(errno) : "the write failed") << '\n';
        return false;
    }
    return true;
}

// The options of `levels COMMAND` with the overlays in use and, when no
// level is named, every level; nothing (after one line on `err`) when the
// words do not parse.
std::optional<Options> ParseLevelsOrAll(std::string_view command, const std::vector<std::string>& args,
                                        std::ostream& err) {
    Options o = Parse(args);
    if (!o.error.empty()) {
        err << "levels " << command << ": " << o.error << '\n';
        return std::nullopt;
    }
    // Must come before the caller loads its templates. Without --assets the overlays in force are
    // left alone.
    if (!o.overlays.empty()) engine::Resources::SetOverlays(o.overlays);
    if (o.levels.empty())
        for (int n = LevelCommands::kFirstLevel; n <= LevelCommands::kLastLevel; ++n) o.levels.push_back(n);
    return o;
}

}  // namespace

namespace LevelCommands {

int Check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::optional<Options> parsed = ParseLevelsOrAll("check", args, err);
    if (!parsed) return 2;
    const Options& o = *parsed;
    const LevelModel::Templates templates = LevelModel::Templates::Load();
    // One replay serves all the levels in turn.
    LevelReplay replay;
    int failed = 0;
    for (int level : o.levels) {
        LevelChecker::Report report = LevelChecker::Check(level, templates);
        // A proof over the model is worth only what the model is: the game
        // itself must win with the same taps.
        if (report.ok()) {
            const Autoplay::Result played = replay.Play(level, templates);
            // A lost game adds a fault, which turns ok() false; that is why ok() is asked again
            // below to choose the stream and count the failure.
            if (played.won) report.replaySeconds = played.gameSeconds;
            else report.faults.push_back("the game does not win with the solution: " + played.reason);
        }
        (report.ok() ? out : err) << report.Line() << '\n';
        if (!report.ok()) ++failed;
    }
    out << fmt::format("{} levels checked, {} failed\n", o.levels.size(), failed);
    return failed == 0 ? 0 : 1;
}

namespace {
// A play script of recorded taps: each press latches in the frame after the
// one it was recorded in, as the runner's tap does; waits are whole frames.
nlohmann::ordered_json RecordedScript(int level, std::uint32_t seed,
                                      const std::vector<std::pair<std::int64_t, glm::vec2>>& taps) {
    const double step = 1.0 / 60.0;
    nlohmann::ordered_json steps = nlohmann::ordered_json::array();
    // The frame the script will have reached after the steps written so far. Taps at frames 100
    // and 130 become a wait of 100 frames, a tap that brings the cursor to 102, and a wait of 28
    // frames, or about 0.47 s.
    std::int64_t cursor = 0;
    for (const auto& [frame, screen] : taps) {
        if (frame > cursor) steps.push_back({{"wait", static_cast<double>(frame - cursor) * step}});
        // Recorded points count y from the bottom of the screen and the script counts it from the
        // top: 500 on a screen 1920 high becomes 1420.
        const double fromTop = static_cast<double>(engine::Screen::height()) - screen.y;
        steps.push_back({{"tap_screen", {screen.x, fromTop}}});
        // The max keeps the cursor from going back when taps come close together. After a tap at
        // 100, one at 101 gets no wait, and the cursor moves from 102 to 104.
        cursor = std::max(cursor, frame) + 2;
    }
    // Level 3 asks a player who has not rated for a rating before the win popup.
    steps.push_back({{"until", level == 3 ? "popup:PopupRate" : "popup:PopupWin"}, {"timeout", 120}});
    return {{"prefs", {{"Level", level}}}, {"seed", seed}, {"start", "game"}, {"steps", steps}};
}
}  // namespace

int Solve(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o = Parse(args);
    // A parse error found earlier is kept, as it says more than the wrong count of levels that may
    // follow from it.
    if (o.error.empty() && o.levels.size() != 1) o.error = "give exactly one level number";
    if (!o.error.empty()) {
        err << "levels solve: " << o.error << '\n';
        return 2;
    }
    if (!o.overlays.empty()) engine::Resources::SetOverlays(o.overlays);
    const int level = o.levels.front();
    const LevelModel::Templates templates = LevelModel::Templates::Load();
    const LevelChecker::Report report = LevelChecker::Check(level, templates);
    if (!report.ok()) {
        err << report.Line() << '\n';
        return 1;
    }
    // Play the solution closed-loop through the real game once and write down
    // what was pressed and when: on the fixed clock and the same seeds the
    // headless runner replays exactly that, belts and all.
    std::vector<std::pair<std::int64_t, glm::vec2>> taps;
    // The recorder holds a reference to the local `taps`, so it has to be taken out again before
    // this function returns, whether the game was won or not.
    Autoplay::SetTapRecorder([&taps](glm::vec2 screen) { taps.emplace_back(engine::Time::frameCount(), screen); });
    Autoplay::Result played;
    {
        LevelReplay replay;
        played = replay.Play(level, templates);
    }
    Autoplay::SetTapRecorder({});
    if (!played.won) {
        err << "levels solve: the game did not win level " << level << " with the solution: " << played.reason << '\n';
        return 1;
    }
    // The seed written here has to be the one the recorded game ran on, or the taps would meet a
    // different game.
    out << RecordedScript(level, LevelReplay::kSeed + static_cast<std::uint32_t>(level), taps).dump(2) << '\n';
    return 0;
}

// Unlike check and difficulty, an empty list of levels is an error here and does not stand for all
// of them.
int Design(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o = Parse(args);
    if (o.error.empty() && o.levels.empty()) o.error = "give the level numbers to make";
    if (!o.error.empty()) {
        err << "levels design: " << o.error << '\n';
        return 2;
    }
    if (!o.overlays.empty()) engine::Resources::SetOverlays(o.overlays);
    // Without --out the documents go to standard output, one line per level:
    // the build's own assets are never rewritten.
    std::ostream& report = o.out ? out : err;
    const LevelModel::Templates templates = LevelModel::Templates::Load();
    int failed = 0;
    int previous = -1;
    // The least difficulty asked of the next level. For levels 5, 6 and 9, the figure reached by 5
    // binds 6 unless 6 brings in something new, while 9 does not follow 6 and starts from 0 again.
    double floor = 0;
    for (int level : o.levels) {
        // Each level at least as hard as the one before, unless it brings in a new mechanic.
        if (previous != level - 1 || LevelDesigner::Introduces(level)) floor = 0;
        std::optional<LevelDesigner::Design> design =
            LevelDesigner::Make(level, templates, o.candidates, static_cast<std::uint32_t>(o.seed), floor);
        // Set before the result is known, so a level that fails does not break the run: if 5
        // reached 0.40 and 6 fails, 7 is still held to 0.40 unless a new mechanic resets it.
        previous = level;
        if (!design) {
            err << fmt::format("Level {}: no winnable candidate among {}\n", level, o.candidates);
            ++failed;
            continue;
        }
        const std::string n = std::to_string(level);
        if (!o.out) {
            // Both documents go in as JSON values, not as quoted strings. The layout is parsed and
            // dumped again to bring it onto a single line, and the doubled braces are fmt's way of
            // writing one.
            out << fmt::format(R"({{"level": {}, "Jsons": {}, "Levels": {}}})", level, LevelFile::Write(design->file, -1),
                               nlohmann::json::parse(LevelLayout::Write(design->layout)).dump())
                << '\n';
        } else if (!WriteFile(*o.out / "Jsons" / ("Level" + n + ".json"), LevelFile::Write(design->file, -1), err) ||
                   !WriteFile(*o.out / "Levels" / ("Level" + n + ".json"), LevelLayout::Write(design->layout), err)) {
            ++failed;
            continue;
        }
        // Reached only when the level was printed or both files were written, so a level that
        // failed never raises the floor.
        floor = design->difficulty;
        report << fmt::format("Level {}: difficulty {:.2f} (target {:.2f}), greedy {:.0f}% over the model, solution {}\n",
                              level, design->difficulty, LevelDesigner::BriefFor(level).targetDifficulty,
                              100.0 * design->greedyShare, design->solutionLength);
    }
    return failed == 0 ? 0 : 1;
}

namespace {
// Sums over the games of one strategy on one level; the averages are worked out only when the text
// is made.
struct Tally {
    int won = 0, games = 0;
    double taps = 0, seconds = 0;
    void Add(const Autoplay::Result& r) {
        ++games;
        won += r.won;
        taps += r.taps;
        seconds += r.gameSeconds;
    }
    // Needs at least one game added. Six wins in eight games read as 75% (6/8).
    std::string Text(std::string_view name) const {
        return fmt::format("{} {:3.0f}% ({}/{})  taps {:4.1f}  game {:5.1f} s", name, 100.0 * won / games, won, games,
                           taps / games, seconds / games);
    }
};
}  // namespace

int Difficulty(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::optional<Options> parsed = ParseLevelsOrAll("difficulty", args, err);
    if (!parsed) return 2;
    const Options& o = *parsed;
    const LevelModel::Templates templates = LevelModel::Templates::Load();
    LevelReplay replay;
    int failed = 0;
    for (int level : o.levels) {
        // A level that fails the check gets no games and makes the exit code 1, but the remaining
        // levels are still played.
        const LevelChecker::Report report = LevelChecker::Check(level, templates);
        if (!report.ok()) {
            err << report.Line() << '\n';
            ++failed;
            continue;
        }
        Tally greedy, random;
        for (int s = 0; s < o.seeds; ++s) {
            // Both strategies play the same seeds, so a gap between their figures comes from how
            // they choose and not from the draw.
            const auto seed = static_cast<std::uint32_t>(o.seed + s);
            greedy.Add(replay.Play(level, StrategyPlayer::Strategy::Greedy, seed));
            random.Add(replay.Play(level, StrategyPlayer::Strategy::Random, seed));
        }
        // The two kinds of figure run opposite ways: the solver's is the share of random playouts
        // lost over the model, while the percentages are games won in the real game.
        out << fmt::format("Level {:2}: solver {:.2f}  {}  {}\n", level, report.difficulty, greedy.Text("greedy"),
                           random.Text("random"));
    }
    return failed == 0 ? 0 : 1;
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << "levels: expected check, solve, design or difficulty\n";
        return 2;
    }
    // Taken only after the test for an empty list, since begin() + 1 would step past the end of
    // one.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "check") return Check(rest, out, err);
    if (args[0] == "solve") return Solve(rest, out, err);
    if (args[0] == "design") return Design(rest, out, err);
    if (args[0] == "difficulty") return Difficulty(rest, out, err);
    err << "levels: unknown subcommand \"" << args[0] << "\"\n";
    return 2;
}

}  // namespace LevelCommands
