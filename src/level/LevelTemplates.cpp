/*
 * Reads template numbers from JSON over built-in defaults, all or nothing per template. A loader
 * fills a second copy of the defaults and returns it only if the members present all read and its
 * final checks pass; otherwise the untouched defaults go back. Get finds a member, Read takes
 * apart a nested type, and Within adds the member's name to a fault on its way up to the loader's
 * catch. Faults end in ReportOnce, whose memory of past lines is shared by all loaders.
 */
#include "level/LevelTemplates.h"

#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/JsonDocument.h"
#include "engine/Log.h"
#include "engine/Resources.h"

using nlohmann::json;

namespace {

// Every prefab built from a template reads it, so a fault of one file would
// be said once per vehicle; it is said once per text of the file instead,
// and again after the asset folders change.
void ReportOnce(const std::string& text, const std::string& line) {
    static unsigned generation = 0;
    static std::set<std::pair<std::string, std::string>> said;
    // A new generation forgets what was said, so a fault that is still there is reported again.
    if (generation != engine::Resources::Generation()) {
        generation = engine::Resources::Generation();
        said.clear();
    }
    // Insertion succeeds only for a new pair of text and line, so a file edited but still faulty
    // is reported again.
    if (said.emplace(text, line).second) engine::Log::Error(line);
}

// The raw text travels with the parsed value because later faults are reported under it.
struct Document {
    json value;
    std::string text;
};

// The template document, or nothing (with one error line naming it).
std::optional<Document> LoadDocument(std::string_view name) {
    const std::string path = "Prefabs/" + std::string(name);
    std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) {
        // There is no text to key on, so the path inside the line is what keeps missing templates
        // apart.
        ReportOnce({}, fmt::format("Template {} is not found; using built-in values", path));
        return std::nullopt;
    }
    std::string why;
    std::optional<json> document = engine::JsonDocument::Parse(*text, why);
    // The object check matters because find on another kind of JSON value reports every member as
    // absent, which would give the defaults without an error line.
    if (!document || !document->is_object()) {
        ReportOnce(*text, fmt::format("Template {} is not a JSON object ({}); using built-in values", path,
                                      document ? "another kind of value" : why));
        return std::nullopt;
    }
    return Document{std::move(*document), std::move(*text)};
}

// A member that does not read, with its place in the template
// ("seats[2].position").
struct MemberFault : std::runtime_error {
    // Empty when Expect throws; each enclosing Within then puts its own step in front.
    std::string path;
    MemberFault(std::string at, const std::string& reason) : std::runtime_error(reason), path(std::move(at)) {}
};

// The library's message without its "[json.exception.type_error.302] " tag.
std::string Reason(const json::exception& e) {
    std::string_view text = e.what();
    // A message without that prefix is kept whole. The view points into the exception's own text,
    // so the result is copied out.
    if (const std::size_t end = text.find("] "); text.starts_with("[json.exception") && end != std::string_view::npos)
        text.remove_prefix(end + 2);
    return std::string(text);
}

// Runs `read` for the member at `step`, so a fault below it names its path.
template <typename Read>
void Within(const std::string& step, Read read) {
    // For a bad position in the third seat, the path grows from "position" to "[2].position" and
    // then to "seats[2].position": a step starting with a bracket is joined without a dot.
    try {
        read();
    } catch (MemberFault& fault) {
        if (fault.path.empty()) fault.path = step;
        else fault.path = step + (fault.path.starts_with('[') ? "" : ".") + fault.path;
        // Rethrows the same object, which was changed through the reference, so the longer path
        // reaches the next Within.
        throw;
    } catch (const json::exception& e) {
        // Only the innermost Within sees a library exception; the outer ones already get a
        // MemberFault.
        throw MemberFault(step, Reason(e));
    }
}

