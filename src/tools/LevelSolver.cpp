/*
 * Searches tap orders on copies of LevelPlay, so a wrong tap is undone by dropping its copy. Solve
 * starts one search from the untouched level and returns the winning path with the number of
 * states visited. RandomFailShare does no searching: it plays the model out with random taps and
 * counts the plays that are not won.
 */
#include "tools/LevelSolver.h"

#include <algorithm>
#include <random>
#include <unordered_set>

namespace {

struct Search {
    std::unordered_set<std::string> lost;
    std::vector<LevelPlay::VehicleRef> path;
    std::size_t seen = 0;
    std::size_t limit = 0;
    bool gaveUp = false;

    // How much a tap helps now: passengers it lets board at once.
    static std::size_t Gain(const LevelPlay& play, const LevelPlay::VehicleRef& ref) {
        LevelPlay next = play;
        next.Tap(ref);
        return next.boarded() - play.boarded();
    }

    bool Run(const LevelPlay& play) {
        if (play.outcome() == LevelPlay::Outcome::Won) return true;
        if (play.outcome() != LevelPlay::Outcome::Playing) return false;
        // Counted before the lookup in lost, so a state reached again by another tap order uses up
        // the limit too.
        if (++seen > limit) {
            gaveUp = true;
            return false;
        }
        std::string key = play.Key();
        if (lost.contains(key)) return false;
        std::vector<LevelPlay::VehicleRef> taps = play.Tappable();
        std::vector<std::pair<std::size_t, LevelPlay::VehicleRef>> ranked;
        ranked.reserve(taps.size());
        const int head = play.headColor();
        for (const auto& ref : taps) {
            // The factor 4 keeps the colour bonus a tie-breaker: one passenger boarded scores 4
            // and beats a colour match that boards nobody, which scores 2.
            std::size_t score = Gain(play, ref) * 4;
            if (play.VehicleOf(ref).color == head) score += 2;
            ranked.emplace_back(score, ref);
        }
        std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [score, ref] : ranked) {
            LevelPlay next = play;
            next.Tap(ref);
            path.push_back(ref);
            if (Run(next)) return true;
            path.pop_back();
            if (gaveUp) return false;
        }
        // Reached only when every tap from here was searched to its end. A search that gave up
        // returns earlier, so an unfinished state is not recorded as lost.
        lost.insert(std::move(key));
        return false;
    }
};

}  // namespace

std::optional<LevelSolver::Solution> LevelSolver::Solve(const LevelModel& model, std::size_t stateLimit) {
    Search search;
    search.limit = stateLimit;
    LevelPlay start(model);
    if (!search.Run(start)) return std::nullopt;
    return Solution{std::move(search.path), search.seen};
}

double LevelSolver::RandomFailShare(const LevelModel& model, int playouts, std::uint32_t seed) {
    if (playouts <= 0) return 0;
    std::mt19937 random(seed);
    int lost = 0;
    for (int i = 0; i < playouts; ++i) {
        LevelPlay play(model);
        while (play.outcome() == LevelPlay::Outcome::Playing) {
            std::vector<LevelPlay::VehicleRef> taps = play.Tappable();
            // Needs at least one tappable vehicle while the outcome is Playing, since size() - 1
            // would wrap on an empty list.
            std::uniform_int_distribution<std::size_t> pick(0, taps.size() - 1);
            play.Tap(taps[pick(random)]);
        }
        if (play.outcome() != LevelPlay::Outcome::Won) ++lost;
    }
    return static_cast<double>(lost) / playouts;
}
