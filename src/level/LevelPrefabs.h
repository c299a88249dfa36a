#pragma once
// The prefab builders of level content: "Garage", "ConveyorBelt", "FxTouch",
// "FxHit" and one level object per layout ("Levels/Level1" ... "Levels/Level30").
// Structure is code here; every number comes from assets/Prefabs and
// assets/Levels.
//
// A level object's slots need the game's slot component, which the level
// code does not build itself: the game installs a slot factory that adds a
// BusParking (or, for the VIP slot, a VipParking) to the object it is handed.
// Without one the slots are bare scenery and the slot lists stay empty.

#include "engine/Delegate.h"

class BusParking;
namespace engine {
class GameObject;
}

class LevelPrefabs {
public:
    static constexpr int kLevelCount = 30;
    using SlotFactory = engine::Delegate<BusParking*(engine::GameObject& slot, bool vip)>;

    static void RegisterAll();
    static void SetSlotFactory(SlotFactory factory) { s_slotFactory = factory; }

private:
    static inline SlotFactory s_slotFactory{};
    friend struct LevelPrefabsAccess;
};
