// The rules of play: slots, the passenger queue, boarding, win and loss.

#include "gameplay/GameController.h"

#include <array>
#include <cmath>
#include <span>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "gameplay/BusMovement.h"
#include "gameplay/BusParking.h"
#include "game/EventDispatcher.h"
#include "gameplay/GameConstants.h"
#include "gameplay/Helicopter.h"
#include "gameplay/Passenger.h"
#include "gameplay/VipParking.h"
#include "level/PoolManager.h"
#include "game/HelperScript.h"
#include "gameplay/PlayScreens.h"

using GameDevelopmentKit::Scripts::EventDispatcher;
using GameDevelopmentKit::Scripts::EventID;
using GameDevelopmentKit::Scripts::HelperScript;

// A plain tap drives the vehicle. With the VIP booster armed, the tapped vehicle is handed to the
// helicopter together with the VIP slot.
void GameController::PlayerTouchBus(BusMovement* vehicle) {
    if (!isVipActivate) {
        vehicle->Move();
        return;
    }
    Helicopter* heli = Helicopter::GetInstance();
    // Without a free helicopter the tap is dropped and nothing is counted, so the booster stays
    // armed for a later tap.
    if (!heli || heli->IsWorking) return;
    IncreaseParkingBusy();
    heli->Show()->GapBus(vehicle, gamePlayData_->parkingVip, engine::Delegate<void()>::FromLambda(this, [this] {
        if (gamePlayData_->parkingVip) gamePlayData_->parkingVip->gameObject().SetActive(false);
        isVipActivate = false;
        vipLanded_ = false;
    }));
}

// Gives out the first free slot in the order of the unlocked list, or null when all are taken. The
// slot is reserved here, before the vehicle gets there, so a second vehicle cannot be sent to it.
BusParking* GameController::ParkingLotAdd(BusMovement*) {
    for (BusParking* slot : gamePlayData_->Unlocked()) {
        if (!slot->ParkingSpaceIsTaken()) {
            slot->SetParkingSpaceIsTaken(true);
            IncreaseParkingBusy();
            return slot;
        }
    }
    return nullptr;
}

void GameController::IncreaseParkingBusy() {
    GamePlayData& d = *gamePlayData_;
    int old = d.countParkingBusy;
    ++d.countParkingBusy;
    // Compares with the count before the increase: with 4 unlocked slots and 2 busy before, 3 are
    // busy now and one is left.
    if (static_cast<int>(d.Unlocked().size()) == old + 2)
        if (PlayScreens* screens = PlayScreens::Current()) screens->Toast(GameText::ONE_SPACE_LEFT);
}

void GameController::UnLockParking(BusParking* slot) {
    GamePlayData& d = *gamePlayData_;
    // Appended at the end, so parking and boarding, which both search from the front, try a newly
    // opened slot last.
    d.Unlocked().push_back(slot);
    std::erase(d.Locked(), slot);
}

void GameController::BusEnteredParkingLot(const std::any&) {
    // The order matters: boarding started here raises countPassengerMoveToBus, which holds off the
    // loss check below. That check runs after the arrival is counted, so it sees the new vehicle.
    CheckFirstPassenger();
    ++gamePlayData_->countBusInParking;
    CheckFailGame();
}

void GameController::BusEnteredParkingVip(const std::any& obj) {
    BusParking* slot = nullptr;
    // std::any_cast matches the exact type and knows nothing of base classes, so both pointer
    // types have to be tried.
    if (auto* p = std::any_cast<VipParking*>(&obj)) slot = *p;
    else if (auto* q = std::any_cast<BusParking*>(&obj)) slot = *q;
    vipLanded_ = true;
    FillParkingVip(slot);
    ++gamePlayData_->countBusInParking;
}

// The queue --------------------------------------------------------------------

void GameController::FillPassenger() {
    // An earlier fill is stopped first. Its number of passengers was worked out for an older
    // queue, and two fills running together could overfill the line.
    StopCoroutine(fillRoutine_);
    fillRoutine_ = StartCoroutine(IEFillPassenger());
}

