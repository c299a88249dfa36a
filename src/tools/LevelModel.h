#pragma once
// A level reduced to what the rules of play need: every vehicle's colour,
// seats and box on the ground, the garages with their exit areas and queues,
// the belts with their lists, the passenger colours and the open slots. Built
// from the level file, the level object and the templates, the same inputs
// the game builds from, so the solver and the checker see the game's boxes.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Footprint.h"
#include "level/LevelDataWrapper.h"
#include "level/LevelLayout.h"
#include "level/LevelTemplates.h"

struct LevelModel {
    static constexpr float kSweepDistance = 15.0f;
    // How far beside its path a box still counts as in the way of a sweep.
    static constexpr float kGrazeMargin = 0.01f;

    struct Vehicle {
        int color = 0;
        int seats = 4;
        engine::Footprint box;
        glm::vec3 position{0.0f};
        glm::vec2 forward{0.0f, 1.0f};
    };
    struct Garage {
        engine::Footprint building, exitArea;
        std::vector<Vehicle> cars;  // each placed where it comes to rest
    };
    struct Belt {
        engine::Footprint procession;  // every place a riding vehicle can take
        float entryX = 0, exitX = 0, z = 0;
        float spaceBetweenCar = 1, speed = 1;
        int maxCar = 0;
        std::vector<Vehicle> cars;  // positioned at the entry
    };

    std::vector<Vehicle> lot;
    std::vector<Garage> garages;
    std::vector<Belt> belts;
    std::vector<int> guests;
    int openSlots = 0;
    int paletteSize = 10;
    std::vector<glm::vec3> slotEntries;  // open slots, in slot order

    struct Templates {
        LevelTemplates::Vehicle bus[3];
        LevelTemplates::Garage garage;
        LevelTemplates::ConveyorBelt belt;
        int paletteSize = 10;  // colours the game can draw
        static Templates Load();
    };

    static LevelModel Build(const LevelDataWrapper& file, const LevelLayout& layout, const Templates& templates);

    // Seats of a lot or garage vehicle for a carSize (0 -> 4, 1 -> 6, other -> 10),
    // and of a belt vehicle (2 -> 10, 1 -> 6, other -> 4).
    static int LotSizeIndex(int carSize) { return carSize == 0 ? 0 : carSize == 1 ? 1 : 2; }
    static int BeltSizeIndex(int carSize) { return carSize == 2 ? 2 : carSize == 1 ? 1 : 0; }

    // Whether `v`'s sweep (its box along its heading, kSweepDistance at most)
    // runs into `target`, grazes within kGrazeMargin included; boxes it
    // already touches do not count.
    static bool SweepHits(const Vehicle& v, const engine::Footprint& target);
};
