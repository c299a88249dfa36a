#pragma once
// The soak's player: plays the game scene the way a restless player would,
// through the real input path. Each decision it
// - looks at an advert on screen for a while and closes it (a rewarded one
//   sometimes before its reward, which forfeits it);
// - otherwise, while a level is in play and the board takes taps, taps a
//   vehicle that can leave: mostly one of the head passenger's colour, at
//   `mistake_rate` any, so levels are also lost and the continue offer comes;
// - otherwise, or at `button_rate` in play, presses one of the buttons a tap
//   reaches (boosters, continues, rewarded buttons, replays, popups' own),
//   picked evenly from a seeded generator;
// then lets a little game time pass. Between decisions the device sends the
// app to the background now and then (never while an advert's own screen is
// up: the game is already behind it) and drops the network connection for a
// while (the "soak" section of the sandbox, SoakSettings).
//
//   SoakBot bot(scene, settings, seed, [&](double s) { host.PauseApplication(s); });
//   while (engine::Time::unscaledTime() < end) bot.Decide();
//
// A play that stops moving (no tap or press landed for kStallSeconds) is
// counted and the game scene loaded again, so one stuck screen cannot use up
// a soak.

#include <cstdint>
#include <functional>
#include <random>

#include "tools/soak/SoakSettings.h"

namespace engine {
class Scene;
}
namespace platform::standin {
class TestAdvert;
}

class SoakBot {
public:
    using Pause = std::function<void(double seconds)>;
    static constexpr double kStallSeconds = 240.0;

    struct Counts {
        std::int64_t decisions = 0;
        std::int64_t vehicleTaps = 0;
        std::int64_t mistakes = 0;
        std::int64_t buttonPresses = 0;
        std::int64_t rewardButtonPresses = 0;
        std::int64_t advertsClosed = 0;
        std::int64_t earlyCloses = 0;
        std::int64_t pauses = 0;
        double secondsAway = 0;
        std::int64_t outages = 0;
        double secondsOffline = 0;
        std::int64_t stalls = 0;
    };

    SoakBot(engine::Scene& scene, SoakSettings settings, std::uint32_t seed, Pause pause);
    SoakBot(const SoakBot&) = delete;
    SoakBot& operator=(const SoakBot&) = delete;
    ~SoakBot();

    // One decision and the game time after it.
    void Decide();
    const Counts& counts() const { return counts_; }
    bool online() const { return online_; }

private:
    void DeviceFaults(double now);
    void SetOnline(bool online);
    void WatchAdvert(platform::standin::TestAdvert& advert);
    enum class Board { Tapped, Busy, Blocked };
    // Busy: something is still moving, so the player waits. Blocked: nothing
    // can leave or no slot is free (a popup covers the board, space ran out).
    Board TapVehicle();
    bool PressButton();
    void Tap(float x, float y);
    void RunFrames(double seconds);
    double Uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(random_); }
    double Exponential(double mean);

    engine::Scene& scene_;
    SoakSettings settings_;
    std::mt19937 random_;
    Pause pause_;
    Counts counts_;
    bool online_ = true;
    double nextOutage_ = 0;
    double outageEnds_ = 0;
    double nextPause_ = 0;
    double lastProgress_ = 0;
    // The advert being watched and when the player closes it.
    const platform::standin::TestAdvert* advert_ = nullptr;
    double closeAt_ = 0;
};
