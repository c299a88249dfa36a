/*
 * Judges a level in stages, each resting on the one before: the texts are loaded and parsed, a
 * LevelModel is built from the records, the layout is tested, and only a level with no layout
 * fault is solved and rated. The Check that takes just a number does the loading and hands over to
 * the Check on records, which calls LayoutFaults. Values are tested on the raw records, while
 * colours, positions and clearances are tested on the model. Faults are gathered as lines of text,
 * so one run can name several, and an empty list is what counts as a pass.
 */
#include "tools/LevelChecker.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include <fmt/format.h>

#include "engine/Resources.h"
#include "engine/Transform.h"
#include "gameplay/GameCamera.h"
#include "level/LevelFile.h"
#include "level/LotGeometry.h"
#include "tools/LotExit.h"
#include "tools/StrategyPlayer.h"

namespace {

// GCC 12 warns falsely (array-bounds) when a literal is pushed straight into a
// vector of strings at -O3; building the string out of line avoids it.
[[gnu::noinline]] void Add(std::vector<std::string>& faults, std::string_view text) { faults.emplace_back(text); }

// Codes 0 to 7 pass; the parameter is signed, so both ends need a test.
bool KnownHeading(int code) { return code >= 0 && code < 8; }

// Reads the records as they came from the file, so the numbers in the messages are positions in
// the file's arrays, counted from 0.
void CheckValues(const LevelData& d, int paletteSize, std::vector<std::string>& faults) {
    // Shared by lot, garage and belt vehicles. `usesHeading` is false for those in a garage: their
    // own carDirection goes untested, and the garage's direction is tested in its place.
    auto car = [&faults, paletteSize](const CarInfo& c, const std::string& where, bool usesHeading) {
        if (c.carSize < 0 || c.carSize > 2) faults.push_back(fmt::format("{}: carSize {} is not 0, 1 or 2", where, c.carSize));
        // A negative colour never reaches the palette fault below, so one bad colour gives one
        // line. With a palette of 10, -1 is "negative" and 10 is "not in the palette".
        if (c.carColor < 0) faults.push_back(fmt::format("{}: carColor {} is negative", where, c.carColor));
        // A colour past the palette draws as plain white, like another colour.
        if (c.carColor >= paletteSize)
            faults.push_back(fmt::format("{}: carColor {} is not in the palette of {} colours", where, c.carColor,
                                         paletteSize));
        if (usesHeading && !KnownHeading(c.carDirection))
            faults.push_back(fmt::format("{}: carDirection {} is not a heading code", where, c.carDirection));
    };
    for (std::size_t i = 0; i < d.CarInfo.size(); ++i) car(d.CarInfo[i], fmt::format("vehicle {}", i), true);
    for (std::size_t g = 0; g < d.GarageInfo.size(); ++g) {
        if (!KnownHeading(d.GarageInfo[g].direction))
            faults.push_back(fmt::format("garage {}: direction {} is not a heading code", g, d.GarageInfo[g].direction));
        // The loop below runs zero times for an empty garage, so the emptiness has to be reported
        // on its own.
        if (d.GarageInfo[g].cars.empty()) faults.push_back(fmt::format("garage {} holds no vehicle", g));
        for (std::size_t i = 0; i < d.GarageInfo[g].cars.size(); ++i)
            car(d.GarageInfo[g].cars[i], fmt::format("garage {} vehicle {}", g, i), false);
    }
    for (std::size_t b = 0; b < d.ConveyorBeltInfo.size(); ++b) {
        if (d.ConveyorBeltInfo[b].cars.empty()) faults.push_back(fmt::format("belt {} carries no vehicle", b));
        for (std::size_t i = 0; i < d.ConveyorBeltInfo[b].cars.size(); ++i)
            car(d.ConveyorBeltInfo[b].cars[i], fmt::format("belt {} vehicle {}", b, i), true);
    }
    // Stops at the first bad passenger: a wrong colour is likely to repeat along the queue, and
    // one line is enough to point at it.
    for (int c : d.GuestColor)
        if (c < 0 || c >= paletteSize) {
            faults.push_back(fmt::format("GuestColor holds the colour {}, not in the palette of {} colours (0 to {})", c,
                                         paletteSize, paletteSize - 1));
            break;
        }
    if (d.GuestColor.empty()) Add(faults, "GuestColor is empty");
}

// The four corners of the bay must show on a 9:16 screen, or the player
// cannot see the vehicle standing there.
bool SlotInView(const SlotLayout& s) {
    // The bay is turned about the vertical axis only, so its corners stay at the height of its
    // position.
    const glm::quat turn = engine::rot::Euler(0.0f, s.yaw, 0.0f);
    for (float cx : {-0.5f, 0.5f})
        for (float cz : {-0.5f, 0.5f}) {
            // The offsets are in the bay's own frame: cx = -0.5 and cz = 0.5 give half a width to
            // one side and half a length forward, which the turn then carries into the world.
            const glm::vec3 corner = s.position + turn * glm::vec3(cx * SlotLayout::kWidth, 0.0f, cz * SlotLayout::kLength);
            // The second argument is width over height, 0.5625 here. The viewport runs from 0 to 1
            // both ways, and a corner exactly on the edge still counts as in view.
            const glm::vec2 v = GameCamera::ViewportPoint(corner, 9.0f / 16.0f);
            if (v.x < 0.0f || v.x > 1.0f || v.y < 0.0f || v.y > 1.0f) return false;
        }
    return true;
}

// Sums the seats of each colour over lot, garages and belts, and compares them with the passengers
// of that colour. Both directions are faults: 10 passengers for 12 seats leave a vehicle short, 12
// for 10 leave two people over.
void CheckColours(const LevelModel& m, std::vector<std::string>& faults) {
    std::map<int, int> seats, guests;
    for (const auto& v : m.lot) seats[v.color] += v.seats;
    for (const auto& g : m.garages)
        for (const auto& v : g.cars) seats[v.color] += v.seats;
    for (const auto& b : m.belts)
        for (const auto& v : b.cars) seats[v.color] += v.seats;
    for (int c : m.guests) guests[c] += 1;
    // The union of both sides, so that a colour with seats but no passengers, or the reverse, is
    // compared as well.
    std::set<int> colours;
    for (auto& [c, n] : seats) colours.insert(c);
    for (auto& [c, n] : guests) colours.insert(c);
    // Indexing a map adds a zero for a colour it lacks, which gives the right count to compare.
    // The loop walks the separate set, so neither map grows while it is being iterated.
    for (int c : colours)
        if (seats[c] != guests[c])
            faults.push_back(fmt::format("colour {}: {} passengers for {} seats", c, guests[c], seats[c]));
}

// Gives at most one fault per vehicle: one that stands outside is reported as that, and its
// heading is not looked at.
void CheckLeaves(const LevelModel::Vehicle& v, const std::string& where, std::vector<std::string>& faults) {
    // Ground points are held as vec2 with world z in the y member; the belt code below does the
    // same.
    const glm::vec2 p{v.position.x, v.position.z};
    if (!LotExit::Inside(p)) {
        faults.push_back(fmt::format("{} at ({:.2f}, {:.2f}) stands outside the lot", where, p.x, p.y));
        return;
    }
    if (!LotExit::Find(p, v.forward)) faults.push_back(fmt::format("{}: its heading crosses no lot edge", where));
}

// The whole strip a belt's vehicles ride, swept along a heading.
LevelModel::Vehicle StripAsVehicle(const LevelModel::Belt& belt, glm::vec2 forward) {
    // Only the box and the heading are filled in, and the result is used here just for SweepHits.
    // Sweeping the whole strip covers a vehicle tapped at whatever place along the belt it has
    // reached.
    LevelModel::Vehicle strip;
    strip.box = belt.procession;
    strip.forward = forward;
    return strip;
}

}  // namespace

