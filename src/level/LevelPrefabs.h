#pragma once
// The prefab builders of level content: "Garage", "ConveyorBelt", "FxTouch",
// "FxHit" and one level object per layout ("Levels/Level1" ... "Levels/Level30").
// Structure is code here; every number comes from assets/Prefabs and
// assets/Levels.
//
// A level object's slots need the game's slot component, which the level
// code does not build itself: the game installs a slot factory that adds a
// BusParking (or, for the VIP slot, a VipParking) to the object it is handed
// and sets its fields from the parts built here. Without one the slots are
// bare scenery and the slot lists stay empty. The level code only stores the
// pointers it gets back, so it links without the slot's definitions.

#include "engine/Delegate.h"

class BusParking;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class LevelPrefabs {
public:
    static constexpr int kLevelCount = 30;

    // What a slot component is wired to.
    struct SlotParts {
        bool isUnlock = true;
        engine::GameObject* groupAds = nullptr;
        engine::GameObject* groupNormal = nullptr;
        engine::Transform* entryPoint = nullptr;
        engine::Transform* stopPoint = nullptr;
        engine::Transform* floorPoint = nullptr;
    };
    using SlotFactory = engine::Delegate<BusParking*(engine::GameObject& slot, const SlotParts& parts, bool vip)>;

    static void RegisterAll();
    static void SetSlotFactory(SlotFactory factory) { s_slotFactory = factory; }

private:
    static inline SlotFactory s_slotFactory{};
    friend struct LevelPrefabsAccess;
};
