#pragma once
// How long the desktop game takes from process start to its first presented
// frame, phase by phase. Off unless asked for (--startup-timing): then each
// phase's end is noted and one line is printed once the first frame that
// shows the level is on screen, e.g.
//   startup: video 38.1 ms, renderer 97.0 ms, audio 99.2 ms, game 121.4 ms, first frame 160.3 ms
// Times are milliseconds since the program's static start-up, cumulative.

#include <chrono>
#include <iosfwd>
#include <string_view>
#include <vector>

class StartupTiming {
public:
    explicit StartupTiming(bool enabled) : enabled_(enabled) {}

    bool enabled() const { return enabled_; }
    // `phase` must outlive the report (a string literal).
    void Mark(std::string_view phase);
    void Report(std::ostream& out) const;

    // Milliseconds since the process started running static initialisers.
    static double SinceProcessStartMs();

private:
    struct Phase {
        std::string_view name;
        double ms;
    };
    bool enabled_;
    std::vector<Phase> phases_;
};
