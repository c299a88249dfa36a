#include "level/LevelTemplates.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/JsonDocument.h"
#include "engine/Log.h"
#include "engine/Resources.h"

using nlohmann::json;

namespace {

// The template document, or nothing (with one error line naming it).
std::optional<json> LoadDocument(std::string_view name) {
    const std::string path = "Prefabs/" + std::string(name);
    std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Log::Errorf("Template {} is not found; using built-in values", path);
        return std::nullopt;
    }
    std::string why;
    std::optional<json> document = engine::JsonDocument::Parse(*text, why);
    if (!document || !document->is_object()) {
        engine::Log::Errorf("Template {} is not a JSON object ({}); using built-in values", path,
                            document ? "another kind of value" : why);
        return std::nullopt;
    }
    return document;
}

// Readers keep the default when the member is absent; a wrong type throws
// json::type_error, which the loaders turn into one error line.
void Get(const json& j, const char* key, float& out) {
    if (auto it = j.find(key); it != j.end()) out = it->get<float>();
}
void Get(const json& j, const char* key, std::string& out) {
    if (auto it = j.find(key); it != j.end()) out = it->get<std::string>();
}
void Get(const json& j, const char* key, glm::vec3& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_array() || it->size() != 3) throw json::type_error::create(302, std::string(key) + " is not [x, y, z]", &*it);
    out = {it->at(0).get<float>(), it->at(1).get<float>(), it->at(2).get<float>()};
}
void Get(const json& j, const char* key, LevelTemplates::Box& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    Get(*it, "center", out.center);
    Get(*it, "size", out.size);
    Get(*it, "layer", out.layer);
}
void Get(const json& j, const char* key, LevelTemplates::Shape& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    Get(*it, "name", out.name);
    Get(*it, "mesh", out.mesh);
    Get(*it, "size", out.size);
    Get(*it, "offset", out.offset);
}
void Get(const json& j, const char* key, std::vector<LevelTemplates::Shape>& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    out.clear();
    for (const json& e : *it) {
        LevelTemplates::Shape s;
        Get(e, "name", s.name);
        Get(e, "mesh", s.mesh);
        Get(e, "size", s.size);
        Get(e, "offset", s.offset);
        out.push_back(s);
    }
}
void Get(const json& j, const char* key, std::vector<LevelTemplates::Point>& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    out.clear();
    for (const json& e : *it) {
        LevelTemplates::Point p;
        Get(e, "name", p.name);
        Get(e, "position", p.position);
        out.push_back(p);
    }
}

LevelTemplates::Vehicle BuiltinVehicle(std::string_view name) {
    LevelTemplates::Vehicle v;
    v.poolType = std::string(name);
    int seats = 4;
    glm::vec3 size{1.6f, 1.2f, 2.6f};
    if (name == "Bus6") {
        seats = 6;
        size = {1.8f, 1.4f, 3.4f};
    } else if (name == "Bus10") {
        seats = 10;
        size = {2.0f, 1.6f, 4.6f};
        v.maxSpeed = v.currentMoveSpeed = 28;
    }
    v.collider = {{0, size.y / 2, 0}, size, "Bus"};
    v.body = {"CarBody", "vehicle-body", {size.x, size.y * 0.6f, size.z}, {0, size.y * 0.3f, 0}};
    v.roof = {"CarRoof", "vehicle-roof", {size.x * 0.9f, size.y * 0.35f, size.z * 0.7f}, {0, size.y * 0.78f, 0}};
    v.objectsTop = {v.roof};
    for (int i = 0; i < seats; ++i) {
        const float z = -size.z / 2 + 0.5f + (size.z - 1.0f) * (static_cast<float>(i / 2) + 0.5f) /
                                                  static_cast<float>((seats + 1) / 2);
        const glm::vec3 p{i % 2 == 0 ? -0.4f : 0.4f, 0.6f, z};
        v.seats.push_back({"Seat" + std::to_string(i), p});
        v.pointSeats.push_back({"PointSeat" + std::to_string(i), p + glm::vec3(0, 0.1f, 0)});
    }
    return v;
}

}  // namespace

LevelTemplates::Vehicle LevelTemplates::LoadVehicle(std::string_view name) {
    Vehicle v = BuiltinVehicle(name);
    std::optional<json> doc = LoadDocument(name);
    if (!doc) return v;
    try {
        Vehicle read = v;
        Get(*doc, "maxSpeed", read.maxSpeed);
        Get(*doc, "rotationSpeed", read.rotationSpeed);
        Get(*doc, "currentMoveSpeed", read.currentMoveSpeed);
        Get(*doc, "offsetParking", read.offsetParking);
        Get(*doc, "posBouceY", read.posBouceY);
        Get(*doc, "collider", read.collider);
        Get(*doc, "body", read.body);
        Get(*doc, "roof", read.roof);
        Get(*doc, "objectsTop", read.objectsTop);
        Get(*doc, "seats", read.seats);
        Get(*doc, "pointSeats", read.pointSeats);
        read.collider.layer = "Bus";
        if (read.seats.size() != read.pointSeats.size() || read.seats.empty()) {
            engine::Log::Errorf("Template {}: seats and pointSeats differ in count; using built-in values", name);
            return v;
        }
        return read;
    } catch (const json::exception& e) {
        engine::Log::Errorf("Template {}: {}; using built-in values", name, e.what());
        return v;
    }
}

LevelTemplates::Garage LevelTemplates::LoadGarage() {
    Garage g;
    std::optional<json> doc = LoadDocument("Garage");
    if (!doc) return g;
    try {
        Garage read = g;
        Get(*doc, "building", read.building);
        Get(*doc, "exitArea", read.exitArea);
        Get(*doc, "pointSpawn1", read.pointSpawn1);
        Get(*doc, "pointSpawn2", read.pointSpawn2);
        if (auto it = doc->find("label"); it != doc->end()) Get(*it, "position", read.labelPosition);
        return read;
    } catch (const json::exception& e) {
        engine::Log::Errorf("Template Garage: {}; using built-in values", e.what());
        return g;
    }
}

LevelTemplates::ConveyorBelt LevelTemplates::LoadConveyorBelt() {
    ConveyorBelt b;
    std::optional<json> doc = LoadDocument("ConveyorBelt");
    if (!doc) return b;
    try {
        ConveyorBelt read = b;
        Get(*doc, "speed", read.speed);
        Get(*doc, "speedBelt", read.speedBelt);
        Get(*doc, "spaceBetweenCar", read.spaceBetweenCar);
        Get(*doc, "surface", read.surface);
        Get(*doc, "pointSpawn1", read.pointSpawn1);
        Get(*doc, "pointSpawn2", read.pointSpawn2);
        if (read.spaceBetweenCar <= 0) {
            engine::Log::Error("Template ConveyorBelt: spaceBetweenCar must be positive; using built-in values");
            return b;
        }
        return read;
    } catch (const json::exception& e) {
        engine::Log::Errorf("Template ConveyorBelt: {}; using built-in values", e.what());
        return b;
    }
}

LevelTemplates::Effect LevelTemplates::LoadEffect(std::string_view name) {
    Effect fx;
    std::optional<json> doc = LoadDocument(name);
    if (!doc) return fx;
    try {
        Effect read = fx;
        Get(*doc, "kind", read.kind);
        Get(*doc, "duration", read.duration);
        Get(*doc, "lifetime", read.lifetime);
        return read;
    } catch (const json::exception& e) {
        engine::Log::Errorf("Template {}: {}; using built-in values", name, e.what());
        return fx;
    }
}
