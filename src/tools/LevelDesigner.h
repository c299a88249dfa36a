#pragma once
// Makes level content: for a level number, a brief (how many vehicles of
// which sizes, colours, headings, slots, garages and belts, and a target
// difficulty) from the progression table, then many seeded candidate
// layouts, keeping the winnable one whose difficulty figure lies nearest the
// target. The passenger order follows a tap order that the blocking allows,
// locally shuffled: the wider the shuffle, the more the player must plan.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "level/LevelDataWrapper.h"
#include "level/LevelLayout.h"
#include "tools/LevelModel.h"

class LevelDesigner {
public:
    struct Brief {
        int lotVehicles = 4;
        int colours = 2;
        int largestSize = 0;      // carSize 0, 1 or 2
        bool diagonals = false;
        int openSlots = 5, lockedSlots = 0;
        int garages = 0, garageCars = 0;
        int belts = 0, beltCars = 0;
        int shuffleWindow = 0;    // passengers may move this many places
        double targetDifficulty = 0;
        // Planning: this many vehicles that must leave early (they free the
        // way for others) get passengers only `postponeBy` vehicles later, so
        // they wait in a slot meanwhile and a player who only serves the
        // head of the queue leaves them blocking.
        int postponed = 0, postponeBy = 3;
        // When set (0..1), candidates are chosen by the share of games the
        // greedy player wins over the model instead of by `targetDifficulty`.
        double targetGreedy = -1;
    };
    struct Design {
        LevelDataWrapper file;
        LevelLayout layout;
        double difficulty = 0;
        int solutionLength = 0;
        double greedyShare = 0;  // over the model
    };

    static Brief BriefFor(int level);
    // How far from the middle a slot's centre may stand and its whole bay
    // still show at 9:16 (the level checker holds every layout to that).
    static constexpr float kVipMaxOffset = 9.4f;
    static LevelLayout SlotRow(int openSlots, int lockedSlots);
    // Where a belt carrying `cars` runs (world z): as low as its longest
    // vehicle allows, that one's end kBeltClearance clear of the lot's
    // painted border line, on a kBeltStep grid.
    static constexpr float kBeltClearance = 0.1f, kBeltStep = 0.2f;
    static float LowestBeltZ(const std::vector<CarInfo>& cars, const LevelModel::Templates& templates);
    // Levels that bring in a new mechanic, where the figure may dip.
    static bool Introduces(int level) { return level == 8 || level == 12; }
    // The candidate nearest the target among those at least `floor` hard
    // (the nearest of all when none is).
    static std::optional<Design> Make(int level, const LevelModel::Templates& templates, int candidates,
                                      std::uint32_t seed, double floor = 0);
};
