#pragma once
// Options of the desktop program that sit on the bare command line:
//   curbside [--screenshot FILE.png [--after SECONDS] [--script FILE] [--start loading|game]] [--level N]
//            [--width W --height H]
//            [--startup-timing]

#include <string>

namespace CLI {
class App;
}

struct DesktopOptions {
    std::string screenshot;     // empty: play in a window
    double after = 4.0;         // game seconds before the screenshot is taken
    int level = 0;              // 0: the stored level; in a window, stored as the level to play
    std::string script;         // a play script to run before the wait (headless format)
    std::string start = "game";  // where a screenshot without a script begins: "loading" | "game"
    int width = 540, height = 960;
    bool startupTiming = false;  // print start-up phase times, exit after the first frame

    // Declares the options on `app`, writing into `options` when parsed.
    static void AddTo(CLI::App& app, DesktopOptions& options);
};
