/*
 * Builds level content by trial: a brief from the progression table drives random candidates, and
 * the closest to its target is kept. Generate places garages, belts and then lot vehicles, taps
 * the result empty on a LevelPlay with plenty of slots, and derives the passenger queue from that
 * tap order. Make rebuilds each candidate as a LevelModel with its real slots, drops it on a
 * layout fault or a missing solution, and scores the rest with playouts. One random engine runs
 * through everything, so adding, removing or reordering a draw changes all later content for the
 * same seed.
 */
#include "tools/LevelDesigner.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "level/Heading.h"
#include "level/LevelSpace.h"
#include "level/LotGeometry.h"
#include "tools/LevelChecker.h"
#include "tools/LevelPlay.h"
#include "tools/LevelSolver.h"
#include "tools/LotExit.h"
#include "tools/StrategyPlayer.h"

namespace {

constexpr float kGrid = 0.4f;  // world units: level units in steps of 0.5
// The whole gap demanded between a new lot vehicle and its neighbours, since only the new
// vehicle's box is inflated and not the other one.
constexpr float kMargin = 0.25f;

// Divides by the map scale because the file holds level units; LevelModel::Build goes the other
// way through LevelSpace::ToWorld. World z is stored as the file's y.
CarInfo Car(int color, int size, glm::vec3 world, int heading) {
    CarInfo c;
    c.carColor = color;
    c.carSize = size;
    c.carPosition.x = world.x / LevelSpace::kScaleMap;
    c.carPosition.y = world.z / LevelSpace::kScaleMap + 0.0f;  // + 0 turns -0 into 0
    c.carDirection = heading;
    return c;
}

// Works on its own copy, so the box inside the model keeps its true size. Half extents grow by
// kMargin, which makes the box 0.5 longer and wider in all.
engine::Footprint Inflated(engine::Footprint f) {
    f.halfExtents += glm::vec2(kMargin);
    return f;
}

// Tests the axis-aligned bounds, so the corners of a diagonal vehicle count too. The y of these 2D
// bounds is world z.
bool WithinLot(const engine::Footprint& f) {
    const glm::vec2 lo = f.boundsMin(), hi = f.boundsMax();
    return lo.x > LotExit::kLeft + 0.2f && hi.x < LotExit::kRight - 0.2f && lo.y > LotExit::kBottom + 0.2f &&
           hi.y < LotExit::kTop - 0.2f;
}

// File and layout travel together because LevelModel::Build needs both.
struct Candidate {
    LevelDataWrapper file;
    LevelLayout layout;
};

// Colours for `count` vehicles, each of the `colours` used at least once.
std::vector<int> ColourList(int count, int colours, std::mt19937& random) {
    std::vector<int> list;
    // The first `colours` entries are 0, 1, 2 and so on, and only the rest are random, which is
    // what guarantees each colour a vehicle. With count 4 and colours 2 the list starts as 0, 1,
    // r, r before the shuffle. This relies on count being at least `colours`.
    for (int i = 0; i < count; ++i) list.push_back(i < colours ? i : std::uniform_int_distribution<int>(0, colours - 1)(random));
    std::shuffle(list.begin(), list.end(), random);
    return list;
}

// Returns nothing when the lot vehicles do not fit or when they block each other in a cycle; the
// caller then simply draws again from the same engine. A returned candidate is not yet known to be
// winnable with its real slots.
std::optional<Candidate> Generate(const LevelDesigner::Brief& brief, const LevelModel::Templates& t, std::mt19937& random) {
    Candidate c;
    c.layout = LevelDesigner::SlotRow(brief.openSlots, brief.lockedSlots);
    // An alias into the candidate's file: garages and belts written through it are already part of
    // the copies that the placement loop takes.
    LevelData& d = c.file.LevelData;
    d.LevelScaleFactor = 1;
    d.ParkingSpaceInit = brief.openSlots;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Rounds to the nearest multiple of kGrid: 0.9 / 0.4 is 2.25, which rounds to 2 and gives 0.8.
    auto snap = [](float v) { return std::round(v / kGrid) * kGrid; };

    // Counts vehicles from every source, so the colour list is used up exactly: garages take from
    // it first, then belts, then the lot. Level 30 gives 14 + 2 * 3 + 1 * 5 = 25.
    const int total = brief.lotVehicles + brief.garages * brief.garageCars + brief.belts * brief.beltCars;
    std::vector<int> colours = ColourList(total, brief.colours, random);
    std::size_t nextColour = 0;
    auto size = [&]() { return std::uniform_int_distribution<int>(0, brief.largestSize)(random); };

    for (int g = 0; g < brief.garages; ++g) {
        GarageInfo garage;
        const bool left = (g % 2 == 0) == (unit(random) < 0.5f);
        // With a belt, z falls between -6 and 4; without one the range moves down by 3, to between
        // -9 and 1.
        const float z = snap(-6.0f + 10.0f * unit(random) - (brief.belts ? 0.0f : 3.0f));
        const glm::vec3 world{left ? -7.6f : 7.6f, 0, z};
        garage.garagePosition.x = world.x / LevelSpace::kScaleMap;
        garage.garagePosition.y = world.z / LevelSpace::kScaleMap;
        garage.direction = left ? 6 : 2;
        for (int i = 0; i < brief.garageCars; ++i) {
            // The model ignores the position and heading given here and places garage vehicles
            // from the garage itself, so these only keep the file consistent.
            CarInfo car = Car(colours[nextColour++], size(), world, garage.direction);
            garage.cars.push_back(car);
        }
        d.GarageInfo.push_back(garage);
    }
    for (int b = 0; b < brief.belts; ++b) {
        ConveyorBeltInfo belt;
        // The position stays empty for now, because where the belt runs depends on the vehicles it
        // carries. It is filled in once the belt's place is known.
        for (int i = 0; i < brief.beltCars; ++i) belt.cars.push_back(Car(colours[nextColour++], size(), {}, 4));
        const glm::vec3 world{0, 0, LevelDesigner::LowestBeltZ(belt.cars, t)};
        belt.conveyorBeltPosition.x = world.x / LevelSpace::kScaleMap;
        belt.conveyorBeltPosition.y = world.z / LevelSpace::kScaleMap;
        for (CarInfo& car : belt.cars) car.carPosition = static_cast<const CarPosition&>(belt.conveyorBeltPosition);
        d.ConveyorBeltInfo.push_back(belt);
    }

    // Belts run along the bottom of the lot, so with one present the lot vehicles start higher up.
    const float zLow = brief.belts ? -9.6f : -12.6f;
    int placed = 0;
    // Rejection sampling: a place that fails any test below is dropped and a new one drawn. The
    // attempt limit ends the loop when the lot is too crowded to take the remaining vehicles.
    for (int attempt = 0; placed < brief.lotVehicles && attempt < 4000; ++attempt) {
        // Without diagonals, 0 to 3 is doubled, leaving the even headings 0, 2, 4 and 6.
        const int heading = brief.diagonals ? std::uniform_int_distribution<int>(0, 7)(random)
                                            : 2 * std::uniform_int_distribution<int>(0, 3)(random);
        const int carSize = size();
        const glm::vec3 world{snap(-8.0f + 16.0f * unit(random)), 0, snap(zLow + (6.4f - zLow) * unit(random))};
        // Adding the vehicle to a copy leaves the candidate untouched if the place is rejected.
        // Colour 0 is a placeholder, replaced after placement. Building the full model makes these
        // tests use the same boxes as the later check and solve.
        LevelDataWrapper trial = c.file;
        trial.LevelData.CarInfo.push_back(Car(0, carSize, world, heading));
        const LevelModel m = LevelModel::Build(trial, c.layout, t);
        const LevelModel::Vehicle& v = m.lot.back();
        if (!WithinLot(v.box)) continue;
        bool clash = false;
        // Stops one short of the end, because the last lot vehicle is the new one and would clash
        // with itself.
        for (std::size_t i = 0; i + 1 < m.lot.size() && !clash; ++i)
            clash = engine::FootprintsOverlap(Inflated(v.box), m.lot[i].box);
        // The exit area must stay free as well as the building: a lot vehicle standing there would
        // hold back the garage's next vehicle in LevelPlay.
        for (const auto& g : m.garages) {
            clash = clash || engine::FootprintsOverlap(Inflated(v.box), g.building) ||
                    engine::FootprintsOverlap(Inflated(v.box), g.exitArea);
        }
        // LevelPlay::WayClear does not look at belts, so a path across one has to be ruled out
        // here. The overlap test is needed besides the sweep, since the sweep does not count boxes
        // it already touches.
        for (const auto& b : m.belts)
            clash = clash || engine::FootprintsOverlap(Inflated(v.box), b.procession) ||
                    LevelModel::SweepHits(v, b.procession);
        if (clash) continue;
        c.file.LevelData.CarInfo.push_back(trial.LevelData.CarInfo.back());
        ++placed;
    }
    if (placed < brief.lotVehicles) return std::nullopt;
    // Colours are dealt only after placement, so rejected attempts use none up.
    for (CarInfo& car : d.CarInfo) car.carColor = colours[nextColour++];

    // A tap order the blocking allows, with room for everyone: the passengers
    // come in that order, then shuffle locally.
    LevelDataWrapper open = c.file;
    // The file has no passengers yet, so nobody boards and each tapped vehicle keeps its slot. One
    // slot per vehicle plus one means Tappable never comes back empty for lack of room, only
    // because vehicles are blocked or gone.
    LevelLayout roomy = LevelDesigner::SlotRow(total + 1, 0);
    // Must outlive `play`, which holds a pointer to it.
    const LevelModel m = LevelModel::Build(open, roomy, t);
    LevelPlay play(m);
    // Each tapped vehicle's passengers, in tap order: the seats it brings.
    std::vector<std::vector<int>> boarding;
    std::vector<int> freesOthers;  // taps after which more vehicles could leave than before
    for (int taps = 0; taps < total; ++taps) {
        std::vector<LevelPlay::VehicleRef> choices = play.Tappable();
        if (choices.empty()) return std::nullopt;  // a blocking cycle
        const auto ref = choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
        const LevelModel::Vehicle& v = play.VehicleOf(ref);
        // Adds one entry per seat, all in the vehicle's colour: 6 seats of colour 2 become six 2s.
        // Every vehicle can therefore fill exactly.
        boarding.emplace_back(static_cast<std::size_t>(v.seats), v.color);
        const std::size_t before = choices.size();
        play.Tap(ref);
        // The tapped vehicle was itself one of the choices, so normally one fewer remains. With 5
        // before, 4 is the plain case, and 5 or more means at least one vehicle became tappable
        // through this tap. A garage sending out its next vehicle can count as well.
        if (play.Tappable().size() >= before) freesOthers.push_back(taps);
    }
    // Postpone blockers: a vehicle that opened the way for another keeps its
    // passengers back behind the next few vehicles'.
    std::shuffle(freesOthers.begin(), freesOthers.end(), random);
    // Keeps a random pick of at most `postponed` taps, thanks to the shuffle before it.
    freesOthers.resize(std::min(freesOthers.size(), static_cast<std::size_t>(brief.postponed)));
    // Latest tap first: a rotation only moves entries from its own index onwards, so the smaller
    // indexes still to come stay valid. In the other order, moving tap 4 back by 3 would shift tap
    // 6 to place 5 before its turn.
    std::sort(freesOthers.rbegin(), freesOthers.rend());
    for (int tap : freesOthers) {
        const auto from = static_cast<std::size_t>(tap);
        const std::size_t to = std::min(boarding.size() - 1, from + static_cast<std::size_t>(brief.postponeBy));
        // Moves one vehicle's passengers back and closes the gap: with from 4 and postponeBy 3,
        // the order 4 5 6 7 becomes 5 6 7 4. Near the end `to` stops at the last entry, and a
        // rotation of a single entry changes nothing.
        std::rotate(boarding.begin() + static_cast<std::ptrdiff_t>(from),
                    boarding.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                    boarding.begin() + static_cast<std::ptrdiff_t>(to) + 1);
    }
    std::vector<int> guests;
    for (const std::vector<int>& seats : boarding) guests.insert(guests.end(), seats.begin(), seats.end());
    // Each place swaps with one at most shuffleWindow further on, so no passenger ends up more
    // than that many places earlier. One that was pushed back can be picked again and drift
    // further. This may spoil the order the taps allowed, which is why Make solves every candidate
    // afresh.
    for (std::size_t i = 0; i + 1 < guests.size() && brief.shuffleWindow > 0; ++i) {
        const std::size_t j = std::min(guests.size() - 1,
                                       i + std::uniform_int_distribution<std::size_t>(0, static_cast<std::size_t>(brief.shuffleWindow))(random));
        std::swap(guests[i], guests[j]);
    }
    d.GuestColor = guests;
    return c;
}

}  // namespace

