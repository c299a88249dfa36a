// The boosters: sort the queue, shuffle the vehicles' colours, the VIP slot.

#include "gameplay/GameController.h"

#include <chrono>
#include <random>

#include "data/VibrateUtil.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Tweens.h"
#include "gameplay/BusMovement.h"
#include "gameplay/BusParking.h"
#include "gameplay/Clicker.h"
#include "gameplay/GameConstants.h"
#include "engine/Random.h"
#include "gameplay/Passenger.h"
#include "game/HelperScript.h"
#include "gameplay/PlayScreens.h"

using GameDevelopmentKit::Scripts::HelperScript;

namespace {
// Scans from the front and hands back a pointer into the table, or null when the colour has no
// entry yet. The pointer holds only until the next push_back, which may move the entries.
SortData* FindSort(std::vector<std::pair<int, SortData>>& table, int id) {
    for (auto& [key, data] : table)
        if (key == id) return &data;
    return nullptr;
}
}  // namespace

// The index must lie within both the queue and the colour list. Passenger i stands for colour
// entry i, so the id is copied from the list first and the colour worn is then derived from that
// id.
void GameController::RecolorQueued(std::size_t i) {
    GamePlayData& d = *gamePlayData_;
    Passenger* p = d.queuePassenger[i];
    p->id = d.Colors()[i];
    p->ChangeColor(GetIdColorPassengerByID(p->id));
}

// Sort -----------------------------------------------------------------------

void GameController::SortPassenger() { playRoutines_.push_back(StartCoroutine(IESortPassenger())); }

// Runs in three stages: it tallies the free seats per colour, flickers for 8 x 0.15 = 1.2 seconds,
// then moves up to that many matching entries of the colour list to its head. When no parked
// vehicle has a free seat, the queue is only regrouped by Sort.
engine::Routine GameController::IESortPassenger() {
    GamePlayData& d = *gamePlayData_;
    // A count instead of a flag, so that if two sorts overlap, boarding stays closed until the
    // last of them has finished.
    ++sortsRunning_;
    Clicker::Activate = false;
    if (fxSort) fxSort->Play();
    VibrateUtil::VibrateMediumImpact();

    dicSortData.clear();
    for (BusParking* slot : d.Unlocked()) {
        BusMovement* v = slot->GetBusMovement();
        // A slot is marked taken as soon as it is handed out, so it may have no vehicle to read
        // yet. Full vehicles add nothing to the tally.
        if (!slot->ParkingSpaceIsTaken() || !v || v->countPassenger >= v->maxSeat) continue;
        int free = v->maxSeat - v->countPassenger;
        // Vehicles of one colour share an entry: one with 4 free seats and another with 2 give 6
        // to remove and 6 to insert.
        if (SortData* s = FindSort(dicSortData, v->id)) {
            s->totalRemove += free;
            s->totalInsert += free;
        } else {
            dicSortData.push_back({v->id, SortData{free, free}});
        }
    }
    co_await engine::NextFrame{};

    // The flicker is for show only: it swaps the colours the passengers wear,
    // never their ids, so the line, the ids and what boards stay true while
    // it runs. Boarding waits for the end anyway (see CheckFirstPassenger).
    std::mt19937 flicker(engine::Random::NextSeed());
    for (int pass = 0; pass < 8; ++pass) {
        // The queue may change length during the waits, so the shown colours are rebuilt from the
        // ids in each pass. That keeps shown[i] valid for every passenger in line.
        auto& q = d.queuePassenger;
        std::vector<int>& shown = flickerScratch_;
        shown.clear();
        for (const Passenger* p : q) shown.push_back(p->id);
        // A Fisher-Yates shuffle from the back: the last open position swaps with a random one at
        // or before it, then the range shrinks by one.
        for (std::size_t n = shown.size(); n >= 2; --n) {
            std::size_t k = std::uniform_int_distribution<std::size_t>(0, n - 1)(flicker);
            std::swap(shown[k], shown[n - 1]);
        }
        for (std::size_t i = 0; i < q.size(); ++i) q[i]->ChangeColor(GetIdColorPassengerByID(shown[i]));
        co_await HelperScript::WaitForSeconds(0.15f);
    }

    if (dicSortData.empty()) {
        Sort(d.queuePassenger);
    } else {
        std::vector<int>& line = d.Colors();
        int count = 0;
        for (auto& [id, s] : dicSortData) count += s.totalRemove;
        int removed = 0;
        for (std::size_t i = 0; i < line.size() && removed < count;) {
            // After an erase the next entry slides into position i, so i moves on only when
            // nothing was removed.
            SortData* s = FindSort(dicSortData, line[i]);
            if (s && s->totalRemove >= 1) {
                --s->totalRemove;
                line.erase(line.begin() + static_cast<std::ptrdiff_t>(i));
                ++removed;
            } else {
                ++i;
            }
        }
        int inserted = 0;
        for (auto& [id, s] : dicSortData) {
            // The loop limit is copied because totalInsert shrinks inside the loop. Tested
            // directly, a value of 4 would stop after 2 insertions.
            int times = s.totalInsert;
            for (int t = 0; t < times; ++t) {
                if (inserted < count) {
                    // Each insertion goes to the very front, so colours tallied later end up ahead
                    // of earlier ones: 2 of colour A and then 1 of colour B read B A A.
                    line.insert(line.begin(), id);
                    --s.totalInsert;
                    ++inserted;
                }
            }
        }
        // Nobody walks: the queued passengers keep their places and take over the ids now in the
        // list. This also replaces the colours left by the flicker.
        for (std::size_t i = 0; i < d.queuePassenger.size() && i < line.size(); ++i) RecolorQueued(i);
        ShowPassengerLeft();
    }
    // Has to come before the boarding check, which returns at once while a sort is counted.
    --sortsRunning_;
    // A vehicle that arrived during the sort waited for it; the head may board now.
    CheckFirstPassenger();
    Clicker::Activate = true;
    if (fxSort) fxSort->Stop();
}