// Points into the document, so it must not outlive it. A member that is present but null is not
// absent: it goes to the reader and faults there.
const json* Member(const json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

void Expect(const json& value, bool ok, const char* what) {
    if (!ok) throw MemberFault({}, fmt::format("{} is not {}", engine::JsonDocument::Excerpt(value), what));
}

// Readers keep the default when the member is absent; a member of the wrong
// type throws MemberFault, which the loaders turn into one error line.
void Get(const json& j, const char* key, float& out) {
    if (const json* v = Member(j, key)) Within(key, [&] { out = v->get<float>(); });
}
void Get(const json& j, const char* key, std::string& out) {
    if (const json* v = Member(j, key)) Within(key, [&] { out = v->get<std::string>(); });
}
void Get(const json& j, const char* key, glm::vec3& out) {
    const json* v = Member(j, key);
    if (!v) return;
    Within(key, [&] {
        Expect(*v, v->is_array() && v->size() == 3, "[x, y, z]");
        // All three numbers are read before out is assigned. A wrong element is reported under the
        // member's name, without its index.
        out = {v->at(0).get<float>(), v->at(1).get<float>(), v->at(2).get<float>()};
    });
}
void Read(const json& j, LevelTemplates::Box& out) {
    Expect(j, j.is_object(), "an object");
    Get(j, "center", out.center);
    Get(j, "size", out.size);
    Get(j, "layer", out.layer);
}
void Read(const json& j, LevelTemplates::Shape& out) {
    Expect(j, j.is_object(), "an object");
    Get(j, "name", out.name);
    Get(j, "mesh", out.mesh);
    Get(j, "size", out.size);
    Get(j, "offset", out.offset);
}
void Read(const json& j, LevelTemplates::Point& out) {
    Expect(j, j.is_object(), "an object");
    Get(j, "name", out.name);
    Get(j, "position", out.position);
}
// Serves Box, Shape and Point through their Read overloads; float, string and vec3 prefer the
// plain functions above, and vectors the more specialised template below. Members left out keep
// their value: a "building" with only a size keeps its centre and its "Obstacle" layer.
template <typename T>
void Get(const json& j, const char* key, T& out) {
    if (const json* v = Member(j, key)) Within(key, [&] { Read(*v, out); });
}
// A list replaces the built-in one whole.
template <typename T>
void Get(const json& j, const char* key, std::vector<T>& out) {
    const json* v = Member(j, key);
    if (!v) return;
    Within(key, [&] {
        Expect(*v, v->is_array(), "a list");
        out.clear();
        for (std::size_t i = 0; i < v->size(); ++i) {
            // Starts from the type's own defaults, not from the built-in element at the same
            // index.
            T element;
            Within(fmt::format("[{}]", i), [&] { Read((*v)[i], element); });
            out.push_back(std::move(element));
        }
    });
}

void ReportFault(const Document& doc, std::string_view name, const MemberFault& fault) {
    ReportOnce(doc.text, fmt::format("Template Prefabs/{}: {}: {}; using built-in values", name, fault.path,
                                     fault.what()));
}

// Any name other than "Bus6" and "Bus10" gets the four-seat figures, so an unknown name still
// yields a complete vehicle.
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
    // Centred at half its height, so the box stands on y = 0.
    v.collider = {{0, size.y / 2, 0}, size, "Bus"};
    // With offsets as centres, the body fills the lower 60% of the height and the roof runs from
    // about 60.5% to 95.5%, just clear of it.
    v.body = {"CarBody", "vehicle-body", {size.x, size.y * 0.6f, size.z}, {0, size.y * 0.3f, 0}};
    v.roof = {"CarRoof", "vehicle-roof", {size.x * 0.9f, size.y * 0.35f, size.z * 0.7f}, {0, size.y * 0.78f, 0}};
    v.objectsTop = {v.roof};
    for (int i = 0; i < seats; ++i) {
        // Seats go in rows of two, spread evenly over the length less 0.5 at each end. With 4
        // seats and length 2.6 there are 2 rows: -0.8 + 1.6 * 0.5 / 2 = -0.4 and -0.8 + 1.6 * 1.5
        // / 2 = 0.4.
        const float z = -size.z / 2 + 0.5f + (size.z - 1.0f) * (static_cast<float>(i / 2) + 0.5f) /
                                                  static_cast<float>((seats + 1) / 2);
        const glm::vec3 p{i % 2 == 0 ? -0.4f : 0.4f, 0.6f, z};
        v.seats.push_back({"Seat" + std::to_string(i), p});
        // Pushed in step with seats, so one index means the same seat in both lists.
        v.pointSeats.push_back({"PointSeat" + std::to_string(i), p + glm::vec3(0, 0.1f, 0)});
    }
    return v;
}

}  // namespace