std::string LevelChecker::Report::Line() const {
    if (!ok()) {
        std::string text = fmt::format("Level {}: FAIL", level);
        // With 23 faults the line holds the first 20 and ends in "; and 3 more".
        const std::size_t shown = std::min(faults.size(), kFaultsShown);
        for (std::size_t i = 0; i < shown; ++i) text += "; " + faults[i];
        if (faults.size() > shown) text += fmt::format("; and {} more", faults.size() - shown);
        return text;
    }
    std::string text = fmt::format(
        "Level {}: ok  vehicles {}  colours {}  passengers {}  garages {}  belts {}  slots {}/{}  solution {}  "
        "difficulty {:.2f}  greedy {:.0f}%",
        level, vehicles, colours, passengers, garages, belts, openSlots, slots, solutionLength, difficulty,
        100.0 * greedyShare);
    // The -1 a Report starts with means that the game was not played, so the time is left out
    // unless a caller has filled it in.
    if (replaySeconds >= 0) text += fmt::format("  replayed {:.1f} s", replaySeconds);
    return text;
}

// `m` must be built from the same `file` and `layout`, because the tests move between all three
// and their messages share one numbering. Apart from the inner loops that stop early, each test
// runs whatever the earlier ones found.
std::vector<std::string> LevelChecker::LayoutFaults(const LevelDataWrapper& file, const LevelLayout& layout,
                                                    const LevelModel& m) {
    std::vector<std::string> faults;
    CheckValues(file.LevelData, m.paletteSize, faults);
    if (layout.OpenCount() == 0) Add(faults, "the level object has no open slot");
    // The entry point may fall 0.01 short of the lot's top edge, which leaves room for rounding.
    // The stop point must lie strictly above that edge and below 15.89.
    for (const SlotLayout& s : layout.slots)
        if (s.entryPoint.z < LotExit::kTop - 0.01f || s.stopPoint.z <= LotExit::kTop || s.stopPoint.z >= 15.89f)
            Add(faults, "a slot lies outside the band between the lot's top edge and the queue");
    for (std::size_t i = 0; i < layout.slots.size(); ++i)
        if (!SlotInView(layout.slots[i])) faults.push_back(fmt::format("slot {} is not wholly in view at 9:16", i));
    if (!SlotInView(layout.vip)) Add(faults, "the VIP slot is not wholly in view at 9:16");
    CheckColours(m, faults);

    for (std::size_t i = 0; i < m.lot.size(); ++i) CheckLeaves(m.lot[i], fmt::format("vehicle {}", i), faults);
    for (std::size_t g = 0; g < m.garages.size(); ++g)
        for (std::size_t i = 0; i < m.garages[g].cars.size(); ++i)
            CheckLeaves(m.garages[g].cars[i], fmt::format("garage {} vehicle {}", g, i), faults);
    for (std::size_t b = 0; b < m.belts.size(); ++b) {
        const auto& belt = m.belts[b];
        if (belt.entryX < LotExit::kLeft || belt.exitX > LotExit::kRight || belt.z < LotExit::kBottom ||
            belt.z > LotExit::kTop)
            faults.push_back(fmt::format("belt {} runs outside the lot", b));
        // The heading is tried from both ends of the belt, since the vehicle may be tapped
        // anywhere between them.
        for (std::size_t i = 0; i < belt.cars.size(); ++i) {
            if (!LotExit::Find({belt.entryX, belt.z}, belt.cars[i].forward) ||
                !LotExit::Find({belt.exitX, belt.z}, belt.cars[i].forward))
                faults.push_back(fmt::format("belt {} vehicle {}: its heading crosses no lot edge", b, i));
            // A riding vehicle only slides along x, so its two end places
            // bound every place between.
            const engine::Footprint& box = belt.cars[i].box;
            // The box stands at the entry end, and adding `ride` moves it to the exit end. With
            // entryX -4 and exitX 4 the shift is 8 along x.
            const glm::vec2 ride{belt.exitX - belt.entryX, 0.0f};
            if (!LotGeometry::InsidePaint(box.boundsMin(), box.boundsMax()) ||
                !LotGeometry::InsidePaint(box.boundsMin() + ride, box.boundsMax() + ride))
                faults.push_back(fmt::format("belt {} vehicle {} reaches past the lot's border line", b, i));
        }
    }

    // Nothing overlaps.
    for (std::size_t i = 0; i < m.lot.size(); ++i)
        for (std::size_t j = i + 1; j < m.lot.size(); ++j)
            if (engine::FootprintsOverlap(m.lot[i].box, m.lot[j].box))
                faults.push_back(fmt::format("vehicles {} and {} overlap", i, j));
    for (std::size_t g = 0; g < m.garages.size(); ++g) {
        const auto& garage = m.garages[g];
        // Building and exit area are tested apart, so a vehicle that touches both gives two lines,
        // each naming a different trouble.
        for (std::size_t i = 0; i < m.lot.size(); ++i) {
            if (engine::FootprintsOverlap(garage.building, m.lot[i].box))
                faults.push_back(fmt::format("garage {} and vehicle {} overlap", g, i));
            if (engine::FootprintsOverlap(garage.exitArea, m.lot[i].box))
                faults.push_back(fmt::format("vehicle {} stands in the exit of garage {}", i, g));
        }
        // Starting at g + 1 reports each pair once and never sets a garage against itself. All
        // four pairings of building and exit area count, so two garages may not share exit ground
        // either.
        for (std::size_t h = g + 1; h < m.garages.size(); ++h)
            if (engine::FootprintsOverlap(garage.building, m.garages[h].building) ||
                engine::FootprintsOverlap(garage.exitArea, m.garages[h].building) ||
                engine::FootprintsOverlap(garage.building, m.garages[h].exitArea) ||
                engine::FootprintsOverlap(garage.exitArea, m.garages[h].exitArea))
                faults.push_back(fmt::format("garages {} and {} overlap", g, h));
    }

    // Belt paths stay clear: nothing stands on them, no way out crosses them,
    // and the belt's vehicles meet nothing on their own way out.
    for (std::size_t b = 0; b < m.belts.size(); ++b) {
        const auto& belt = m.belts[b];
        // A vehicle already standing on the belt is reported for that alone; its way out is swept
        // only when the two boxes are apart.
        for (std::size_t i = 0; i < m.lot.size(); ++i) {
            if (engine::FootprintsOverlap(belt.procession, m.lot[i].box))
                faults.push_back(fmt::format("vehicle {} stands on belt {}", i, b));
            else if (LevelModel::SweepHits(m.lot[i], belt.procession))
                faults.push_back(fmt::format("vehicle {}'s way out crosses belt {}", i, b));
        }
        for (std::size_t g = 0; g < m.garages.size(); ++g) {
            if (engine::FootprintsOverlap(belt.procession, m.garages[g].building) ||
                engine::FootprintsOverlap(belt.procession, m.garages[g].exitArea))
                faults.push_back(fmt::format("garage {} stands on belt {}", g, b));
            // The vehicles of one garage can differ in size, so they are swept one by one, but the
            // message names only the garage and the first hit settles it.
            for (const auto& v : m.garages[g].cars)
                if (LevelModel::SweepHits(v, belt.procession)) {
                    faults.push_back(fmt::format("garage {}'s vehicles cross belt {}", g, b));
                    break;
                }
        }
        // Vehicles with the same heading share one sweep of the strip. Ten vehicles in two
        // headings cost two sweeps and give at most two lines.
        std::set<std::pair<float, float>> headings;
        for (const auto& v : belt.cars) headings.insert({v.forward.x, v.forward.y});
        for (const auto& [fx, fz] : headings) {
            const LevelModel::Vehicle strip = StripAsVehicle(belt, {fx, fz});
            // Once this is true the || skips the sweeps that remain, as the message does not say
            // what was met.
            bool blocked = false;
            for (const auto& v : m.lot) blocked = blocked || LevelModel::SweepHits(strip, v.box);
            for (const auto& g : m.garages)
                blocked = blocked || LevelModel::SweepHits(strip, g.building) || LevelModel::SweepHits(strip, g.exitArea);
            // The belt itself is left out, because the strip is its own procession box and would
            // meet itself.
            for (std::size_t o = 0; o < m.belts.size(); ++o)
                if (o != b) blocked = blocked || LevelModel::SweepHits(strip, m.belts[o].procession);
            if (blocked) faults.push_back(fmt::format("belt {}'s vehicles meet something on their way out", b));
        }
    }
    return faults;
}

