#pragma once
// Validates one level: its file and its level object map, every value is one
// the game knows, passengers of each colour fill exactly the seats of that
// colour, every heading leaves the lot, nothing overlaps, garage exits and
// belt paths are clear, and a booster-free win exists.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "level/LevelDataWrapper.h"
#include "level/LevelLayout.h"
#include "tools/LevelModel.h"
#include "tools/LevelSolver.h"

class LevelChecker {
public:
    struct Report {
        int level = 0;
        std::vector<std::string> faults;
        int vehicles = 0, colours = 0, passengers = 0, garages = 0, belts = 0;
        int openSlots = 0, slots = 0;
        int solutionLength = -1;
        double difficulty = 0;
        double greedyShare = 0;  // of games the greedy player wins over the model
        double replaySeconds = -1;  // game time the game took to win with the solution, once replayed
        bool ok() const { return faults.empty(); }
        // One line: "ok" with the figures, or FAIL with the first
        // kFaultsShown faults and how many more there are.
        std::string Line() const;
    };

    static constexpr int kPlayouts = 400;
    // A level of hundreds of overlapping vehicles has tens of thousands of
    // faults; the first few say what is wrong.
    static constexpr std::size_t kFaultsShown = 20;

    // Loads level N's file and object through the resources.
    static Report Check(int level, const LevelModel::Templates& templates);
    // Checks records already read. Solves only when the layout checks pass.
    static Report Check(int level, const LevelDataWrapper& file, const LevelLayout& layout,
                        const LevelModel::Templates& templates);
    // The layout faults alone (no solving): what the level designer rejects.
    static std::vector<std::string> LayoutFaults(const LevelDataWrapper& file, const LevelLayout& layout,
                                                 const LevelModel& model);
};
