/*
 * Registers subcommands on a CLI11 parser, parses one list of words and starts the subcommand it
 * names. Registration has to come first: Add and AddPassthrough both go through NewEntry, which
 * ties the common options to strings inside the new entry. Run then parses, merges the options
 * written before the subcommand with those after it, turns them into paths and overlays, and calls
 * the action last. Without a subcommand, control goes to RunDesktop, which the play command also
 * uses when it is not headless.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/GameHost.h"
#include "app/HeadlessRunner.h"
#include "app/TraceFile.h"
#include "engine/Log.h"
#include "engine/Resources.h"

CommandLine::CommandLine()
    : app_(std::make_unique<CLI::App>("Curbside: a parking-lot puzzle game", "curbside")), err_(&std::cerr) {
    // Zero or one subcommand: zero leads to the desktop game, and the limit of one lets Run stop
    // at the first parsed entry.
    app_->require_subcommand(0, 1);
    AddCommonOptions(*app_, rootRaw_);
}

// Defined here, where CLI::App is complete; the header only declares it, and unique_ptr needs the
// full type to delete it.
CommandLine::~CommandLine() = default;

void CommandLine::AddCommonOptions(CLI::App& app, RawCommon& raw) {
    // One folder per --assets, so a word after it is never taken for a
    // second folder (a passthrough command's own words follow it).
    app.add_option("--assets", raw.assets, "Overlay folder searched before the built-in assets (repeatable)")
        ->allow_extra_args(false)
        ->type_name("DIR");
    app.add_option("--data-dir", raw.dataDir, "Folder of preferences, caches and event files")->type_name("DIR");
    app.add_option("--sandbox", raw.sandbox, "How the vendor stand-ins behave (JSON; default: sandbox.json in the data folder)")
        ->type_name("FILE");
}

// Returns null when the name is taken, and both callers then leave without touching the first
// registration.
CommandLine::Entry* CommandLine::NewEntry(const std::string& name, const std::string& description) {
    for (const auto& entry : entries_) {
        if (entry->sub->get_name() == name) {
            engine::Log::Errorf("the subcommand \"{}\" is registered twice; the second one is ignored", name);
            return nullptr;
        }
    }
    auto entry = std::make_unique<Entry>();
    entry->sub = app_->add_subcommand(name, description);
    AddCommonOptions(*entry->sub, entry->raw);
    entries_.push_back(std::move(entry));
    return entries_.back().get();
}

void CommandLine::Add(const std::string& name, const std::string& description, Configure configure) {
    Entry* entry = NewEntry(name, description);
    if (!entry) return;
    // The configure function runs now, before parsing, so the common options it receives are still
    // empty. It may keep the reference, but only the returned action may read the values.
    entry->action = configure(*entry->sub, entry->common);
}

void CommandLine::AddPassthrough(const std::string& name, const std::string& description, Passthrough run) {
    Entry* entry = NewEntry(name, description);
    if (!entry) return;
    // Words CLI11 doesn't know are kept instead of failing the parse; Run hands them over through
    // remaining().
    entry->sub->allow_extras();
    entry->passthrough = std::move(run);
}

std::optional<CommandLine::RawCommon> CommandLine::MergeCommon(const RawCommon& before, const RawCommon& after,
                                                                std::ostream& err) {
    RawCommon merged = before;
    // For example, `--assets a play --assets b` gives a, then b.
    merged.assets.insert(merged.assets.end(), after.assets.begin(), after.assets.end());
    // A folder that is not there would be searched for nothing, and the
    // built-in assets answer in its place.
    for (const std::string& folder : merged.assets) {
        if (std::optional<std::string> fault = engine::Resources::OverlayFault(folder)) {
            err << "curbside: --assets \"" << folder << "\": " << *fault << "\n";
            return std::nullopt;
        }
    }
    if (!after.dataDir.empty()) {
        // Repeating the same folder is accepted. The strings are compared as typed, so "data" and
        // "data/" count as different.
        if (!before.dataDir.empty() && before.dataDir != after.dataDir) {
            err << "curbside: --data-dir is given twice with different folders (\"" << before.dataDir << "\" and \""
                << after.dataDir << "\"); give it once\n";
            return std::nullopt;
        }
        merged.dataDir = after.dataDir;
    }
    if (!after.sandbox.empty()) {
        if (!before.sandbox.empty() && before.sandbox != after.sandbox) {
            err << "curbside: --sandbox is given twice with different files (\"" << before.sandbox << "\" and \""
                << after.sandbox << "\"); give it once\n";
            return std::nullopt;
        }
        merged.sandbox = after.sandbox;
    }
    return merged;
}

CommonOptions CommandLine::ApplyCommon(const RawCommon& raw) {
    CommonOptions common;
    for (const auto& folder : raw.assets) common.assets.emplace_back(folder);
    // An empty string stands for an option that was not given.
    common.dataDir = raw.dataDir.empty() ? GameHost::DefaultDataDir() : std::filesystem::path(raw.dataDir);
    common.sandbox = raw.sandbox;
    engine::Resources::SetOverlays(common.assets);
    return common;
}

int CommandLine::Run(int argc, char** argv, std::ostream& out, std::ostream& err) {
    // Skips the program name. With argc 0 the minimum is 0, so the range is empty instead of
    // starting past its end.
    std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    return Run(args, out, err);
}

int CommandLine::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Kept for RunDesktop, which an action may call later in this run. The pointer stays set after
    // Run returns, so the stream must outlive any later RunDesktop call.
    err_ = &err;
    // CLI11 takes the words last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app_->parse(reversed);
    } catch (const CLI::ParseError& e) {
        // A help request arrives here too: CLI11 throws it as a ParseError, and exit() prints the
        // help to out and returns 0.
        return app_->exit(e, out, err);
    }

    for (auto& owned : entries_) {
        Entry& entry = *owned;
        if (!entry.sub->parsed()) continue;
        std::optional<RawCommon> merged = MergeCommon(rootRaw_, entry.raw, err);
        if (!merged) return kUsageExitCode;
        // Assigned in place, because actions hold a reference to this very object; it must be
        // filled before the action runs.
        entry.common = ApplyCommon(*merged);
        if (entry.passthrough) return entry.passthrough(entry.common, entry.sub->remaining());
        return entry.action ? entry.action() : 0;
    }
    // Merging with an empty set changes no value but still checks the overlay folders.
    std::optional<RawCommon> common = MergeCommon(rootRaw_, {}, err);
    if (!common) return kUsageExitCode;
    PlayOptions desktop;
    desktop.common = ApplyCommon(*common);
    return RunDesktop(desktop);
}

int CommandLine::RunDesktop(const PlayOptions& options) const {
    if (desktop_) return desktop_(options);
    *err_ << "curbside: the desktop front end is not built yet; play headless with "
             "`curbside play --headless --script FILE`\n";
    return kNoDesktopExitCode;
}

void AddPlayCommand(CommandLine& commands) {
    commands.Add("play", "Play the game (headless with --headless and --script)",
                 [&commands](CLI::App& sub, const CommonOptions& common) -> CommandLine::Action {
                     // Shared pointers keep these values alive after this function returns: CLI11
                     // writes to them while parsing, and the action reads them afterwards.
                     auto options = std::make_shared<PlayOptions>();
                     auto script = std::make_shared<std::string>();
                     auto trace = std::make_shared<std::string>();
                     auto seed = std::make_shared<std::uint32_t>(0);
                     sub.add_flag("--headless", options->headless, "Run without a window, on the fixed clock");
                     sub.add_option("--script", *script, "Play script (JSON) to run headless")->type_name("FILE");
                     sub.add_option("--trace", *trace, "Write the trace, one JSON object per line")
                         ->type_name("OUT.jsonl");
                     CLI::Option* seedOption =
                         sub.add_option("--seed", *seed, "Seed of every random source (wins over the script's)");
                     return [&commands, &common, options, script, trace, seed, seedOption] {
                         options->common = common;
                         options->script = *script;
                         options->trace = *trace;
                         // The count tells `--seed 0` from no seed at all; without the option the
                         // optional stays empty.
                         if (seedOption->count() > 0) options->seed = *seed;
                         // Opening the trace truncates it: it must not be a file the run reads or keeps.
                         const std::string refusal =
                             TraceFile::Refusal(options->trace, options->script, options->common.dataDir);
                         // Tested before the desktop branch, so a refused trace stops both ways of
                         // playing.
                         if (!refusal.empty()) {
                             engine::Log::Errorf("play: {}", refusal);
                             return CommandLine::kUsageExitCode;
                         }
                         // The script is required only past this point, for headless runs.
                         if (!options->headless) return commands.RunDesktop(*options);
                         if (options->script.empty()) {
                             engine::Log::Error("play --headless needs --script FILE");
                             return 2;
                         }
                         HeadlessRunner::Options run;
                         run.script = options->script;
                         run.trace = options->trace;
                         run.dataDir = options->common.dataDir;
                         run.assetOverlays = options->common.assets;
                         run.seed = options->seed;
                         run.sandbox = options->common.sandbox;
                         return HeadlessRunner::Run(run);
                     };
                 });
}
