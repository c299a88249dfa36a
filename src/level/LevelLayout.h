#pragma once
// The fixed scenery of a level, as stored in assets/Levels/LevelN.json: the
// parking slots in slot order and the VIP slot, in world units. Slots stand
// beyond the lot's top edge (z > 7.1) and below the passenger queue
// (z 15.89); a vehicle enters a slot at its entryPoint on the top edge.
//
//   { "slots": [ { "position": [x, y, z], "yaw": 0, "isUnlock": true,
//                  "entryPoint": [...], "stopPoint": [...], "floorPoint": [...] }, ... ],
//     "vip": { ...the same members... } }

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

struct SlotLayout {
    // The bay's footprint (x across, z along the slot), world units.
    static constexpr float kWidth = 2.4f, kLength = 3.4f;

    glm::vec3 position{0.0f};
    float yaw = 0;  // degrees
    bool isUnlock = true;
    glm::vec3 entryPoint{0.0f}, stopPoint{0.0f}, floorPoint{0.0f};
};

struct LevelLayout {
    static constexpr const char* kPath = "Levels/Level";

    std::vector<SlotLayout> slots;
    SlotLayout vip;

    std::size_t OpenCount() const;

    // Nothing (with the fault in `why`) when the text does not map.
    static std::optional<LevelLayout> Parse(std::string_view text, std::string* why = nullptr);
    // The layout of level N from the assets; nothing, with one error line, when
    // it is missing or broken.
    static std::optional<LevelLayout> Load(int level);
    static std::string Write(const LevelLayout& layout);
};