// The counts are filled in before the faults are looked for, so a failing report still carries
// them.
LevelChecker::Report LevelChecker::Check(int level, const LevelDataWrapper& file, const LevelLayout& layout,
                                         const LevelModel::Templates& templates) {
    Report r;
    r.level = level;
    const LevelModel m = LevelModel::Build(file, layout, templates);
    const LevelData& d = file.LevelData;
    // Colours are counted among the passengers alone. For a level that passes, CheckColours has
    // made sure that the seats match them.
    std::set<int> colours(d.GuestColor.begin(), d.GuestColor.end());
    r.colours = static_cast<int>(colours.size());
    r.passengers = static_cast<int>(d.GuestColor.size());
    r.garages = static_cast<int>(d.GarageInfo.size());
    r.belts = static_cast<int>(d.ConveyorBeltInfo.size());
    r.vehicles = static_cast<int>(d.CarInfo.size());
    for (const auto& g : d.GarageInfo) r.vehicles += static_cast<int>(g.cars.size());
    for (const auto& b : d.ConveyorBeltInfo) r.vehicles += static_cast<int>(b.cars.size());
    r.slots = static_cast<int>(layout.slots.size());
    r.openSlots = static_cast<int>(layout.OpenCount());
    r.faults = LayoutFaults(file, layout, m);
    // Solving and playouts are kept for a sound layout. On this return solutionLength stays -1 and
    // both shares stay 0.
    if (!r.ok()) return r;
    std::optional<LevelSolver::Solution> solution = LevelSolver::Solve(m);
    if (!solution) {
        Add(r.faults, "no tap order wins it without boosters");
        return r;
    }
    r.solutionLength = static_cast<int>(solution->taps.size());
    // The level number is the seed of both playout runs, so the same level gives the same figures
    // each time. With 400 games, one game more or less moves the greedy share by a quarter of a
    // percent.
    r.difficulty = LevelSolver::RandomFailShare(m, kPlayouts, static_cast<std::uint32_t>(level));
    r.greedyShare =
        StrategyPlayer::WinShare(m, StrategyPlayer::Strategy::Greedy, kPlayouts, static_cast<std::uint32_t>(level));
    return r;
}

