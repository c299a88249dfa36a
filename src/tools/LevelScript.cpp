#include "tools/LevelScript.h"

#include <cmath>

#include "tools/LotExit.h"

namespace {

constexpr double kSettle = 1.5;          // queue walks in, garages open their doors
constexpr double kDriveSpeed = 28.0;     // the slowest template's MaxSpeed
constexpr double kPerBoarding = 0.3;     // each head steps off and the next steps up
constexpr double kPullOut = 2.5;         // last passenger's walk plus the drive away
constexpr float kBeltTapLead = 1.5f;     // tap a belt vehicle this far past the entry

double Round(double v) { return std::round(v * 100.0) / 100.0; }

// Where belt entries ride: the belt advances while none of its vehicles moves.
struct BeltClock {
    const LevelModel::Belt* belt = nullptr;
    std::vector<bool> taken;
    double advanced = 0;        // S at `since`
    double since = 0;           // game time of the last change
    double pausedUntil = 0;

    double SAt(double t) const {
        const double from = std::max(since, pausedUntil);
        return advanced + std::max(0.0, t - from) * belt->speed;
    }
    // The first time >= now at which entry `e` is kBeltTapLead past the entry.
    double NextPass(int e, double now) const {
        const int n = static_cast<int>(belt->cars.size());
        const int m = std::max(n, belt->maxCar);
        const double space = belt->spaceBetweenCar, s = SAt(now);
        for (long k = e;; k += m) {
            const double sAtTap = static_cast<double>(k) * space + kBeltTapLead;
            if (sAtTap >= s) return now + (sAtTap - s) / belt->speed;
        }
    }
    void Pause(double from, double duration) {
        advanced = SAt(from);
        since = from;
        pausedUntil = from + duration;
    }
};

}  // namespace

nlohmann::ordered_json LevelScript::Build(int level, const LevelModel& model, const LevelSolver::Solution& solution) {
    nlohmann::ordered_json steps = nlohmann::ordered_json::array();
    std::vector<BeltClock> belts;
    for (const auto& belt : model.belts) belts.push_back({&belt, std::vector<bool>(belt.cars.size(), false)});

    double now = kSettle;
    steps.push_back({{"wait", kSettle}});
    LevelPlay play(model);
    for (const LevelPlay::VehicleRef& ref : solution.taps) {
        const LevelModel::Vehicle& v = play.VehicleOf(ref);
        glm::vec2 at{v.position.x, v.position.z};
        if (ref.source == LevelPlay::Source::Belt) {
            BeltClock& clock = belts[static_cast<std::size_t>(ref.group)];
            const double when = clock.NextPass(ref.index, now);
            if (when > now) steps.push_back({{"wait", Round(when - now)}});
            now = when;
            at = {clock.belt->entryX + kBeltTapLead, clock.belt->z};
        }
        const std::size_t before = play.boarded();
        play.Tap(ref);
        const int slot = play.lastSlot();
        double drive = 0.5;
        if (auto exit = LotExit::Find(at, v.forward)) {
            const glm::vec3 entry = model.slotEntries[static_cast<std::size_t>(slot)];
            drive += (exit->RouteLength(at) + glm::length(glm::vec2(entry.x, entry.z) - exit->route.back()) + 4.0) /
                     kDriveSpeed;
        }
        if (ref.source == LevelPlay::Source::Belt) belts[static_cast<std::size_t>(ref.group)].Pause(now, drive);
        steps.push_back({{"tap_world", {Round(at.x), Round(at.y)}}});
        const std::size_t boarded = play.boarded() - before;
        const double wait = drive + kPerBoarding * static_cast<double>(boarded) + (boarded > 0 ? kPullOut : 0.0);
        steps.push_back({{"wait", Round(wait)}});
        now += wait;
    }
    steps.push_back({{"until", "popup:PopupWin"}, {"timeout", 30}});

    nlohmann::ordered_json script;
    script["prefs"] = {{"Level", level}};
    script["seed"] = level;
    script["steps"] = steps;
    return script;
}