// Rows list the Brief fields in declaration order, so inserting or moving a field there shifts
// every row. Rows that stop early keep the defaults, among them targetGreedy -1, which makes Make
// aim at the difficulty column. Levels outside the table are clamped: 0 gets the first row and 31
// the last.
LevelDesigner::Brief LevelDesigner::BriefFor(int level) {
    //  vehicles colours size diag open locked garages cars belts cars window target [postponed by greedy]
    static const Brief table[30] = {
        {4, 2, 0, false, 5, 0, 0, 0, 0, 0, 0, 0.00},  // 1: tap and colours
        {6, 2, 0, false, 5, 0, 0, 0, 0, 0, 1, 0.02},  // 2
        {8, 3, 1, false, 5, 0, 0, 0, 0, 0, 2, 0.05},  // 3
        {10, 3, 1, false, 5, 0, 0, 0, 0, 0, 2, 0.10},  // 4: blocking grows
        {11, 3, 1, false, 5, 2, 0, 0, 0, 0, 3, 0.15},  // 5: locked slots appear
        {12, 4, 1, true, 5, 2, 0, 0, 0, 0, 3, 0.20},  // 6: diagonal headings
        {13, 4, 2, true, 5, 2, 0, 0, 0, 0, 3, 0.26},  // 7
        {8, 3, 1, false, 5, 2, 1, 3, 0, 0, 2, 0.12},  // 8: the garage, on its own
        {11, 4, 1, true, 5, 2, 1, 3, 0, 0, 3, 0.24},  // 9
        {12, 4, 2, true, 5, 2, 1, 4, 0, 0, 3, 0.30},  // 10
        {11, 4, 2, true, 5, 2, 2, 3, 0, 0, 3, 0.36},  // 11
        {6, 3, 1, false, 5, 2, 0, 0, 1, 4, 2, 0.14},  // 12: the belt, on its own
        {9, 4, 1, true, 5, 2, 0, 0, 1, 5, 3, 0.30, 2, 3, 0.65},  // 13
        {12, 4, 2, true, 5, 2, 0, 0, 1, 5, 3, 0.38, 2, 3, 0.65},  // 14
        {11, 4, 2, true, 5, 2, 1, 3, 1, 4, 4, 0.44, 4, 4, 0.15},  // 15: garage and belt together
        {14, 5, 2, true, 5, 2, 1, 3, 0, 0, 4, 0.48, 2, 3, 0.65},  // 16
        {12, 5, 2, true, 5, 2, 0, 0, 1, 5, 4, 0.52, 2, 3, 0.65},  // 17
        {12, 5, 2, true, 5, 2, 2, 3, 0, 0, 4, 0.56, 2, 3, 0.65},  // 18
        {12, 5, 2, true, 5, 2, 1, 3, 1, 4, 4, 0.60, 2, 3, 0.65},  // 19
        {13, 5, 2, true, 5, 2, 1, 3, 1, 4, 4, 0.64, 4, 4, 0.15},  // 20: the band replayed above 30
        {13, 5, 2, true, 5, 2, 2, 3, 0, 0, 5, 0.66, 2, 3, 0.65},  // 21
        {13, 5, 2, true, 5, 2, 0, 0, 1, 6, 5, 0.68, 2, 3, 0.65},  // 22
        {12, 4, 2, true, 4, 3, 1, 3, 1, 4, 3, 0.70, 2, 3, 0.65},  // 23: four open slots
        {14, 5, 2, true, 5, 2, 2, 3, 0, 0, 5, 0.72, 2, 3, 0.65},  // 24
        {13, 5, 2, true, 5, 2, 1, 4, 1, 4, 5, 0.74, 4, 4, 0.15},  // 25
        {12, 4, 2, true, 4, 3, 2, 3, 0, 0, 4, 0.76, 2, 3, 0.65},  // 26
        {14, 5, 2, true, 5, 2, 0, 0, 1, 6, 6, 0.78, 2, 3, 0.65},  // 27
        {12, 4, 2, true, 4, 3, 2, 3, 1, 4, 4, 0.80, 2, 3, 0.65},  // 28
        {14, 5, 2, true, 5, 2, 2, 3, 1, 5, 6, 0.82, 2, 3, 0.65},  // 29
        {14, 5, 2, true, 5, 2, 2, 3, 1, 5, 6, 0.84, 4, 4, 0.15},  // 30: the finale
    };
    return table[std::clamp(level, 1, 30) - 1];
}

