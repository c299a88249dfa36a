#pragma once
// A game-like scene built from engine components only, for the renderer's
// tests and benchmark: a camera fitted as the game fits it, the slots of a
// level and its vehicles from the level file, each vehicle made as its
// template describes (body, roof and roof parts, seats). It draws what the
// game scene will hold without depending on the game's classes.

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "level/Heading.h"
#include "level/LevelFile.h"
#include "level/LevelSpace.h"
#include "level/LevelTemplates.h"

namespace desktoptest {

// The ground renderers the game scene holds.
inline void AddGround() {
    auto* lot = engine::GameObject::Create("Lot")->AddComponent<engine::MeshRenderer>();
    lot->mesh = "lot";
    lot->size = {18.0f, 0.0f, 20.6f};
    lot->offset = {0.0f, 0.0f, -3.2f};
    lot->color = {0.24f, 0.25f, 0.28f, 1.0f};
    auto* path = engine::GameObject::Create("QueuePath")->AddComponent<engine::MeshRenderer>();
    path->mesh = "queue-path";
    path->color = {0.86f, 0.8f, 0.66f, 1.0f};
}

// Distance, tilt and fit close to the game's camera, and its ground.
inline engine::Camera* AddGameCamera(float tiltDegrees = 32.0f) {
    engine::GameObject* object = engine::GameObject::Create("Main Camera");
    object->SetTag(engine::Camera::kMainCameraTag);
    auto* camera = object->AddComponent<engine::Camera>();
    const float distance = 91.221344f;
    const glm::vec3 target{0.0f, 0.0f, 5.1f};
    const float t = glm::radians(tiltDegrees);
    object->transform().SetPosition(target + glm::vec3(0.0f, distance * std::cos(t), -distance * std::sin(t)));
    object->transform().LookAt(target, {0, 0, 1});
    // Narrow screens keep a 20-unit-wide view; this widens it a little for
    // the queue at the right.
    const float aspect = 1080.0f / 1920.0f;
    camera->fieldOfView = glm::degrees(2.0f * std::atan2(11.0f / aspect, distance));
    camera->farClipPlane = 500.0f;
    AddGround();
    return camera;
}

struct Vehicle {
    engine::GameObject* root = nullptr;
    glm::vec4 color{1.0f};
    std::vector<engine::GameObject*> roofParts, seats;
};

class SceneBuilder {
public:
    static constexpr glm::vec4 kPalette[] = {
        {0.90f, 0.20f, 0.20f, 1}, {0.20f, 0.45f, 0.95f, 1}, {0.25f, 0.80f, 0.30f, 1}, {0.98f, 0.80f, 0.15f, 1},
        {0.65f, 0.30f, 0.85f, 1}, {0.98f, 0.50f, 0.10f, 1}, {0.20f, 0.85f, 0.85f, 1}, {0.95f, 0.45f, 0.70f, 1},
    };

    const engine::Material* MaterialFor(int colorId) {
        const glm::vec4& c = kPalette[static_cast<std::size_t>(colorId) % std::size(kPalette)];
        materials_.push_back(engine::Material{"Color" + std::to_string(colorId), c});
        return &materials_.back();
    }

    static engine::MeshRenderer* AddShape(engine::GameObject* parent, const LevelTemplates::Shape& shape,
                                          const std::string& name, const engine::Material* material) {
        engine::GameObject* o = engine::GameObject::Create(name, parent);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = shape.mesh;
        r->size = shape.size;
        r->offset = shape.offset;
        r->material = material;
        return r;
    }

    Vehicle AddVehicle(int carSize, glm::vec3 position, glm::quat rotation, int colorId, bool parked = false) {
        static const char* kNames[] = {"Bus4", "Bus6", "Bus10"};
        const LevelTemplates::Vehicle t = LevelTemplates::LoadVehicle(kNames[std::clamp(carSize, 0, 2)]);
        const engine::Material* material = MaterialFor(colorId);
        Vehicle v;
        v.color = material->color;
        v.root = engine::GameObject::Create(t.poolType);
        v.root->transform().SetPosition(position);
        v.root->transform().SetRotation(rotation);
        v.root->transform().SetLocalScale(glm::vec3(LevelSpace::kScaleMap));
        AddShape(v.root, t.body, "Body", material);
        for (const auto& part : t.objectsTop) {
            auto* r = AddShape(v.root, part, part.name, material);
            r->gameObject().SetActive(!parked);
            v.roofParts.push_back(&r->gameObject());
        }
        for (const auto& seat : t.seats) {
            LevelTemplates::Shape shape{seat.name, "seat", {0.5f, 0.3f, 0.5f}, seat.position};
            auto* r = AddShape(v.root, shape, seat.name, nullptr);
            r->gameObject().SetActive(parked);
            v.seats.push_back(&r->gameObject());
        }
        vehicles_.push_back(v);
        return v;
    }

    // The vehicles of level `n` where its file places them; false if the
    // file cannot be read.
    bool AddLevelVehicles(int n) {
        std::optional<std::string> text = engine::Resources::LoadText("Jsons/Level" + std::to_string(n));
        if (!text) return false;
        std::optional<LevelDataWrapper> level = LevelFile::Parse(*text, true);
        if (!level) return false;
        for (const CarInfo& car : level->LevelData.CarInfo)
            AddVehicle(car.carSize, LevelSpace::ToWorld(car.carPosition.x, car.carPosition.y),
                       Heading::ToQuaternion(car.carDirection), car.carColor);
        return true;
    }

    static engine::GameObject* AddSlot(const std::string& name, glm::vec3 position, bool locked) {
        engine::GameObject* slot = engine::GameObject::Create(name);
        slot->SetTag("Parking");
        slot->transform().SetPosition(position);
        engine::GameObject::Create("GroupAds", slot)->SetActive(locked);
        engine::GameObject::Create("GroupNormal", slot)->SetActive(!locked);
        return slot;
    }

    void AddSlots(int open, int locked) {
        for (int i = 0; i < open + locked; ++i)
            AddSlot("Parking" + std::to_string(i), {-5.0f + 2.5f * static_cast<float>(i), 0.0f, 10.5f}, i >= open);
    }

    const std::vector<Vehicle>& vehicles() const { return vehicles_; }

private:
    std::deque<engine::Material> materials_;  // stable addresses for the renderers
    std::vector<Vehicle> vehicles_;
};

}  // namespace desktoptest
