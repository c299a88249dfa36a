/*
 * Reduces a level file, its slot layout and the templates to boxes on the ground in world units.
 * Build fills a LevelModel in one pass, keeping the file's order, so an index into its lists names
 * the same entry as in the file. SweepHits is the blocking test that play and design then run on
 * those boxes.
 */
#include "tools/LevelModel.h"

#include <cmath>

#include "engine/RaycastHit.h"
#include "level/Heading.h"
#include "level/LevelSpace.h"
#include "scenes/GamePlayScene.h"

namespace {

constexpr float kScale = LevelSpace::kScaleMap;

// Template measures are unscaled, so centre and size both take kScale here. The seat count comes
// from the template's seat list and not from the file.
LevelModel::Vehicle MakeVehicle(const LevelTemplates::Vehicle& t, int color, glm::vec3 position, const glm::quat& rotation) {
    LevelModel::Vehicle v;
    v.color = color;
    v.seats = static_cast<int>(t.seats.size());
    v.position = position;
    const glm::vec3 f = rotation * glm::vec3(0, 0, 1);
    // The vehicle's own +z axis, flattened to the ground: the vector's y holds world z.
    v.forward = {f.x, f.z};
    // The sweep starts at the position plus the unrotated centre offset.
    const glm::vec3 center = position + t.collider.center * kScale;
    v.box = engine::Footprint::FromBox(center, t.collider.size * kScale * 0.5f, rotation);
    return v;
}

// Unlike a vehicle's box, the centre offset here turns with the rotation.
engine::Footprint PlacedBox(const LevelTemplates::Box& box, glm::vec3 origin, const glm::quat& rotation) {
    return engine::Footprint::FromBox(origin + rotation * (box.center * kScale), box.size * kScale * 0.5f, rotation);
}

}  // namespace

// The order of `bus` must match what LotSizeIndex and BeltSizeIndex return: 0, 1 and 2 from
// smallest to largest.
LevelModel::Templates LevelModel::Templates::Load() {
    Templates t;
    t.bus[0] = LevelTemplates::LoadVehicle("Bus4");
    t.bus[1] = LevelTemplates::LoadVehicle("Bus6");
    t.bus[2] = LevelTemplates::LoadVehicle("Bus10");
    t.garage = LevelTemplates::LoadGarage();
    t.belt = LevelTemplates::LoadConveyorBelt();
    t.paletteSize = static_cast<int>(GamePlayScene::PaletteSize());
    return t;
}

LevelModel LevelModel::Build(const LevelDataWrapper& file, const LevelLayout& layout, const Templates& t) {
    LevelModel m;
    const LevelData& d = file.LevelData;
    m.guests = d.GuestColor;
    m.paletteSize = t.paletteSize;
    for (const SlotLayout& s : layout.slots) {
        // Locked slots add neither to the count nor to the entries, so both lists of open slots
        // stay in step.
        if (!s.isUnlock) continue;
        ++m.openSlots;
        m.slotEntries.push_back(s.entryPoint);
    }
    for (const CarInfo& c : d.CarInfo) {
        m.lot.push_back(MakeVehicle(t.bus[LotSizeIndex(c.carSize)], c.carColor,
                                    LevelSpace::ToWorld(c.carPosition.x, c.carPosition.y),
                                    Heading::ToQuaternion(c.carDirection)));
    }
    for (const GarageInfo& g : d.GarageInfo) {
        Garage garage;
        const glm::vec3 origin = LevelSpace::ToWorld(g.garagePosition.x, g.garagePosition.y);
        const glm::quat rotation = Heading::ToQuaternion(g.direction);
        garage.building = PlacedBox(t.garage.building, origin, rotation);
        garage.exitArea = PlacedBox(t.garage.exitArea, origin, rotation);
        // All vehicles of a garage share this one resting place; LevelPlay lets them out one at a
        // time, so they never stand there together.
        const glm::vec3 rest = origin + rotation * (t.garage.pointSpawn2 * kScale);
        for (const CarInfo& c : g.cars)
            garage.cars.push_back(MakeVehicle(t.bus[LotSizeIndex(c.carSize)], c.carColor, rest, rotation));
        m.garages.push_back(std::move(garage));
    }
    for (const ConveyorBeltInfo& b : d.ConveyorBeltInfo) {
        Belt belt;
        const glm::vec3 origin = LevelSpace::ToWorld(b.conveyorBeltPosition.x, b.conveyorBeltPosition.y);
        // The belt's heading is fixed and not read from the file. The vehicles on it do use their
        // own carDirection.
        const glm::quat rotation = Heading::ToQuaternion(2);
        const glm::vec3 entry = origin + rotation * (t.belt.pointSpawn1 * kScale);
        const glm::vec3 exit = origin + rotation * (t.belt.pointSpawn2 * kScale);
        belt.entryX = entry.x;
        belt.exitX = exit.x;
        belt.z = entry.z;
        belt.spaceBetweenCar = t.belt.spaceBetweenCar;
        belt.speed = t.belt.speed;
        // The cast drops the fraction: a run of 10 with a spacing of 3 holds 3 vehicles.
        belt.maxCar = static_cast<int>((exit.x - entry.x) / t.belt.spaceBetweenCar);
        float reach = 0;  // the largest half extent a riding vehicle can have
        for (const CarInfo& c : b.cars) {
            Vehicle v = MakeVehicle(t.bus[BeltSizeIndex(c.carSize)], c.carColor, entry, Heading::ToQuaternion(c.carDirection));
            const glm::vec2 e = v.box.boundsExtents();
            // Takes the larger of the two extents over all vehicles and pads the run by it on
            // every side. The procession box may thus be wider than needed, but it covers each
            // vehicle at any point between entry and exit.
            reach = std::max(reach, std::max(e.x, e.y));
            belt.cars.push_back(v);
        }
        const glm::vec2 lo{std::min(entry.x, exit.x) - reach, entry.z - reach};
        const glm::vec2 hi{std::max(entry.x, exit.x) + reach, entry.z + reach};
        belt.procession.center = (lo + hi) * 0.5f;
        belt.procession.halfExtents = (hi - lo) * 0.5f;
        belt.procession.yMin = 0;
        belt.procession.yMax = 2;
        m.belts.push_back(std::move(belt));
    }
    return m;
}

// Works on a copy of the vehicle's box, so the widening does not build up over repeated calls.
bool LevelModel::SweepHits(const Vehicle& v, const engine::Footprint& target) {
    // The game builds the same boxes through its transforms, a few float
    // roundings away from these; a box that only grazes the path is then hit
    // or missed by rounding. Widening the sweep across its heading makes a
    // graze a hit here, so the model never promises a way out the game may
    // refuse.
    engine::Footprint moving = v.box;
    const glm::vec2 forward = v.forward;
    // The axis less aligned with the heading is the one across it. Driving along z with axisX (1,
    // 0) and axisZ (0, 1), the products are 0 and 1, so x is widened by 0.01 and the length stays
    // as it is.
    if (std::fabs(glm::dot(moving.axisX, forward)) < std::fabs(glm::dot(moving.axisZ, forward)))
        moving.halfExtents.x += kGrazeMargin;
    else
        moving.halfExtents.y += kGrazeMargin;
    engine::RaycastHit hit;
    // Only whether something is hit matters here; the details in `hit` are dropped.
    return engine::SweepFootprint(moving, glm::vec3(forward.x, 0, forward.y), kSweepDistance, target, hit);
}
