#pragma once
// The rules of play over a LevelModel, one settled step at a time: the player
// taps a vehicle whose way out is clear; it takes the first free open slot;
// the head of the queue boards the first parked vehicle of its colour with a
// free seat, again and again; a full vehicle leaves and frees its slot. A
// garage lets its next vehicle out once its exit area holds no vehicle. The
// play runs out of space when every open slot holds a vehicle and the head
// matches none of them.
//
// Belt vehicles are always offered: a belt loops for as long as the level
// lasts, so the player can wait for any entry to come round (the checker
// keeps belt paths clear of everything that could block them).

#include <cstdint>
#include <string>
#include <vector>

#include "tools/LevelModel.h"

class LevelPlay {
public:
    enum class Source : std::uint8_t { Lot, Garage, Belt };
    struct VehicleRef {
        Source source = Source::Lot;
        int group = 0;  // garage or belt index
        int index = 0;  // lot index, or entry index in its garage or belt
        friend bool operator==(const VehicleRef&, const VehicleRef&) = default;
    };
    enum class Outcome { Playing, Won, OutOfSpace, Stuck };

    explicit LevelPlay(const LevelModel& model);

    // Vehicles a tap would send to a slot now (a way out and a free slot).
    std::vector<VehicleRef> Tappable() const;
    // False (and nothing changes) when the tap would not send it to a slot.
    bool Tap(const VehicleRef& vehicle);
    Outcome outcome() const;

    const LevelModel::Vehicle& VehicleOf(const VehicleRef& ref) const;
    int headColor() const;  // -1 when the queue is empty
    std::size_t boarded() const { return queueIndex_; }
    // Slot (in open-slot order) the last tap filled.
    int lastSlot() const { return lastSlot_; }
    // A key that equal states share, for memoising a search.
    std::string Key() const;

private:
    struct Slot {
        bool taken = false;
        VehicleRef vehicle;
        int color = 0, seats = 0, filled = 0;
    };

    bool Standing(const VehicleRef& ref) const;
    bool WayClear(const VehicleRef& ref) const;
    void Board();
    void ReleaseGarages();
    bool ExitAreaClear(int garage) const;
    bool AllGone() const;

    const LevelModel* model_;
    std::vector<bool> lotGone_;
    std::vector<int> garageSpawned_;      // vehicles let out so far
    std::vector<bool> garageStanding_;    // the last one let out still waits in front
    std::vector<std::vector<bool>> beltTaken_;
    std::vector<Slot> slots_;
    std::size_t queueIndex_ = 0;
    int lastSlot_ = -1;
};