// Regroups only the passengers in the queue. Colours are drawn in random order; each puts an even
// number at the front as one block and, if its count is odd, one passenger at the back. With three
// of colour 1 and two of colour 2, drawing 1 first gives 1 1 2 2 1. The counts add up to the
// queue's length, so front and back meet without a gap or an overlap.
void GameController::Sort(std::vector<Passenger*>& queue) {
    GamePlayData& d = *gamePlayData_;
    std::vector<int> ids;
    std::vector<int> counts;
    for (Passenger* p : queue) {
        auto it = std::find(ids.begin(), ids.end(), p->id);
        if (it == ids.end()) {
            ids.push_back(p->id);
            counts.push_back(1);
        } else {
            ++counts[static_cast<std::size_t>(it - ids.begin())];
        }
    }
    std::vector<int> arranged(queue.size(), 0);
    int front = 0;
    int back = static_cast<int>(queue.size()) - 1;
    std::vector<std::pair<int, int>> left;
    for (std::size_t i = 0; i < ids.size(); ++i) left.push_back({ids[i], counts[i]});
    while (!left.empty()) {
        int pick = engine::Random::Range(0, static_cast<int>(left.size()));
        auto [id, n] = left[static_cast<std::size_t>(pick)];
        left.erase(left.begin() + pick);
        if (n % 2 == 1) {
            arranged[static_cast<std::size_t>(back--)] = id;
            --n;
        }
        for (int k = 0; k < n; ++k) arranged[static_cast<std::size_t>(front++)] = id;
    }
    for (std::size_t i = 0; i < queue.size() && i < d.Colors().size(); ++i) {
        // The list entry and the passenger's id change together, since boarding reads the id but
        // new arrivals are coloured from the list.
        d.Colors()[i] = arranged[i];
        queue[i]->id = arranged[i];
        queue[i]->ChangeColor(GetIdColorPassengerByID(arranged[i]));
    }
}

// Shuffle --------------------------------------------------------------------

void GameController::ShuffleBus() {
    ++gamePlayData_->totalUsedBoosterShuffle;
    playRoutines_.push_back(StartCoroutine(IEShuffleBus()));
}

