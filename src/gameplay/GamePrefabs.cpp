/*
 * Builds the game's vehicles, passengers and helicopter in code as small trees of objects, and
 * registers a builder for each under a prefab name. Vehicles take their shapes, seats and speeds
 * from a level template of the same name, while the other two have fixed measurements. Every root
 * is switched off while its main component is added, so that component does not start before its
 * parts are in place. Vehicles and passengers are switched on again at the end; the helicopter is
 * returned inactive.
 */
#include "gameplay/GamePrefabs.h"

#include <string>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/MeshRenderer.h"
#include "engine/Prefabs.h"
#include "engine/Tweens.h"
#include "gameplay/BusMovement.h"
#include "gameplay/GameConstants.h"
#include "gameplay/Helicopter.h"
#include "gameplay/Passenger.h"
#include "level/LevelTemplates.h"
#include "level/Rotation.h"

namespace {

// Returns the renderer so the caller can hand it on to the vehicle, which recolours through it.
// The colour is not set here.
engine::MeshRenderer* AddShape(engine::GameObject& o, const LevelTemplates::Shape& s) {
    auto* r = o.AddComponent<engine::MeshRenderer>();
    r->mesh = s.mesh;
    r->size = s.size;
    r->offset = s.offset;
    return r;
}

// The name selects the template and also becomes the object's name, so it has to be one that
// LevelTemplates can load.
engine::GameObject* BuildVehicle(const std::string& name, engine::GameObject* parent) {
    LevelTemplates::Vehicle t = LevelTemplates::LoadVehicle(name);
    engine::GameObject* root = engine::GameObject::Create(name, parent);
    root->SetTag(GameTag::Bus);
    engine::Tweens::Prepare(*root);  // popped into its slot, grown out of a garage
    root->SetLayer(engine::LayerMask::NameToLayer("Bus"));
    auto* collider = root->AddComponent<engine::BoxCollider>();
    collider->SetCenter(t.collider.center);
    collider->SetSize(t.collider.size);

    engine::GameObject* body = engine::GameObject::Create("Body", root);
    engine::MeshRenderer* bodyRenderer = AddShape(*body, t.body);

    std::vector<engine::GameObject*> tops;
    engine::MeshRenderer* roofRenderer = nullptr;
    for (const auto& shape : t.objectsTop) {
        engine::GameObject* top = engine::GameObject::Create(shape.name.empty() ? "Roof" : shape.name, root);
        engine::MeshRenderer* r = AddShape(*top, shape);
        // The first top part counts as the roof. If the template has none, the roof stays null;
        // every part is still kept in the list of tops.
        if (!roofRenderer) roofRenderer = r;
        tops.push_back(top);
    }
    std::vector<engine::GameObject*> seats;
    for (const auto& p : t.seats) {
        engine::GameObject* seat = engine::GameObject::Create(p.name, root);
        // Local to the root, so seats move, turn and scale with the vehicle.
        seat->transform().SetLocalPosition(p.position);
        auto* r = seat->AddComponent<engine::MeshRenderer>();
        r->mesh = "seat";
        r->size = {0.5f, 0.15f, 0.5f};
        r->color = {0.93f, 0.93f, 0.9f, 1.0f};
        seats.push_back(seat);
    }
    // Seat points are bare transforms without a mesh, kept apart from the visible seats above.
    // Only their addresses are stored, so they must live as long as the vehicle, which they do as
    // its children.
    std::vector<engine::Transform*> points;
    for (const auto& p : t.pointSeats) {
        engine::GameObject* point = engine::GameObject::Create(p.name, root);
        point->transform().SetLocalPosition(p.position);
        points.push_back(&point->transform());
    }

    auto* animation = root->AddComponent<engine::Animation>();
    // BusMovement reads its parts in Awake, so they are set before it is added.
    root->SetActive(false);
    auto* bus = root->AddComponent<BusMovement>();
    bus->rotationSpeed = t.rotationSpeed;
    bus->MaxSpeed = t.maxSpeed;
    bus->currentMoveSpeed = t.currentMoveSpeed;
    bus->offsetParking = t.offsetParking;
    bus->posBouce.y = t.posBouceY;
    bus->animation = animation;
    bus->carBody = bodyRenderer;
    bus->carRoof = roofRenderer;
    bus->objectsTop = tops;
    bus->seats = seats;
    bus->pointSeats = points;
    // Riders become children of the vehicle as they sit down.
    root->ReserveChildren(root->childCount() + seats.size());
    root->SetActive(true);
    return root;
}

// The figure's mesh sits on a child while the animator and Passenger are on the root, so the model
// can be offset without moving the passenger's own position.
engine::GameObject* BuildPassenger(engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create("Passenger", parent);
    engine::Tweens::Prepare(*root);  // shrinks a little when seated
    root->SetActive(false);
    engine::GameObject* model = engine::GameObject::Create("Model", root);
    auto* renderer = model->AddComponent<engine::MeshRenderer>();
    renderer->mesh = "figure";
    // Wide enough to read at a phone's size: the queue's places are 0.78
    // apart, the seats 0.8.
    renderer->size = {0.7f, 1.5f, 0.62f};
    // Half the height of 1.5, which puts the feet of a mesh centred on its origin at the root's
    // level.
    renderer->offset = {0.0f, 0.75f, 0.0f};
    auto* animator = root->AddComponent<engine::Animator>();
    auto* p = root->AddComponent<Passenger>();
    p->animator = animator;
    p->skinnedMeshRenderer = renderer;
    root->SetActive(true);
    return root;
}

// Unlike the other two builders this one leaves the root inactive, so the helicopter is not
// visible until it is called for.
engine::GameObject* BuildHelicopter(engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create("Helicopter", parent);
    root->SetActive(false);
    engine::GameObject* body = engine::GameObject::Create("Body", root);
    auto* br = body->AddComponent<engine::MeshRenderer>();
    br->mesh = "helicopter-body";
    br->size = {2.2f, 1.6f, 4.2f};
    // With centred meshes the body spans 1.8 to 3.4 in height (2.6 plus or minus 0.8). The rotor
    // at 3.6 sits just above it, and the cable, from 0.1 to 1.9, reaches slightly into its
    // underside. Changing one of these means adjusting the others.
    br->offset = {0.0f, 2.6f, 0.0f};
    br->color = {0.95f, 0.8f, 0.15f, 1.0f};
    engine::GameObject* rotor = engine::GameObject::Create("Rotor", root);
    rotor->transform().SetLocalPosition({0.0f, 3.6f, 0.0f});
    auto* rr = rotor->AddComponent<engine::MeshRenderer>();
    rr->mesh = "rotor";
    rr->size = {7.0f, 0.08f, 0.4f};
    rr->color = {0.2f, 0.2f, 0.22f, 1.0f};
    // The rotor is a child of its own so that it can spin without turning the body or the cable.
    auto* spin = rotor->AddComponent<Rotation>();
    spin->eulers = {0.0f, 900.0f, 0.0f};
    engine::GameObject* hook = engine::GameObject::Create("Hook", root);
    auto* hr = hook->AddComponent<engine::MeshRenderer>();
    hr->mesh = "cable";
    hr->size = {0.06f, 1.8f, 0.06f};
    hr->offset = {0.0f, 1.0f, 0.0f};
    hr->color = {0.15f, 0.15f, 0.15f, 1.0f};
    root->AddComponent<Helicopter>();
    return root;
}

}  // namespace

// Has to run before any of these names is requested from the prefab registry.
void GamePrefabs::Register() {
    for (const char* name : {"Bus4", "Bus6", "Bus10"}) {
        std::string n = name;
        // The builder keeps its own copy of the name, since it is called after this loop has
        // ended.
        engine::Prefabs::Register(n, [n](engine::GameObject* parent) { return BuildVehicle(n, parent); });
    }
    engine::Prefabs::Register("Passenger", [](engine::GameObject* parent) { return BuildPassenger(parent); });
    engine::Prefabs::Register("Helicopter", [](engine::GameObject* parent) { return BuildHelicopter(parent); });
}
