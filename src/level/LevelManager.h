#pragma once
// The component on a level object: reads the level file and places every
// lot vehicle, garage and belt, all taken from the pool. The file is read
// anew at every build because play consumes GuestColor in place.
//
// The slot lists are stored with the level object: its builder fills them in
// slot order (open ones in busParkingsUnlock, locked ones in busParkingsLock)
// exactly as SetupData derives them from the slots under the object.

#include <optional>
#include <vector>

#include "level/BaseLevelManager.h"
#include "level/LevelDataWrapper.h"

class BusParking;

class LevelManager : public BaseLevelManager {
public:
    static constexpr const char* kLevelFilePath = "Jsons/Level";
    static constexpr float scaleMap = 0.8f;

    std::vector<BusParking*> busParkingsUnlock;
    std::vector<BusParking*> busParkingsLock;
    BusParking* parkingVip = nullptr;
    std::optional<LevelDataWrapper> levelData;
    int totalCar = 0;

    static inline LevelManager* Instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Reads "Jsons/Level" + level and places everything. A missing or broken
    // file logs one error line and places nothing (levelData stays empty).
    void LoadElement(int level);
    // Levels that could not be read since the process started: a headless
    // run fails once its level is missing or broken, instead of playing an
    // empty lot to the end.
    static int LoadFailures() { return loadFailures_; }
    int GetTotalCar() const { return totalCar; }
    const std::optional<LevelDataWrapper>& Data() const { return levelData; }
    // The colour list the play consumes; null when no file was read.
    std::vector<int>* GuestColor() { return levelData ? &levelData->LevelData.GuestColor : nullptr; }

    // Derives the slot lists from the active BusParking components under the
    // object (and the first VipParking, inactive ones included). Defined with
    // the slot components of the game, so it links only once they exist.
    void SetupData();

private:
    static inline int loadFailures_ = 0;

    void PlaceCar(const CarInfo& info);
    void PlaceGarage(const GarageInfo& info);
    void PlaceBelt(const ConveyorBeltInfo& info);
};
