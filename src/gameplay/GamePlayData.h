#pragma once
// The record of the current play. A new one is made at every level load, so
// every counter starts at 0 and every flag at false. The slot lists and the
// passenger colour list are the level's own lists, not copies: the play
// consumes them in place.

#include <cstddef>
#include <vector>

class BusParking;
class Passenger;

struct GamePlayData {
    int level = 0;
    bool isPlay = false;
    bool isEndGame = false;
    bool pass = false;
    bool isCancel = false;
    int timeStart = 0;
    int timeEnd = 0;
    std::vector<BusParking*>* busParkingsUnlock = nullptr;
    std::vector<BusParking*>* busParkingsLock = nullptr;
    std::vector<int>* containerPassengerId = nullptr;
    static constexpr std::size_t kQueueCapacity = 25;
    std::vector<Passenger*> queuePassenger;
    BusParking* parkingVip = nullptr;
    int countPassengerMoveToBus = 0;
    int countParkingBusy = 0;
    bool isFillPassenger = false;
    int countBusInParking = 0;
    int totalUsedBoosterSort = 0;
    int totalUsedBoosterShuffle = 0;
    int totalUsedBoosterVipSlot = 0;
    int totalUsedRewardSlot = 0;
    int countRevive = 0;
    int carLeft = 0;

    // Lists for a record that has no level behind it yet.
    GamePlayData();
    GamePlayData(const GamePlayData&) = delete;
    GamePlayData& operator=(const GamePlayData&) = delete;
    std::vector<BusParking*>& Unlocked() { return *busParkingsUnlock; }
    std::vector<BusParking*>& Locked() { return *busParkingsLock; }
    std::vector<int>& Colors() { return *containerPassengerId; }
    const std::vector<BusParking*>& Unlocked() const { return *busParkingsUnlock; }
    const std::vector<BusParking*>& Locked() const { return *busParkingsLock; }
    const std::vector<int>& Colors() const { return *containerPassengerId; }

private:
    std::vector<BusParking*> ownUnlock_, ownLock_;
    std::vector<int> ownColors_;
};
