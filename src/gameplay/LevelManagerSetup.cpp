// SetupData walks the game's slot components, so it lives apart: nothing else
// of the level code needs their definitions to link.
#include "engine/GameObject.h"
#include "gameplay/BusParking.h"
#include "gameplay/VipParking.h"
#include "level/LevelManager.h"

void LevelManager::SetupData() {
    std::vector<BusParking*> slots;
    gameObject().GetComponentsInChildren<BusParking>(slots, /*includeInactive=*/false);
    busParkingsUnlock.clear();
    busParkingsLock.clear();
    for (BusParking* slot : slots) {
        if (dynamic_cast<VipParking*>(slot)) continue;  // the VIP slot is never an ordinary one
        (slot->isUnlock ? busParkingsUnlock : busParkingsLock).push_back(slot);
    }
    parkingVip = gameObject().GetComponentInChildren<VipParking>(/*includeInactive=*/true);
}