// A text that cannot be found or parsed comes back as a report with a single fault, so callers can
// print Line() in every case.
LevelChecker::Report LevelChecker::Check(int level, const LevelModel::Templates& templates) {
    Report r;
    r.level = level;
    const std::string filePath = "Jsons/Level" + std::to_string(level);
    std::optional<std::string> text = engine::Resources::LoadText(filePath);
    if (!text) {
        r.faults.push_back(fmt::format("{}: {}", filePath, LevelFile::kFileNotFound));
        return r;
    }
    // Both parsers below write their reason here, and it is read only after one of them has
    // returned nothing.
    std::string why;
    std::optional<LevelDataWrapper> file = LevelFile::Parse(*text, /*requireLevelData=*/true, &why);
    if (!file) {
        // The file itself: with overlays, the name alone does not say which was read.
        const std::optional<std::filesystem::path> read = engine::Resources::Resolve(filePath);
        r.faults.push_back(
            fmt::format("{}: {} ({})", read ? read->string() : filePath, LevelFile::kParseFailed, why));
        return r;
    }
    const std::string layoutPath = LevelLayout::kPath + std::to_string(level);
    std::optional<std::string> layoutText = engine::Resources::LoadText(layoutPath);
    if (!layoutText) {
        r.faults.push_back(fmt::format("{}: the level object is not found", layoutPath));
        return r;
    }
    std::optional<LevelLayout> layout = LevelLayout::Parse(*layoutText, &why);
    if (!layout) {
        r.faults.push_back(fmt::format("{}: the level object does not map ({})", layoutPath, why));
        return r;
    }
    return Check(level, *file, *layout, templates);
}