// Deals the colours anew among vehicles with the same number of seats, so the seats offered per
// colour in each group stay the same. The eight passes of 0.25 seconds last 2 seconds, as long as
// the four half-second scale tweens below.
engine::Routine GameController::IEShuffleBus() {
    Clicker::Activate = false;
    if (fxShuffle) fxShuffle->Play();
    VibrateUtil::VibrateMediumImpact();
    listCar.clear();
    listVan.clear();
    listBus.clear();
    listCarId.clear();
    listVanId.clear();
    listBusId.clear();

    std::vector<BusMovement*> all;
    engine::Scene::Current()->ForEachObject([&all](engine::GameObject& o) {
        if (!o.activeInHierarchy()) return;
        if (auto* v = o.GetComponent<BusMovement>()) all.push_back(v);
    });
    for (BusMovement* v : all) {
        // Vehicles that are driving, parked or on a conveyor belt keep their colour and take no
        // part.
        if (v->isMove || v->isEnteredParkingLot || v->indexInConveyorBelt >= 0) continue;
        // One hanging from the helicopter is on its way to the VIP slot, where
        // passengers of its colour will board it while the shuffle still runs.
        if (v->boxCollider && !v->boxCollider->enabled()) continue;
        engine::Transform& t = v->transform();
        // The resting scale is read once, before any tween starts, so both pulses return to it:
        // down at 0.5 s, back at 1 s, down at 1.5 s, back at 2 s.
        glm::vec3 s = t.localScale();
        engine::Tweens::Scale(t, s * 0.5f, 0.5f).SetEase(engine::Ease::Linear);
        engine::Tweens::Scale(t, s, 0.5f).SetEase(engine::Ease::Linear).SetDelay(0.5f);
        engine::Tweens::Scale(t, s * 0.5f, 0.5f).SetEase(engine::Ease::Linear).SetDelay(1.0f);
        engine::Tweens::Scale(t, s, 0.5f).SetEase(engine::Ease::Linear).SetDelay(1.5f);
        // A vehicle with another seat count is logged and keeps its colour, though it still
        // pulses.
        switch (v->maxSeat) {
            case 10: listBus.push_back(v); listBusId.push_back(v->id); break;
            case 6: listVan.push_back(v); listVanId.push_back(v->id); break;
            case 4: listCar.push_back(v); listCarId.push_back(v->id); break;
            default: engine::Log::Errorf("Error: {}", v->maxSeat); break;
        }
    }
    auto regroup = [this](std::vector<BusMovement*>& vehicles, std::vector<int>& ids) {
        // A vehicle that has started to drive since the last pass (a tap let
        // through once a second shuffle's first one ended) keeps the colour
        // it drives off with, and takes that colour out of the group.
        for (std::size_t i = vehicles.size(); i-- > 0;) {
            // Going from the back, an erase does not shift the positions still to be visited.
            // Position i of both lists belongs to the same vehicle, so both must lose the same
            // entry.
            const BusMovement* v = vehicles[i];
            if (v->gameObject().activeInHierarchy() && !v->isMove && !v->isEnteredParkingLot) continue;
            vehicles.erase(vehicles.begin() + static_cast<std::ptrdiff_t>(i));
            ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // A vehicle alone in its group has nobody to trade colours with.
        if (vehicles.size() <= 1) return;
        HelperScript::Shuffle(ids);
        for (std::size_t i = 0; i < vehicles.size(); ++i) {
            vehicles[i]->id = ids[i];
            vehicles[i]->ChangeColor(GetIdColorCarByID(ids[i]));
        }
    };
    for (int pass = 0; pass < 8; ++pass) {
        regroup(listCar, listCarId);
        regroup(listVan, listVanId);
        regroup(listBus, listBusId);
        co_await HelperScript::WaitForSeconds(0.25f);
    }
    Clicker::Activate = true;
    if (fxShuffle) fxShuffle->Stop();
}

// VIP ------------------------------------------------------------------------

bool GameController::CallVip() {
    // A level without a VIP slot has nowhere to lift a vehicle to: the
    // booster is refused and the caller keeps it.
    if (isVipActivate || !gamePlayData_->parkingVip) return false;
    if (PlayScreens* screens = PlayScreens::Current()) screens->Toast(GameText::CHOOSE_A_VEDICLE);
    ++gamePlayData_->totalUsedBoosterVipSlot;
    VibrateUtil::VibrateMediumImpact();
    // From here a tap in PlayerTouchBus goes to the helicopter instead of driving the vehicle off,
    // until the helicopter's callback clears the flag.
    isVipActivate = true;
    vipLanded_ = false;
    gamePlayData_->parkingVip->gameObject().SetActive(true);
    return true;
}

void GameController::FillParkingVip(BusParking* parking) {
    playRoutines_.push_back(StartCoroutine(IEFillParkingVip(parking)));
}

// Boards matching passengers from anywhere in the line, not just its head. They are found by
// index, given figures, taken out of both lists, and only then sent off one by one, 0.1 seconds
// apart.
engine::Routine GameController::IEFillParkingVip(BusParking* parking) {
    GamePlayData& d = *gamePlayData_;
    BusMovement* v = parking ? parking->GetBusMovement() : nullptr;
    if (!v) co_return;
    // Bounds the search, so no more passengers are taken than the vehicle has seats left.
    int free = v->maxSeat - v->countPassenger;
    std::vector<int> indices;
    for (std::size_t i = 0; i < d.Colors().size() && static_cast<int>(indices.size()) < free; ++i)
        if (d.Colors()[i] == v->id) indices.push_back(static_cast<int>(i));
    std::vector<Passenger*> taken;
    for (int index : indices) {
        // Indices within the queue already have a figure; those further back get one from the
        // pool. This must precede the erasing below, because CreatePassenger reads the colour at
        // the original index.
        if (index < static_cast<int>(d.queuePassenger.size())) {
            taken.push_back(d.queuePassenger[static_cast<std::size_t>(index)]);
        } else if (Passenger* p = CreatePassenger(index)) {
            taken.push_back(p);
        }
    }
    for (std::size_t k = indices.size(); k-- > 0;) {
        // Erased from the highest index down so the lower ones stay valid. With 2 and 5, removing
        // 2 first would leave the passenger meant by 5 at position 4.
        int index = indices[k];
        d.Colors().erase(d.Colors().begin() + index);
        ShowPassengerLeft();
        if (index < static_cast<int>(d.queuePassenger.size()))
            d.queuePassenger.erase(d.queuePassenger.begin() + index);
    }
    // The gaps are closed and refilled before the first wait, so the line moves up while the
    // chosen passengers are still boarding.
    SortQueue();
    FillPassenger();
    for (Passenger* p : taken) {
        MovePassengerToBus(p, parking);
        co_await HelperScript::WaitForSeconds(0.1f);
    }
}