// Builds a throwaway model holding just this belt to learn how far its vehicles reach below the
// line. That reach is relative, so the belt's own place in the probe does not matter. An empty
// list gives a reach of 0.
float LevelDesigner::LowestBeltZ(const std::vector<CarInfo>& cars, const LevelModel::Templates& templates) {
    LevelDataWrapper probe;
    probe.LevelData.ConveyorBeltInfo.push_back({{}, cars});
    const LevelModel m = LevelModel::Build(probe, {}, templates);
    float reachBelow = 0;  // how far the list's vehicles reach below the belt's line
    for (const LevelModel::Vehicle& v : m.belts.front().cars)
        reachBelow = std::max(reachBelow, m.belts.front().z - v.box.boundsMin().y);
    const float lowest = LotGeometry::kBottom + LotGeometry::kPaintInner + kBeltClearance + reachBelow;
    // Rounds up so that the grid never eats into the clearance: -9.95 / 0.2 is -49.75, which
    // becomes -49 and gives -9.8.
    return std::ceil(lowest / kBeltStep) * kBeltStep;
}

LevelLayout LevelDesigner::SlotRow(int openSlots, int lockedSlots) {
    LevelLayout layout;
    const int count = openSlots + lockedSlots;
    // Up to 7 slots stand 2.5 apart; a longer row is squeezed to a total width of 16.
    const float spacing = count > 7 ? 16.0f / static_cast<float>(count - 1) : 2.5f;
    float first = -spacing * static_cast<float>(count - 1) * 0.5f;
    // The VIP slot stands one place left of the row; when that place falls
    // outside the view, the whole row moves half a place right.
    if (first - spacing < -kVipMaxOffset) first += 0.5f * spacing;
    auto at = [](float x, bool open) {
        return SlotLayout{{x, 0, 10.5f}, 0, open, {x, 0, 7.1f}, {x, 0, 10.5f}, {x, 0, 14.2f}};
    };
    for (int i = 0; i < count; ++i) layout.slots.push_back(at(first + spacing * static_cast<float>(i), i < openSlots));
    // Kept outside `slots`, so LevelModel::Build does not count it among the open ones.
    layout.vip = at(first - spacing, true);
    return layout;
}

