/*
 * Turns the state of the running play into one JSON record without changing that state. Fill
 * writes level and coins first, as they need no controller, then reads the controller's play data
 * and walks the scene for active vehicles. The queue, the passengers left and the slots come from
 * the same play data. Two helpers reduce the flags of a vehicle or a slot to one word.
 */
#include "gameplay/GameSnapshot.h"

#include "data/SystemData.h"
#include "engine/Scene.h"
#include "gameplay/BusMovement.h"
#include "gameplay/BusParking.h"
#include "gameplay/GameController.h"
#include "engine/BoxCollider.h"
#include "gameplay/Passenger.h"

namespace {

const char* VehicleState(const BusMovement& v) {
    // Tested first, so a parked vehicle reads in_slot even if isMove is still set.
    if (v.isEnteredParkingLot) return "in_slot";
    // A moving vehicle is driving only when it has a collider and that collider is off; with it
    // on, or with none, the word is bumping.
    if (v.isMove) return v.boxCollider && !v.boxCollider->enabled() ? "driving" : "bumping";
    return "in_lot";
}

const char* SlotState(const BusParking& s) {
    if (!s.IsUnlock()) return "locked";
    // The taken flag and the vehicle pointer are read as a pair: a vehicle without the flag is
    // pulling out, the flag without a vehicle is a reservation.
    if (!s.ParkingSpaceIsTaken()) return s.GetBusMovement() ? "pulling_out" : "free";
    return s.GetBusMovement() ? "occupied" : "reserved";
}

}  // namespace

void GameSnapshot::Fill(engine::Trace::Json& fields) {
    GameController* gc = GameController::Instance;
    fields["level"] = SystemData::Level();
    fields["coins"] = SystemData::Coin();
    if (!gc) return;
    const GamePlayData& d = gc->GetGamePlayData();
    fields["play"] = {{"level", d.level},
                      {"isPlay", d.isPlay},
                      {"isEndGame", d.isEndGame},
                      {"pass", d.pass},
                      {"carLeft", d.carLeft},
                      {"countPassengerMoveToBus", d.countPassengerMoveToBus},
                      {"countParkingBusy", d.countParkingBusy},
                      {"countBusInParking", d.countBusInParking},
                      {"isFillPassenger", d.isFillPassenger},
                      {"totalUsedBoosterSort", d.totalUsedBoosterSort},
                      {"totalUsedBoosterShuffle", d.totalUsedBoosterShuffle},
                      {"totalUsedBoosterVipSlot", d.totalUsedBoosterVipSlot},
                      {"totalUsedRewardSlot", d.totalUsedRewardSlot},
                      {"countRevive", d.countRevive}};
    engine::Trace::Json vehicles = engine::Trace::Json::array();
    engine::Scene::Current()->ForEachObject([&vehicles](engine::GameObject& o) {
        if (!o.activeInHierarchy()) return;
        const BusMovement* v = o.GetComponent<BusMovement>();
        if (!v) return;
        glm::vec3 p = v->transform().position();
        glm::vec3 f = v->transform().forward();
        vehicles.push_back({{"name", o.name()},
                            {"pool", o.name()},
                            {"color", v->id},
                            {"position", {p.x, p.y, p.z}},
                            {"heading", glm::degrees(std::atan2(f.x, f.z))},
                            {"seats", v->maxSeat},
                            {"passengers", v->countPassenger},
                            {"seated", v->countPassengerInBus},
                            {"state", VehicleState(*v)}});
    });
    fields["vehicles"] = vehicles;
    engine::Trace::Json queue = engine::Trace::Json::array();
    for (const Passenger* p : d.queuePassenger) queue.push_back(p->id);
    fields["queue"] = queue;
    fields["passengersLeft"] = d.containerPassengerId ? d.containerPassengerId->size() : 0;
    engine::Trace::Json slots = engine::Trace::Json::array();
    // Unlocked slots come before locked ones, so an entry's index depends on how many are
    // unlocked.
    if (d.busParkingsUnlock)
        for (const BusParking* s : *d.busParkingsUnlock) slots.push_back(SlotState(*s));
    if (d.busParkingsLock)
        for (const BusParking* s : *d.busParkingsLock) slots.push_back(SlotState(*s));
    fields["slots"] = slots;
}