LevelTemplates::Vehicle LevelTemplates::LoadVehicle(std::string_view name) {
    // poolType is set from the name here and is not read from the file.
    Vehicle v = BuiltinVehicle(name);
    std::optional<Document> doc = LoadDocument(name);
    if (!doc) return v;
    try {
        const json& j = doc->value;
        Vehicle read = v;
        Get(j, "maxSpeed", read.maxSpeed);
        Get(j, "rotationSpeed", read.rotationSpeed);
        Get(j, "currentMoveSpeed", read.currentMoveSpeed);
        Get(j, "offsetParking", read.offsetParking);
        Get(j, "posBouceY", read.posBouceY);
        Get(j, "collider", read.collider);
        Get(j, "body", read.body);
        Get(j, "roof", read.roof);
        Get(j, "objectsTop", read.objectsTop);
        Get(j, "seats", read.seats);
        Get(j, "pointSeats", read.pointSeats);
        // Overrides whatever layer the file gives.
        read.collider.layer = "Bus";
        // Lists are replaced separately, so a file with five seats and no pointSeats would pair 5
        // with the built-in 4; that is refused, as are two empty lists.
        if (read.seats.size() != read.pointSeats.size() || read.seats.empty()) {
            ReportOnce(doc->text, fmt::format("Template Prefabs/{}: seats and pointSeats differ in count ({} and {}); "
                                              "using built-in values",
                                              name, read.seats.size(), read.pointSeats.size()));
            return v;
        }
        return read;
    } catch (const MemberFault& fault) {
        ReportFault(*doc, name, fault);
        return v;
    }
}

LevelTemplates::Garage LevelTemplates::LoadGarage() {
    Garage g;
    std::optional<Document> doc = LoadDocument("Garage");
    if (!doc) return g;
    try {
        const json& j = doc->value;
        Garage read = g;
        Get(j, "building", read.building);
        Get(j, "exitArea", read.exitArea);
        Get(j, "pointSpawn1", read.pointSpawn1);
        Get(j, "pointSpawn2", read.pointSpawn2);
        // The label has no type of its own, so its object is opened by hand; the Within makes a
        // fault below it read "label.position".
        if (const json* label = Member(j, "label"))
            Within("label", [&] {
                Expect(*label, label->is_object(), "an object");
                Get(*label, "position", read.labelPosition);
            });
        return read;
    } catch (const MemberFault& fault) {
        ReportFault(*doc, "Garage", fault);
        return g;
    }
}

LevelTemplates::ConveyorBelt LevelTemplates::LoadConveyorBelt() {
    ConveyorBelt b;
    std::optional<Document> doc = LoadDocument("ConveyorBelt");
    if (!doc) return b;
    try {
        const json& j = doc->value;
        ConveyorBelt read = b;
        Get(j, "speed", read.speed);
        Get(j, "speedBelt", read.speedBelt);
        Get(j, "spaceBetweenCar", read.spaceBetweenCar);
        Get(j, "surface", read.surface);
        Get(j, "pointSpawn1", read.pointSpawn1);
        Get(j, "pointSpawn2", read.pointSpawn2);
        // Zero and negative spacing are refused, and written this way the test would refuse a NaN
        // as well.
        if (!(read.spaceBetweenCar > 0)) {
            ReportOnce(doc->text, "Template Prefabs/ConveyorBelt: spaceBetweenCar must be positive; using built-in values");
            return b;
        }
        return read;
    } catch (const MemberFault& fault) {
        ReportFault(*doc, "ConveyorBelt", fault);
        return b;
    }
}

LevelTemplates::Effect LevelTemplates::LoadEffect(std::string_view name) {
    // Every effect shares these defaults, so a name without a file gives a "sparkle" of duration
    // 0.5 and lifetime 0.7.
    Effect fx;
    std::optional<Document> doc = LoadDocument(name);
    if (!doc) return fx;
    try {
        const json& j = doc->value;
        Effect read = fx;
        Get(j, "kind", read.kind);
        Get(j, "duration", read.duration);
        Get(j, "lifetime", read.lifetime);
        return read;
    } catch (const MemberFault& fault) {
        ReportFault(*doc, name, fault);
        return fx;
    }
}
