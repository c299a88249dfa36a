/*
 * Declares the desktop options on a CLI11 app, binding each to a field of DesktopOptions. Nothing
 * is written until the app parses, so the options object must outlive that parse. An option left
 * out keeps the field's default, and a value that fails its check makes the parse fail.
 */
#include "app/desktop/DesktopOptions.h"

#include <cmath>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/PlayScript.h"
#include "tools/LevelCommands.h"

namespace {

// Seconds of game time, bounded like a script's waits: NaN, infinity or a
// typo of a few zeros would keep the program running for ever.
CLI::Validator GameSeconds() {
    // CLI11 takes an empty string as acceptance and other text as the error message.
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double seconds = 0;
            // NaN compares false with both bounds, so without isfinite it would pass the range
            // test.
            if (!CLI::detail::lexical_cast(text, seconds) || !std::isfinite(seconds) || seconds < 0 ||
                seconds > PlayStep::kMaxSeconds)
                return fmt::format("{} is not a number of seconds from 0 to {}", text, PlayStep::kMaxSeconds);
            return {};
        },
        "SECONDS");
}

}  // namespace

void DesktopOptions::AddTo(CLI::App& app, DesktopOptions& options) {
    app.add_option("--screenshot", options.screenshot, "Run the game, draw one frame, write it as a PNG and exit")
        ->type_name("FILE.png");
    app.add_option("--after", options.after, "Game seconds to run before the screenshot (default 4)")
        ->type_name("SECONDS")
        ->check(GameSeconds());
    // The range is tested only on a value given, so the default 0, the stored level, needs no
    // exception.
    app.add_option("--level", options.level, "Level to show in the screenshot, or to play in the window (stored as the player's level; default: the stored level)")
        ->type_name("N")
        ->check(CLI::Range(LevelCommands::kFirstLevel, LevelCommands::kLastLevel));
    app.add_option("--script", options.script,
                   "Play script run before the screenshot's wait, e.g. one that wins a level")
        ->type_name("FILE");
    // The match is exact: "game" passes, "Game" is refused.
    app.add_option("--start", options.start,
                   "Where a screenshot without a script begins: the loading screen or the game (default game)")
        ->type_name("loading|game")
        ->check(CLI::IsMember({"loading", "game"}));
    // Width and height are checked separately, so 8192 by 160 is accepted; no 9:16 shape is
    // enforced here.
    app.add_option("--width", options.width, "Window or screenshot width in pixels (default 540)")
        ->check(CLI::Range(90, 8192));
    app.add_option("--height", options.height, "Window or screenshot height in pixels (default 960)")
        ->check(CLI::Range(160, 8192));
    app.add_flag("--startup-timing", options.startupTiming,
                 "Print how long start-up took, phase by phase, to the first frame that shows the level, then exit");
}