engine::Routine GameController::IEFillPassenger() {
    GamePlayData& d = *gamePlayData_;
    d.isFillPassenger = true;
    int queued = static_cast<int>(d.queuePassenger.size());
    const int capacity = static_cast<int>(GamePlayData::kQueueCapacity);
    // The colour list includes the passengers already queued, so they are subtracted on both
    // sides. With 20 queued and 22 colours left, min(5, 2) adds 2.
    int n = std::min(capacity - queued, static_cast<int>(d.Colors().size()) - queued);
    for (int i = 0; i < n; ++i) {
        AddPassengerToQueue();
        co_await HelperScript::WaitForSeconds(0.15f);
    }
    d.isFillPassenger = false;
}

void GameController::AddPassengerToQueue() {
    GamePlayData& d = *gamePlayData_;
    // The queue mirrors the start of the colour list, so its length is the index of the next
    // passenger's colour. Once the colours run out, nobody joins.
    int i = static_cast<int>(d.queuePassenger.size());
    if (i >= static_cast<int>(d.Colors().size())) return;
    Passenger* p = CreatePassenger(i);
    if (!p) return;
    d.queuePassenger.push_back(p);
    MovePassengerToQueueIndex(p, static_cast<int>(d.queuePassenger.size()) - 1);
}

// Returns null when the pool yields no passenger. The index must be valid in the colour list; the
// caller decides whether the new figure joins the queue or boards directly.
Passenger* GameController::CreatePassenger(int indexId) {
    if (!PoolManager::Instance) return nullptr;
    engine::GameObject* obj = PoolManager::Instance->GetObjectFromPool(PoolType::Passenger);
    Passenger* p = obj ? obj->GetComponent<Passenger>() : nullptr;
    if (!p) return nullptr;
    p->Refresh();
    obj->SetActive(true);
    obj->transform().SetPosition(QueuePosition.back());  // joins at the last place
    obj->transform().SetRotation(glm::quat(1, 0, 0, 0));
    p->id = gamePlayData_->Colors()[static_cast<std::size_t>(indexId)];
    p->ChangeColor(GetIdColorPassengerByID(p->id));
    return p;
}

void GameController::MovePassengerToQueueIndex(Passenger* p, int index) {
    if (index < 0 || index > 24) return;
    glm::vec3 t = QueuePosition[static_cast<std::size_t>(index)];
    glm::vec3 pos = p->transform().position();
    // Someone already in place is not moved, so for index 0 this call leads to no boarding check.
    if (std::fabs(pos.x - t.x) < 0.0001f && std::fabs(pos.z - t.z) < 0.0001f) return;
    std::array<glm::vec3, 2> legs{};
    std::size_t count = 0;
    // A passenger beyond place 14 in z who is heading for a place before it walks by way of place
    // 14 instead of cutting straight across.
    if (index < 14 && pos.z > QueuePosition[14].z) legs[count++] = QueuePosition[14];
    legs[count++] = t;
    Passenger::Action finish;
    // Only the walk to the head triggers a boarding check, which makes boarding a chain: one
    // leaves, the next arrives at place 0 and is checked in turn.
    if (index == 0) finish = {this, &GameController::CheckFirstPassenger};
    // The legs are a local array, so the span is valid only during this call.
    p->Move(std::span<const glm::vec3>(legs.data(), count), index, finish);
}

void GameController::SortQueue() {
    auto& q = gamePlayData_->queuePassenger;
    for (std::size_t i = 0; i < q.size(); ++i) MovePassengerToQueueIndex(q[i], static_cast<int>(i));
}

// Boarding -------------------------------------------------------------------

void GameController::CheckFirstPassenger() {
    GamePlayData& d = *gamePlayData_;
    // While a sort rebuilds the line nobody boards: the sort counted the free
    // seats at its start, and a boarding in between would make it put more
    // passengers of a colour at the head than there are seats for them.
    if (!d.isPlay || d.queuePassenger.empty() || sortsRunning_ > 0) return;
    // Only the head may board, into the first unlocked slot whose vehicle has its colour and a
    // free seat. One passenger goes per call.
    int id = d.queuePassenger[0]->id;
    for (BusParking* slot : d.Unlocked()) {
        BusMovement* v = slot->GetBusMovement();
        if (v && v->id == id && v->countPassenger < v->maxSeat) {
            AddFirstPassengerToBus(slot);
            return;
        }
    }
    // Nobody can take the head, so the play may be lost.
    CheckFailGame();
}

