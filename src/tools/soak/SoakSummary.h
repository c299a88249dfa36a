#pragma once
// What a soak run was and came to, besides the figures SoakStats gathers and
// the player's counts: the report writes all three.

#include <cstdint>
#include <string>
#include <vector>

struct SoakSummary {
    struct Invariant {
        std::string name;
        std::string rule;  // one sentence for a person
        std::int64_t checks = 0;
        std::int64_t violations = 0;
        // One text per violation kept: its line and the trace around it.
        std::vector<std::string> details;
    };

    double minutesAsked = 0;
    std::uint32_t seed = 0;
    std::string sandbox;  // the file, or "" for the healthy defaults
    bool interrupted = false;
    double gameSeconds = 0;
    double realSeconds = 0;
    // Processor time the run took (user and system): on a busy machine the
    // real time also holds the waits for a core.
    double cpuSeconds = 0;
    // Resident memory of the process, kilobytes.
    std::int64_t residentStartKb = 0;
    std::int64_t residentEndKb = 0;
    // After the game warmed up (the memory rule's baseline), and the highest sample.
    std::int64_t residentBaselineKb = 0;
    std::int64_t residentPeakKb = 0;
    std::vector<Invariant> invariants;
    // Set when no invariant checker took part, so the report says so.
    std::string invariantsNote;

    double SpeedUp() const { return realSeconds > 0 ? gameSeconds / realSeconds : 0; }
    double CpuSpeedUp() const { return cpuSeconds > 0 ? gameSeconds / cpuSeconds : 0; }
    std::int64_t Violations() const {
        std::int64_t n = 0;
        for (const Invariant& i : invariants) n += i.violations;
        return n;
    }
    bool Passed() const { return Violations() == 0; }
};
