/*
 * Plays a LevelModel by its rules without graphics or time. The model stays unchanged; the state
 * is which vehicles have left, what each garage has sent out, what the slots hold and how far the
 * passenger queue has moved. Tap is the step that advances play: it moves a vehicle into a slot,
 * lets garages send out the next one and boards passengers until the head of the queue finds no
 * seat. Tappable and outcome read the state between taps, and Key condenses it into a string for
 * comparison.
 */
#include "tools/LevelPlay.h"

#include <algorithm>

// Keeps only a pointer, so the model must outlive this object. Garages are released at once,
// because their first vehicles already stand outside before the first tap.
LevelPlay::LevelPlay(const LevelModel& model) : model_(&model) {
    lotGone_.assign(model.lot.size(), false);
    garageSpawned_.assign(model.garages.size(), 0);
    garageStanding_.assign(model.garages.size(), false);
    for (const auto& belt : model.belts) beltTaken_.emplace_back(belt.cars.size(), false);
    slots_.resize(static_cast<std::size_t>(model.openSlots));
    ReleaseGarages();
}

// The reference points into the model and stays valid after the vehicle has left. For a lot
// vehicle `group` is not used. Indexes are not checked.
const LevelModel::Vehicle& LevelPlay::VehicleOf(const VehicleRef& ref) const {
    switch (ref.source) {
        case Source::Lot: return model_->lot[static_cast<std::size_t>(ref.index)];
        case Source::Garage:
            return model_->garages[static_cast<std::size_t>(ref.group)].cars[static_cast<std::size_t>(ref.index)];
        case Source::Belt:
        default: return model_->belts[static_cast<std::size_t>(ref.group)].cars[static_cast<std::size_t>(ref.index)];
    }
}

// Gives -1 once the queue is used up.
int LevelPlay::headColor() const {
    return queueIndex_ < model_->guests.size() ? model_->guests[queueIndex_] : -1;
}

// A vehicle standing in the lot with its collider on: what sweeps and exit
// areas meet.
bool LevelPlay::Standing(const VehicleRef& ref) const {
    if (ref.source == Source::Lot) return !lotGone_[static_cast<std::size_t>(ref.index)];
    if (ref.source == Source::Garage) {
        const auto g = static_cast<std::size_t>(ref.group);
        // garageSpawned_ counts the vehicles sent out so far, so the one outside has the index one
        // below it: after two releases, vehicle 1 stands there. Belt vehicles never count as
        // standing and so block nobody.
        return garageStanding_[g] && ref.index == garageSpawned_[g] - 1;
    }
    return false;
}

bool LevelPlay::WayClear(const VehicleRef& ref) const {
    const LevelModel::Vehicle& v = VehicleOf(ref);
    for (std::size_t i = 0; i < model_->lot.size(); ++i) {
        const VehicleRef other{Source::Lot, 0, static_cast<int>(i)};
        // The vehicle itself is skipped, and so are those that have left.
        if (other != ref && !lotGone_[i] && LevelModel::SweepHits(v, model_->lot[i].box)) return false;
    }
    for (std::size_t g = 0; g < model_->garages.size(); ++g) {
        // Buildings never go away, so one in the path blocks for the whole game. A garage vehicle
        // is tested against its own building too.
        if (LevelModel::SweepHits(v, model_->garages[g].building)) return false;
        if (!garageStanding_[g]) continue;
        const VehicleRef other{Source::Garage, static_cast<int>(g), garageSpawned_[g] - 1};
        if (other != ref && LevelModel::SweepHits(v, VehicleOf(other).box)) return false;
    }
    return true;
}

std::vector<LevelPlay::VehicleRef> LevelPlay::Tappable() const {
    std::vector<VehicleRef> out;
    // An empty result means either no free slot or no vehicle able to leave; outcome tells the two
    // apart by looking at the slots first.
    if (std::none_of(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.taken; })) return out;
    for (std::size_t i = 0; i < model_->lot.size(); ++i) {
        const VehicleRef ref{Source::Lot, 0, static_cast<int>(i)};
        if (!lotGone_[i] && WayClear(ref)) out.push_back(ref);
    }
    for (std::size_t g = 0; g < model_->garages.size(); ++g) {
        if (!garageStanding_[g]) continue;
        const VehicleRef ref{Source::Garage, static_cast<int>(g), garageSpawned_[g] - 1};
        if (WayClear(ref)) out.push_back(ref);
    }
    // Every belt vehicle not yet taken is offered, in whatever order the list has them and without
    // a path test.
    for (std::size_t b = 0; b < model_->belts.size(); ++b)
        for (std::size_t e = 0; e < beltTaken_[b].size(); ++e)
            if (!beltTaken_[b][e]) out.push_back({Source::Belt, static_cast<int>(b), static_cast<int>(e)});
    return out;
}