void GameController::AddFirstPassengerToBus(BusParking* slot) {
    GamePlayData& d = *gamePlayData_;
    Passenger* p = d.queuePassenger.front();
    // Both lists drop their first entry together; otherwise every later passenger would be matched
    // with the wrong colour.
    d.queuePassenger.erase(d.queuePassenger.begin());
    d.Colors().erase(d.Colors().begin());
    ShowPassengerLeft();
    MovePassengerToBus(p, slot);
    for (std::size_t i = 0; i < d.queuePassenger.size(); ++i)
        MovePassengerToQueueIndex(d.queuePassenger[i], static_cast<int>(i));
    AddPassengerToQueue();
}

void GameController::MovePassengerToBus(Passenger* p, BusParking* slot) {
    // A passenger taken during a sort's flicker may still wear a borrowed colour.
    p->ChangeColor(GetIdColorPassengerByID(p->id));
    // Raised before the walk starts and lowered when it ends. The loss check does nothing while
    // anyone is on the way, so the last to arrive runs it again.
    ++gamePlayData_->countPassengerMoveToBus;
    p->MoveToBus(slot, engine::Delegate<void()>::FromLambda(this, [this] {
        if (--gamePlayData_->countPassengerMoveToBus == 0) CheckFailGame();
    }));
}

// Leaving, win and loss --------------------------------------------------------

void GameController::ParkingLotRemove(BusParking* slot) {
    GamePlayData& d = *gamePlayData_;
    --d.carLeft;
    // The busy count falls at once, but the slot itself stays taken until the wait in
    // WaitParkingLotRemove is over.
    --d.countParkingBusy;
    playRoutines_.push_back(StartCoroutine(WaitParkingLotRemove(slot)));
}

engine::Routine GameController::WaitParkingLotRemove(BusParking* slot) {
    BusMovement* v = slot->GetBusMovement();
    if (!v) co_return;
    // Vehicles leave towards greater x. One standing ahead of the last to leave waits until that
    // one has passed or is gone from the list, so they do not drive into each other.
    while (!ListBusOut.empty() && v->transform().position().x > ListBusOut.back()->transform().position().x)
        co_await engine::NextFrame{};
    slot->SetParkingSpaceIsTaken(false);
    glm::vec3 e = slot->entryPoint ? slot->entryPoint->position() : v->transform().position();
    ListBusOut.push_back(v);
    v->MoveOut({e, e + glm::vec3(20, 0, 0)}, engine::Delegate<void()>::FromLambda(v, [v] {
        // The controller is looked up again on arrival because it may be gone by then.
        GameController* gc = GameController::Instance;
        if (!gc) return;
        std::erase(gc->ListBusOut, v);
        gc->CheckWinGame();
    }));
    slot->SetBusMovement(nullptr);
    --gamePlayData_->countBusInParking;
}

void GameController::CheckWinGame() {
    GamePlayData& d = *gamePlayData_;
    // A win needs all three: no passenger left in the line, no vehicle still driving out and none
    // parked. Each departure checks again, so the last one ends the play.
    if (d.Colors().empty() && ListBusOut.empty() && d.countBusInParking == 0) {
        // Set before the event is posted, so that whoever handles EndGame reads the right result.
        d.pass = true;
        EventDispatcher::Instance()->PostEvent(EventID::EndGame, {});
    }
}

void GameController::CheckFailGame() {
    GamePlayData& d = *gamePlayData_;
    engine::Log::Infof("countPassengerMoveToBus: {0}, countParkingBusy: {1}, countBusInParking: {2}, isFillPassenger: {3}",
                       d.countPassengerMoveToBus, d.countParkingBusy, d.countBusInParking,
                       d.isFillPassenger ? "True" : "False");
    // A sort ends with the boarding check, which runs this again.
    if (!d.isPlay || sortsRunning_ > 0) return;
    // Lost only when nobody is walking to a seat, every unlocked slot is busy and every busy
    // slot's vehicle has arrived. With 4 slots busy but 3 vehicles arrived, the fourth may still
    // take the head.
    if (d.countPassengerMoveToBus == 0 && d.countParkingBusy == static_cast<int>(d.Unlocked().size()) &&
        d.countBusInParking == d.countParkingBusy)
        FailGame();
}

void GameController::FailGame() {
    // Neither posts EndGame nor clears isPlay, so the play is still open while the out-of-space
    // screen is shown.
    if (PlayScreens* screens = PlayScreens::Current()) {
        screens->CloseHud();
        screens->ShowOutOfSpaceThenContinue();
    }
}
