#pragma once
// Game time and real time of the current frame. The simulation reads time only
// from here, never from the wall clock: the frame loop advances it by the
// step its clock hands out (a fixed step headless and in tests, the measured
// frame time on the desktop).

#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0, deltaTime = 0, unscaledTime = 0, unscaledDeltaTime = 0, timeScale = 1;
    std::int64_t frameCount = 0;
};

class Time {
public:
    static double time() { return s.time; }                     // scaled game time, seconds
    static float deltaTime() { return static_cast<float>(s.deltaTime); }
    static double unscaledTime() { return s.unscaledTime; }
    static float unscaledDeltaTime() { return static_cast<float>(s.unscaledDeltaTime); }
    // Real seconds since start-up; on the fixed clock, the sum of unscaled steps.
    static double realtimeSinceStartup() { return s.unscaledTime; }
    static float timeScale() { return static_cast<float>(s.timeScale); }
    static void SetTimeScale(float scale) { s.timeScale = scale < 0 ? 0 : scale; }
    static std::int64_t frameCount() { return s.frameCount; }

    // Frame loop only.
    static void Reset() { s = TimeState{}; }
    static void Advance(double unscaledStep) {
        s.unscaledDeltaTime = unscaledStep;
        s.deltaTime = unscaledStep * s.timeScale;
        s.unscaledTime += unscaledStep;
        s.time += s.deltaTime;
        ++s.frameCount;
    }

private:
    static inline TimeState s{};
};

// Hands the frame loop its next step.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double NextStep() = 0;
};

// The same step every frame: what tests and headless runs use, so a run
// replays exactly.
class FixedClock final : public Clock {
public:
    explicit FixedClock(double step = 1.0 / 60.0) : step_(step) {}
    double NextStep() override { return step_; }
    double Step() const { return step_; }

private:
    double step_;
};

// The measured time since the previous call, capped so a stall (a debugger,
// a dragged window) does not become one huge step.
class RealClock final : public Clock {
public:
    explicit RealClock(double maxStep = 0.1);
    double NextStep() override;

private:
    double maxStep_;
    std::int64_t last_ = -1;
};

}  // namespace engine