// All refusals come before the first change, so a false result leaves the state as it was. `ref`
// must name an existing vehicle.
bool LevelPlay::Tap(const VehicleRef& ref) {
    auto free = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.taken; });
    if (free == slots_.end()) return false;
    switch (ref.source) {
        case Source::Lot:
            if (lotGone_[static_cast<std::size_t>(ref.index)] || !WayClear(ref)) return false;
            lotGone_[static_cast<std::size_t>(ref.index)] = true;
            break;
        case Source::Garage:
            if (!Standing(ref) || !WayClear(ref)) return false;
            garageStanding_[static_cast<std::size_t>(ref.group)] = false;
            break;
        case Source::Belt: {
            std::vector<bool>& belt = beltTaken_[static_cast<std::size_t>(ref.group)];
            const auto entry = static_cast<std::size_t>(ref.index);
            if (belt[entry]) return false;
            belt[entry] = true;
            break;
        }
    }
    const LevelModel::Vehicle& v = VehicleOf(ref);
    *free = Slot{true, ref, v.color, v.seats, 0};
    // Stored as a position, which still makes sense if Board fills the vehicle below and empties
    // its slot again.
    lastSlot_ = static_cast<int>(free - slots_.begin());
    // The garages look again the moment a vehicle starts to leave.
    ReleaseGarages();
    Board();
    return true;
}

// Only the head of the queue may board, so one passenger without a matching vehicle holds up
// everyone behind. With queue 0, 0, 1 and a single vehicle of colour 0, two board and the 1 stops
// the loop.
void LevelPlay::Board() {
    while (queueIndex_ < model_->guests.size()) {
        const int color = model_->guests[queueIndex_];
        // With two vehicles of the same colour, the one in the earlier slot fills first.
        auto slot = std::find_if(slots_.begin(), slots_.end(),
                                 [color](const Slot& s) { return s.taken && s.color == color && s.filled < s.seats; });
        if (slot == slots_.end()) return;
        ++slot->filled;
        ++queueIndex_;
        // A full vehicle leaves at once, so its slot is free again before the next tap.
        if (slot->filled == slot->seats) *slot = Slot{};
    }
}

// Looks at standing garage vehicles as well as the lot, so one garage's vehicle can hold back
// another garage.
bool LevelPlay::ExitAreaClear(int garage) const {
    const engine::Footprint& area = model_->garages[static_cast<std::size_t>(garage)].exitArea;
    for (std::size_t i = 0; i < model_->lot.size(); ++i)
        if (!lotGone_[i] && engine::FootprintsOverlap(area, model_->lot[i].box)) return false;
    for (std::size_t g = 0; g < model_->garages.size(); ++g) {
        if (!garageStanding_[g]) continue;
        const VehicleRef other{Source::Garage, static_cast<int>(g), garageSpawned_[g] - 1};
        if (engine::FootprintsOverlap(area, VehicleOf(other).box)) return false;
    }
    return true;
}

void LevelPlay::ReleaseGarages() {
    // Garages are served in index order, and a vehicle released here already counts for those
    // after it. Each sends out at most one per call and none while its last still stands.
    for (std::size_t g = 0; g < model_->garages.size(); ++g) {
        if (garageStanding_[g] || garageSpawned_[g] >= static_cast<int>(model_->garages[g].cars.size())) continue;
        if (!ExitAreaClear(static_cast<int>(g))) continue;
        ++garageSpawned_[g];
        garageStanding_[g] = true;
    }
}

// Vehicles waiting in a slot count as not gone, so the slots must be empty too.
bool LevelPlay::AllGone() const {
    if (std::any_of(lotGone_.begin(), lotGone_.end(), [](bool gone) { return !gone; })) return false;
    for (std::size_t g = 0; g < model_->garages.size(); ++g)
        if (garageStanding_[g] || garageSpawned_[g] < static_cast<int>(model_->garages[g].cars.size())) return false;
    for (const auto& belt : beltTaken_)
        if (std::any_of(belt.begin(), belt.end(), [](bool taken) { return !taken; })) return false;
    return std::none_of(slots_.begin(), slots_.end(), [](const Slot& s) { return s.taken; });
}

LevelPlay::Outcome LevelPlay::outcome() const {
    // Needs both halves: the queue may run out while vehicles still stand in the lot or wait in
    // slots.
    if (queueIndex_ >= model_->guests.size() && AllGone()) return Outcome::Won;
    // Board has already gone as far as it can, so with every slot taken nothing more can change.
    // This must precede the Stuck test, because Tappable is empty here as well. A level with no
    // open slots also ends up here.
    if (std::all_of(slots_.begin(), slots_.end(), [](const Slot& s) { return s.taken; })) return Outcome::OutOfSpace;
    if (Tappable().empty()) return Outcome::Stuck;
    return Outcome::Playing;
}

// Comparable only between plays of the same model, since the layout of the key follows the model's
// list sizes. Slots are written in order, so the same vehicles in other slots give another key.
std::string LevelPlay::Key() const {
    std::string key;
    key.reserve(lotGone_.size() + slots_.size() * 4 + 16);
    for (bool gone : lotGone_) key.push_back(gone ? '1' : '0');
    for (int spawned : garageSpawned_) key.push_back(static_cast<char>('a' + spawned));
    for (bool standing : garageStanding_) key.push_back(standing ? 's' : '-');
    for (const auto& belt : beltTaken_)
        for (bool taken : belt) key.push_back(taken ? '1' : '0');
    key.push_back('|');
    for (const Slot& s : slots_) {
        // Colour 2 with 3 of 10 seats filled gives C3: where the colon is simply the character ten
        // places after 0. The vehicle's identity is left out, as colour and seats decide how it
        // boards.
        key.push_back(s.taken ? static_cast<char>('A' + s.color) : '.');
        key.push_back(static_cast<char>('0' + s.filled));
        key.push_back(static_cast<char>('0' + s.seats));
    }
    // Placed last because its length varies, while everything before it has a fixed length for a
    // given model.
    key.append(std::to_string(queueIndex_));
    return key;
}
