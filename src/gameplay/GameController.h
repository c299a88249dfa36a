#pragma once
// The game scene's controller: runs one level from load to win or loss. It
// keeps the play record, applies the rules of play (slots, queue, boarding,
// win and loss), the boosters, the continue, and the advert on return from a
// long pause. It listens on the event bus for PlayGame, EndGame and the two
// slot arrivals.

#include <any>
#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Material.h"
#include "game/ScopedListener.h"
#include "gameplay/BaseGameController.h"
#include "gameplay/GamePlayData.h"
#include "gameplay/SortData.h"

class BusMovement;
class BusParking;
class Passenger;
class LevelLoader;
namespace QuorvaneFoundation::Ads::Impl {
class BaseShowAoaController;
}
struct Emoji;
namespace engine {
class ParticleSystem;
}

class GameController : public BaseGameController {
public:
    static inline GameController* Instance = nullptr;
    static const std::array<glm::vec3, GamePlayData::kQueueCapacity> QueuePosition;

    LevelLoader* levelLoader = nullptr;
    engine::ParticleSystem* fxShuffle = nullptr;
    engine::ParticleSystem* fxSort = nullptr;
    std::vector<int> ListID;
    std::vector<engine::Material> ListColor;
    std::vector<engine::Material> ListColorPassenger;
    std::vector<Emoji*> listEmojiSadShow, listEmojiHappyShow;
    std::vector<BusMovement*> ListBusOut;
    std::vector<std::pair<int, SortData>> dicSortData;  // in the order keys were added
    std::vector<BusMovement*> listCar, listVan, listBus;
    std::vector<int> listCarId, listVanId, listBusId;
    bool isVipActivate = false;
    // The app-open placement shown after a long pause; the scene installs the game's.
    QuorvaneFoundation::Ads::Impl::BaseShowAoaController* aoaPauseGame = nullptr;
    // Kit-clock Unix milliseconds of the last pause; the minimum until the
    // first, which counts as away for ever.
    std::int64_t startPauseGame = std::numeric_limits<std::int64_t>::min();

    // Read-only: the play record changes only through the controller's operations.
    const GamePlayData& gamePlayData() const { return *gamePlayData_; }
    const GamePlayData& GetGamePlayData() const { return *gamePlayData_; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void ReplayGame() override;
    void CancelGame() override;
    void ContinueGame();
    // The play record's counts kept for the HUD and popups (the sort booster
    // bought or spent there) and for the slot advert.
    void CountSortBoosterUsed() { ++gamePlayData_->totalUsedBoosterSort; }
    void CountRewardSlotUsed() { ++gamePlayData_->totalUsedRewardSlot; }

    const engine::Material* GetIdColorCarByID(int id) const;
    const engine::Material* GetIdColorPassengerByID(int id) const;

    // Rules of play.
    void PlayerTouchBus(BusMovement* vehicle);
    BusParking* ParkingLotAdd(BusMovement* vehicle);
    void ParkingLotRemove(BusParking* slot);
    void UnLockParking(BusParking* slot);
    void FillPassenger();
    void AddPassengerToQueue();
    Passenger* CreatePassenger(int indexId);
    void MovePassengerToQueueIndex(Passenger* passenger, int index);
    void SortQueue();
    void AddFirstPassengerToBus(BusParking* slot);
    void MovePassengerToBus(Passenger* passenger, BusParking* slot);
    void CheckFirstPassenger();
    void CheckFailGame();
    void FailGame();
    void CheckWinGame();
    void IncreaseParkingBusy();

    // Boosters.
    void SortPassenger();
    void Sort(std::vector<Passenger*>& queuePassenger);
    void ShuffleBus();
    bool CallVip();
    void FillParkingVip(BusParking* parking);

    bool IsFillRoutineRunning() const;
    bool AnyRoutineRunning() const;

protected:
    void LoadLevel(int levelPlay) override;
    void PlayGame(const std::any& obj) override;
    void EndGame(const std::any& obj) override;
    void OnWinGame() override;
    void OnLoseGame() override;

private:
    void BusEnteredParkingLot(const std::any& obj);
    void BusEnteredParkingVip(const std::any& obj);
    void RegisterListeners();
    void RemoveListeners();

    engine::Routine IEFillPassenger();
    engine::Routine WaitParkingLotRemove(BusParking* slot);
    engine::Routine IESortPassenger();
    engine::Routine IEShuffleBus();
    engine::Routine IEFillParkingVip(BusParking* parking);
    engine::Routine LoopEmojiInQueue();
    engine::Routine LoopEmojiInParkingLot();
    void ShowPassengerLeft();
    void DisarmVip();
    void ReserveForPlay();
    void RecolorQueued(std::size_t index);

    std::unique_ptr<GamePlayData> gamePlayData_ = std::make_unique<GamePlayData>();
    engine::RoutineHandle fillRoutine_;
    engine::RoutineHandle emojiQueueRoutine_;
    engine::RoutineHandle emojiParkingRoutine_;
    std::vector<engine::RoutineHandle> playRoutines_;  // pull-outs, boosters: checked at the end of a play
    std::vector<BusMovement*> fillingScratch_;          // vehicles an emoji may show over
    std::vector<int> flickerScratch_;                   // the colours the queue wears during a sort
    int sortsRunning_ = 0;
    bool vipLanded_ = false;  // the armed VIP booster has set its vehicle down                              // boarding waits while this is above 0
    bool paused_ = false;
    // The bus events the controller follows while enabled.
    std::array<GameDevelopmentKit::Scripts::ScopedListener, 4> listeners_;
};
