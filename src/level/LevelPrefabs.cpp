/*
 * Turns template numbers and level layouts into object trees. RegisterAll hands the prefab
 * registry one lambda per name, and the building happens when such a lambda runs with a parent.
 * The garage, belt and effect builders load their template on each build and copy its numbers onto
 * components. A level build takes its layout from a cache, then sends each slot through BuildSlot,
 * which passes the finished parts to the slot factory and files the returned component in the
 * LevelManager. The factory is read at that moment, so it has to be set before a level is built,
 * not before RegisterAll.
 */
#include "level/LevelPrefabs.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Prefabs.h"
#include "engine/Resources.h"
#include "engine/ui/Text.h"
#include "level/ConveyorBelt.h"
#include "level/Garage.h"
#include "level/LevelLayout.h"
#include "level/LevelManager.h"
#include "level/LevelTemplates.h"
#include "level/TimedObject.h"

// Friend of LevelPrefabs, so the free functions below can read the private s_slotFactory.
struct LevelPrefabsAccess {
    static const LevelPrefabs::SlotFactory& Factory() { return LevelPrefabs::s_slotFactory; }
};

namespace {

// The position is local to the parent. The object is returned rather than its transform so that a
// caller can add a component to it, as BuildGarage does for the label.
engine::GameObject* Point(engine::GameObject* parent, const char* name, const glm::vec3& local) {
    engine::GameObject* p = engine::GameObject::Create(name, parent);
    p->transform().SetLocalPosition(local);
    return p;
}

engine::BoxCollider* Box(engine::GameObject* parent, const char* name, const LevelTemplates::Box& box) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    // A negative result from AddLayer puts the box on layer 0 instead of passing a negative index
    // on.
    o->SetLayer(engine::LayerMask::AddLayer(box.layer) >= 0 ? engine::LayerMask::NameToLayer(box.layer) : 0);
    auto* c = o->AddComponent<engine::BoxCollider>();
    c->SetCenter(box.center);
    c->SetSize(box.size);
    return c;
}

engine::GameObject* BuildGarage(engine::GameObject* parent) {
    const LevelTemplates::Garage t = LevelTemplates::LoadGarage();
    engine::GameObject* root = engine::GameObject::Create("Garage", parent);
    auto* body = root->AddComponent<engine::MeshRenderer>();
    // The mesh takes the same size and centre as the "Building" collider, so what is drawn and
    // what is hit coincide.
    body->mesh = "garage";
    body->size = t.building.size;
    body->offset = t.building.center;
    Box(root, "Building", t.building);
    auto* garage = root->AddComponent<Garage>();
    // Garage keeps this collider; the building's own box is not handed to it.
    garage->boxCollider = Box(root, "ExitArea", t.exitArea);
    garage->pointSpawn1 = &Point(root, "PointSpawn1", t.pointSpawn1)->transform();
    garage->pointSpawn2 = &Point(root, "PointSpawn2", t.pointSpawn2)->transform();
    garage->text = Point(root, "Label", t.labelPosition)->AddComponent<engine::Text>();
    return root;
}

engine::GameObject* BuildBelt(engine::GameObject* parent) {
    const LevelTemplates::ConveyorBelt t = LevelTemplates::LoadConveyorBelt();
    engine::GameObject* root = engine::GameObject::Create("ConveyorBelt", parent);
    auto* surface = root->AddComponent<engine::MeshRenderer>();
    surface->mesh = t.surface.mesh;
    surface->size = t.surface.size;
    surface->offset = t.surface.offset;
    auto* belt = root->AddComponent<ConveyorBelt>();
    belt->speed = t.speed;
    belt->speedBelt = t.speedBelt;
    // Greater than zero here, because LoadConveyorBelt falls back to its built-in spacing
    // otherwise.
    belt->spaceBetweenCar = t.spaceBetweenCar;
    belt->pointSpawn1 = &Point(root, "PointSpawn1", t.pointSpawn1)->transform();
    belt->pointSpawn2 = &Point(root, "PointSpawn2", t.pointSpawn2)->transform();
    return root;
}

// The name serves twice: it picks the template file and names the object.
engine::GameObject* BuildEffect(engine::GameObject* parent, const char* name) {
    const LevelTemplates::Effect t = LevelTemplates::LoadEffect(name);
    engine::GameObject* root = engine::GameObject::Create(name, parent);
    auto* fx = root->AddComponent<engine::ParticleSystem>();
    fx->kind = t.kind;
    // Duration goes to the particle system and lifetime to the TimedObject; the built-in 0.5 and
    // 0.7 leave a margin of 0.2 between them.
    fx->duration = t.duration;
    // Callers play an effect and never switch it off: it goes home by itself.
    root->AddComponent<TimedObject>()->lifetime = t.lifetime;
    return root;
}

