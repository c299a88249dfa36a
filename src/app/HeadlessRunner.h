#pragma once
// Plays a script against the real game on the fixed clock, as fast as the
// machine allows. Every step goes through the same paths a player's input
// takes: taps are pointer events that the engine latches at the start of a
// frame, and a click is a tap on the button's centre, so a covered or
// disabled button fails the run instead of being pressed behind the
// player's back.
//
//   HeadlessRunner::Options options;
//   options.script = "win-level-1.json";
//   options.trace = "out.jsonl";
//   int exitCode = HeadlessRunner::Run(options);
//
// A failing run (unreadable or invalid script, a step that cannot be done,
// an `until` that times out) logs one error line, which also lands in the
// trace, and returns 1. The trace keeps every line written before the
// failure.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/PlayScript.h"
#include "engine/Trace.h"

class GameHost;

class HeadlessRunner {
public:
    struct Options {
        std::filesystem::path script;
        std::filesystem::path trace;  // empty: no trace file
        std::filesystem::path dataDir;  // empty: the user's data folder
        std::vector<std::filesystem::path> assetOverlays;
        std::optional<std::uint32_t> seed;  // wins over the script's seed
        std::filesystem::path sandbox;      // wins over the script's sandbox
    };

    // The scene a script with "start": "loading" begins in.
    static constexpr const char* kLoadingSceneName = "Loading";


    // Seed of a run whose script and command line name none, so that even
    // such a run replays.
    static constexpr std::uint32_t kDefaultSeed = 1;

    static int Run(const Options& options);

    // Plays `script` on a host that is open but not started: stores the
    // script's preferences, starts the host with `seed`, then runs the
    // steps. False with `error` set when a step fails; false with `error`
    // empty when the level could not be read (its error line said why).
    static bool Play(GameHost& host, const PlayScript& script, std::uint32_t seed, std::string& error);
};
