/*
 * Measures real seconds between calls on the steady clock; the first call finds last_ negative and
 * returns 0, since nothing precedes it.
 */
#include "engine/Time.h"

#include <algorithm>
#include <chrono>

namespace engine {

RealClock::RealClock(double maxStep) : maxStep_(maxStep) {}

double RealClock::NextStep() {
    auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
                   .count();
    double step = last_ < 0 ? 0.0 : static_cast<double>(now - last_) * 1e-9;
    last_ = now;
    return std::clamp(step, 0.0, maxStep_);
}

}  // namespace engine