void BuildSlot(engine::GameObject* levelRoot, const std::string& name, const SlotLayout& s, bool vip,
               LevelManager& manager) {
    engine::GameObject* slot = engine::GameObject::Create(name, levelRoot);
    // Layout coordinates go in as world positions, unlike the local ones in Point. The slot is
    // moved and turned before its three points are placed, since moving it later would carry them
    // along.
    slot->transform().SetPosition(s.position);
    slot->transform().SetRotation(engine::rot::Euler(0, s.yaw, 0));
    slot->SetTag("Parking");
    slot->SetLayer(engine::LayerMask::AddLayer("ElementGame"));
    // Only a locked slot answers taps (its advert badge); opening it switches this off.
    auto* collider = slot->AddComponent<engine::BoxCollider>();
    collider->SetSize({SlotLayout::kWidth, 0.2f, SlotLayout::kLength});
    collider->SetEnabled(!s.isUnlock);
    engine::GameObject* groupAds = engine::GameObject::Create("GroupAds", slot);
    engine::GameObject* groupNormal = engine::GameObject::Create("GroupNormal", slot);
    // Exactly one of the two groups starts active, chosen by isUnlock.
    groupAds->SetActive(!s.isUnlock);
    groupNormal->SetActive(s.isUnlock);
    engine::GameObject* entry = engine::GameObject::Create("EntryPoint", slot);
    entry->transform().SetPosition(s.entryPoint);
    engine::GameObject* stop = engine::GameObject::Create("StopPoint", slot);
    stop->transform().SetPosition(s.stopPoint);
    engine::GameObject* floor = engine::GameObject::Create("FloorPoint", slot);
    floor->transform().SetPosition(s.floorPoint);

    const LevelPrefabs::SlotFactory& factory = LevelPrefabsAccess::Factory();
    const LevelPrefabs::SlotParts parts{s.isUnlock,        groupAds,          groupNormal,
                                        &entry->transform(), &stop->transform(), &floor->transform()};
    // With no factory, or a null result, the built objects stay but nothing is filed in the
    // manager. The VIP slot then also stays active, as the return comes before it is switched off.
    BusParking* parking = factory ? factory(*slot, parts, vip) : nullptr;
    if (!parking) return;
    // The lists the level object stores: what SetupData derives from its slots.
    if (vip) {
        manager.parkingVip = parking;
        slot->SetActive(false);  // until the VIP booster calls it
    } else {
        (s.isUnlock ? manager.busParkingsUnlock : manager.busParkingsLock).push_back(parking);
    }
}

// Layouts are fixed assets: read each once, not at every replay. Keyed by
// the file the name resolves to, so a different overlay folder is read anew.
const LevelLayout* CachedLayout(int level) {
    // A layout that fails to load is stored as an empty optional, so the same key is not loaded
    // again. If the file turns up later, it resolves to a path, which is a new key, and is read
    // then.
    static std::map<std::string, std::optional<LevelLayout>> cache;
    std::optional<std::filesystem::path> file = engine::Resources::Resolve(LevelLayout::kPath + std::to_string(level));
    std::string key = file ? file->string() : std::string("missing:") + std::to_string(level);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, LevelLayout::Load(level)).first;
    // The pointer stays valid while other levels are added: a std::map does not move its elements,
    // and nothing here erases them.
    return it->second ? &*it->second : nullptr;
}

engine::GameObject* BuildLevel(engine::GameObject* parent, int level) {
    const LevelLayout* layout = CachedLayout(level);
    // Checked before any object is created, so a failed load leaves no partial level under the
    // parent.
    if (!layout) return nullptr;
    engine::GameObject* root = engine::GameObject::Create("Level" + std::to_string(level), parent);
    // Added before the slots because BuildSlot writes into it. Slots are built in layout order, so
    // both lists keep that order.
    auto* manager = root->AddComponent<LevelManager>();
    for (std::size_t i = 0; i < layout->slots.size(); ++i)
        BuildSlot(root, "Parking" + std::to_string(i), layout->slots[i], false, *manager);
    BuildSlot(root, "ParkingVip", layout->vip, true, *manager);
    return root;
}

}  // namespace

void LevelPrefabs::RegisterAll() {
    engine::Prefabs::Register("Garage", [](engine::GameObject* parent) { return BuildGarage(parent); });
    engine::Prefabs::Register("ConveyorBelt", [](engine::GameObject* parent) { return BuildBelt(parent); });
    engine::Prefabs::Register("FxTouch", [](engine::GameObject* parent) { return BuildEffect(parent, "FxTouch"); });
    engine::Prefabs::Register("FxHit", [](engine::GameObject* parent) { return BuildEffect(parent, "FxHit"); });
    // Levels count from 1 to kLevelCount inclusive. The number is captured by value, since the
    // loop variable is gone when the lambda runs. The prefab name is the same string CachedLayout
    // resolves as the asset path.
    for (int level = 1; level <= kLevelCount; ++level)
        engine::Prefabs::Register(LevelLayout::kPath + std::to_string(level),
                                  [level](engine::GameObject* parent) { return BuildLevel(parent, level); });
}
