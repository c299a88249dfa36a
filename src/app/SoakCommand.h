#pragma once
// `curbside kit soak --minutes N [--sandbox FILE] [--seed S] [--report DIR] [--trace OUT.jsonl]`:
// plays the game headless for N minutes of game time, from the loading
// screen on, through the real kit and the vendor stand-ins, with the
// networks' faults and the device's (network outages, trips to the
// background) drawn from the sandbox, and the player SoakBot. The advert
// rules (AdsInvariantChecker) are checked on every trace line; the report
// (SoakReport) goes to DIR, "soak-report" when not given; --trace also
// writes the whole trace, to read a violation's wider context.
//
// The sandbox is checked before anything runs: a member with an impossible
// value (a fill rate of 2, a negative latency) or an unknown one refuses the
// run with the line that names it. SIGINT ends the run early and still
// writes the report of what ran so far.
//
// Exit code: 0 when every invariant held, 1 when one failed or the report
// could not be written, 2 for a command line or sandbox that cannot be run,
// 130 after SIGINT with every invariant held so far.

#include <ostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace SoakCommand {

// `words` are those after "kit" ("soak", then its options).
int Run(const std::vector<std::string>& words, const CommonOptions& common, std::ostream& out, std::ostream& err);

}  // namespace SoakCommand
