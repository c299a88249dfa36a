#pragma once
// The `curbside` command line: a registry of subcommands by name over CLI11.
// Every subcommand gets the common options (--assets, repeatable,
// --data-dir and --sandbox), which mean the same before the subcommand's name and after
// it, and finds them applied before it runs: the asset overlays are
// set and the data folder is resolved to the user's folder when not given.
//
// Two ways to add a subcommand:
//
//   // Options declared with CLI11; the returned action runs after parsing.
//   commands.Add("autoplay", "Play levels through the real input path",
//       [](CLI::App& sub, const CommonOptions& common) -> CommandLine::Action {
//           auto from = std::make_shared<int>(1);
//           sub.add_option("--from", *from);
//           return [from, &common] { return Autoplay(*from, common.dataDir); };
//       });
//
//   // A command that parses its own words (everything but the common options).
//   commands.AddPassthrough("levels", "Check and solve the level files",
//       [](const CommonOptions&, const std::vector<std::string>& words) {
//           return LevelCommands::Run(words, std::cout, std::cerr);
//       });
//
// With no subcommand at all the desktop game starts: the front end plugs in
// through SetDesktop.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// CLI11 is a large header: only the files that declare options include it.
namespace CLI {
class App;
}

struct CommonOptions {
    std::vector<std::filesystem::path> assets;
    std::filesystem::path dataDir;  // resolved before any action runs
    std::filesystem::path sandbox;  // --sandbox FILE; empty: sandbox.json in the data folder
};

// What `curbside play` was asked for; the desktop front end gets it too.
struct PlayOptions {
    CommonOptions common;
    bool headless = false;
    std::filesystem::path script;
    std::filesystem::path trace;
    std::optional<std::uint32_t> seed;
};

class CommandLine {
public:
    // Exit code of the program.
    using Action = std::function<int()>;
    using Configure = std::function<Action(CLI::App& sub, const CommonOptions& common)>;
    using Passthrough = std::function<int(const CommonOptions& common, const std::vector<std::string>& words)>;
    using Desktop = std::function<int(const PlayOptions& options)>;

    // Exit code when the desktop game is asked for and no front end is built in.
    static constexpr int kNoDesktopExitCode = 2;
    // Exit code of a command line that cannot be run as written.
    static constexpr int kUsageExitCode = 2;

    CommandLine();
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // A second command under a taken name is refused with an error line.
    void Add(const std::string& name, const std::string& description, Configure configure);
    void AddPassthrough(const std::string& name, const std::string& description, Passthrough run);
    void SetDesktop(Desktop desktop) { desktop_ = std::move(desktop); }
    // The bare command, for options of the desktop game itself (--screenshot).
    CLI::App& root() { return *app_; }

    // Parses once: a CommandLine serves one run. `args` excludes the program name.
    int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    int Run(int argc, char** argv, std::ostream& out, std::ostream& err);

    // The desktop game through the hook, or the notice that it is missing
    // (on the error stream of the current run).
    int RunDesktop(const PlayOptions& options) const;

private:
    // CLI11 writes into plain strings; paths are made from them after parsing.
    struct RawCommon {
        std::vector<std::string> assets;
        std::string dataDir;
        std::string sandbox;
    };
    struct Entry {
        CLI::App* sub = nullptr;
        RawCommon raw;
        CommonOptions common;
        Action action;
        Passthrough passthrough;
    };

    Entry* NewEntry(const std::string& name, const std::string& description);
    static void AddCommonOptions(CLI::App& app, RawCommon& raw);
    // The common options given before the subcommand and after it, as one:
    // overlays in the order written, one data folder (two different ones are
    // refused with an error line, as is an overlay folder that is not there).
    static std::optional<RawCommon> MergeCommon(const RawCommon& before, const RawCommon& after, std::ostream& err);
    // Makes the paths, resolves the data folder and sets the asset overlays.
    static CommonOptions ApplyCommon(const RawCommon& raw);

    std::unique_ptr<CLI::App> app_;
    RawCommon rootRaw_;
    // Stable addresses: CLI11 writes the parsed values straight into them.
    std::vector<std::unique_ptr<Entry>> entries_;
    Desktop desktop_;
    std::ostream* err_ = nullptr;
};

// `curbside play [--headless --script FILE] [--trace OUT.jsonl] [--seed N]`.
void AddPlayCommand(CommandLine& commands);
