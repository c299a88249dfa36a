#pragma once
// Headings and the first leg each must give: the one table for the exit rule,
// checked on the lot geometry itself and on a vehicle's own exit path.

#include <ostream>
#include <vector>

#include <glm/vec2.hpp>

struct LotExitCase {
    const char* name;
    glm::vec2 position, forward;        // ground plane: x, z
    std::vector<glm::vec2> route;       // exit point first
};

// Cases print by name in test lists and failure messages, not as bytes.
inline void PrintTo(const LotExitCase& c, std::ostream* os) { *os << c.name; }

inline const std::vector<LotExitCase>& LotExitCases() {
    static const std::vector<LotExitCase> cases{
        {"Up", {0, 0}, {0, 1}, {{0, 7.1f}}},
        {"Right", {0, 0}, {1, 0}, {{9, 0}, {9, 7.1f}}},
        {"Left", {0, 0}, {-1, 0}, {{-9, 0}, {-9, 7.1f}}},
        // A forward x of exactly 0 counts as left.
        {"StraightDown", {0, 0}, {0, -1}, {{0, -13.5f}, {-9, -13.5f}, {-9, 7.1f}}},
        {"DownTurnedRight", {0, 0}, {0.1f, -0.995f}, {{1.3568f, -13.5f}, {9, -13.5f}, {9, 7.1f}}},
        // Crosses the right edge before the bottom one.
        {"DiagonalDownRight", {5, 0}, {1, -1}, {{9, -4}, {9, 7.1f}}},
        // The top-edge crossing falls left of the lot, so the left edge is next.
        {"UpLeftMissingTop", {-8, 0}, {-1, 1}, {{-9, 1}, {-9, 7.1f}}},
    };
    return cases;
}
