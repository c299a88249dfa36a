#include "app/desktop/StartupTiming.h"

#include <ostream>

#include <fmt/format.h>

namespace {

// Taken while static objects are built, before main: as close to the start
// of the process as code of ours can get.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();

}  // namespace

double StartupTiming::SinceProcessStartMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart).count();
}

void StartupTiming::Mark(std::string_view phase) {
    if (enabled_) phases_.push_back({phase, SinceProcessStartMs()});
}

void StartupTiming::Report(std::ostream& out) const {
    if (!enabled_) return;
    std::string line = "startup:";
    for (std::size_t i = 0; i < phases_.size(); ++i)
        line += fmt::format("{} {} {:.1f} ms", i ? "," : "", phases_[i].name, phases_[i].ms);
    out << line << '\n' << std::flush;
}
