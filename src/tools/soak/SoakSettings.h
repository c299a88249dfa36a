#pragma once
// How the soak's player and device behave: the "soak" section of the sandbox
// (platform/standin/Sandbox.h), beside the vendors' sections that set the
// networks' faults.
//
//   "soak": { "outage_every": 900, "outage_length": 40,  // network outages: mean gap, mean length, seconds
//             "pause_every": 600, "pause_length": 180,   // app sent to the background: mean gap, longest stay
//             "mistake_rate": 0.15,                      // taps on a random vehicle instead of a good one
//             "button_rate": 0.04,                       // decisions in play that press a HUD button
//             "early_close_rate": 0.1,                   // rewarded adverts closed before their reward
//             "advert_watch": 8,                         // longest look at an advert before closing it, seconds
//             "decision_gap": 0.6,                       // longest game time between two decisions, seconds
//             "start_level": 1 }
//
// A gap of 0 turns that fault off. Gaps and lengths are drawn from the
// soak's own random stream (exponential gaps, uniform lengths), so a seed
// replays a soak.

#include <cstdint>

namespace platform::standin {
class SandboxSection;
}

struct SoakSettings {
    static constexpr const char* kSandboxSection = "soak";

    double outageEvery = 0;
    double outageLength = 30;
    double pauseEvery = 600;
    double pauseLength = 120;
    double mistakeRate = 0.15;
    double buttonRate = 0.04;
    double earlyCloseRate = 0.1;
    double advertWatch = 8;
    double decisionGap = 0.6;
    std::int64_t startLevel = 1;

    // The settings of the sandbox in force (the defaults without a section).
    static SoakSettings Current();
    static void Configure(const SoakSettings& settings);
    static SoakSettings FromSandbox(platform::standin::SandboxSection& section);
};