// Returns nothing when no candidate survives the checks, which includes a `candidates` of 0.
std::optional<LevelDesigner::Design> LevelDesigner::Make(int level, const LevelModel::Templates& templates,
                                                         int candidates, std::uint32_t seed, double floor) {
    const Brief brief = BriefFor(level);
    // Mixing in the level gives each level its own stream from one seed; the unsigned arithmetic
    // may wrap without harm. All candidates draw from this one engine, so a larger `candidates`
    // repeats the earlier ones and adds more after them.
    std::mt19937 random(seed * 7919u + static_cast<std::uint32_t>(level));
    std::optional<Design> best, bestAboveFloor;
    // Distance from the brief's aim: the greedy player's share when it names
    // one, else the random-tap difficulty.
    auto miss = [&brief](const Design& d) {
        return brief.targetGreedy >= 0 ? std::fabs(d.greedyShare - brief.targetGreedy)
                                       : std::fabs(d.difficulty - brief.targetDifficulty);
    };
    auto nearer = [&miss](const std::optional<Design>& current, const Design& candidate) {
        // Strictly smaller, so on a tie the earlier candidate stays.
        return !current || miss(candidate) < miss(*current);
    };
    for (int i = 0; i < candidates; ++i) {
        std::optional<Candidate> c = Generate(brief, templates, random);
        if (!c) continue;
        const LevelModel m = LevelModel::Build(c->file, c->layout, templates);
        if (!LevelChecker::LayoutFaults(c->file, c->layout, m).empty()) continue;
        std::optional<LevelSolver::Solution> solution = LevelSolver::Solve(m, 200'000);
        if (!solution) continue;
        // Seeded by level and not by `seed`, so all candidates for a level are measured with the
        // same playout seed, whichever design seed produced them.
        const auto playoutSeed = static_cast<std::uint32_t>(level);
        const double difficulty = LevelSolver::RandomFailShare(m, LevelChecker::kPlayouts, playoutSeed);
        const double greedy =
            StrategyPlayer::WinShare(m, StrategyPlayer::Strategy::Greedy, LevelChecker::kPlayouts, playoutSeed);
        const Design design{c->file, c->layout, difficulty, static_cast<int>(solution->taps.size()), greedy};
        if (nearer(best, design)) best = design;
        if (difficulty >= floor && nearer(bestAboveFloor, design)) bestAboveFloor = design;
    }
    // The floor outranks closeness. With a difficulty target of 0.30 and a floor of 0.28, a
    // candidate at 0.35 is returned over one at 0.27, though the latter is nearer. Only when none
    // reaches the floor does the nearest of all win.
    return bestAboveFloor ? bestAboveFloor : best;
}
