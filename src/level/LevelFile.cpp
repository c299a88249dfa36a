/*
 * Maps level file text to the level records and back through nlohmann's from_json and to_json
 * hooks. LevelFile::Parse turns the text into a JSON tree, and each record's from_json hands its
 * members to Read, which picks a ReadValue by the field's type and so descends into nested records
 * and lists. A value that does not fit throws LevelFormatError, which Parse turns into an empty
 * result, so no half-filled record gets out. Write goes the other way, building the tree with the
 * to_json functions and dumping it.
 */
#include "level/LevelFile.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/JsonDocument.h"

using nlohmann::json;

namespace {

[[noreturn]] void Fail(const char* member, const char* expected) {
    throw LevelFormatError(fmt::format("member \"{}\" is not {}", member, expected));
}

// Needed because nlohmann's find on a non-object just reports nothing found: without this check a
// root such as [] would pass as a record full of defaults.
void RequireObject(const json& j, const char* what) {
    if (!j.is_object()) throw LevelFormatError(fmt::format("{} is not an object", what));
}

// Reads one value; `member` names it in the error.
void ReadValue(const json& j, const char* member, int& out) {
    if (j.is_number_integer()) {
        const std::int64_t v = j.get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            Fail(member, "a 32-bit integer");
        out = static_cast<int>(v);
        return;
    }
    if (j.is_number_unsigned()) {
        const std::uint64_t v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            Fail(member, "a 32-bit integer");
        out = static_cast<int>(v);
        return;
    }
    // A number written with a fraction part ends up here too, even 3.0, because nlohmann stores it
    // as floating point.
    Fail(member, "an integer");
}

// Whole numbers are accepted, so 7 reads as 7.0f. The range is tested on the double before it is
// narrowed: 3.5e38 is refused because the largest float is about 3.4e38.
void ReadValue(const json& j, const char* member, float& out) {
    if (!j.is_number()) Fail(member, "a number");
    const double v = j.get<double>();
    // Converting a double beyond the float range is undefined behaviour.
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        Fail(member, "a 32-bit float");
    out = static_cast<float>(v);
}

// Takes the record types, as the int, float and vector overloads are better matches for their own
// types. Testing for an object here, before from_json does, lets the error name the member, such
// as "carPosition".
template <typename Record>
void ReadValue(const json& j, const char* member, Record& out) {
    if (!j.is_object()) Fail(member, "an object");
    from_json(j, out);
}

// Elements are read under the array's own name, so GuestColor [1, "a"] fails with member
// "GuestColor" is not an integer, without telling which element. Whatever the list held before is
// dropped, and an empty array gives an empty list.
template <typename T>
void ReadValue(const json& j, const char* member, std::vector<T>& out) {
    if (!j.is_array()) Fail(member, "an array");
    out.clear();
    out.reserve(j.size());
    for (const json& element : j) {
        T value{};
        ReadValue(element, member, value);
        out.push_back(std::move(value));
    }
}

// An absent member keeps the default the record was made with.
template <typename T>
void Read(const json& object, const char* member, T& out) {
    // Only absence is forgiven: a member present as null goes on to ReadValue and fails there, as
    // null is no number, object or array.
    auto it = object.find(member);
    if (it != object.end()) ReadValue(*it, member, out);
}

}  // namespace

void from_json(const json& j, Normalized& v) {
    RequireObject(j, "normalized");
    Read(j, "x", v.x);
    Read(j, "y", v.y);
    Read(j, "z", v.z);
    Read(j, "magnitude", v.magnitude);
    Read(j, "sqrMagnitude", v.sqrMagnitude);
}

void from_json(const json& j, CarPosition& v) {
    RequireObject(j, "position");
    Read(j, "x", v.x);
    Read(j, "y", v.y);
    Read(j, "z", v.z);
    Read(j, "normalized", v.normalized);
    Read(j, "magnitude", v.magnitude);
    Read(j, "sqrMagnitude", v.sqrMagnitude);
}

// The cast picks the CarPosition overload; without it the call would resolve to this function
// again and never end.
void from_json(const json& j, ConveyorBeltPosition& v) { from_json(j, static_cast<CarPosition&>(v)); }

void from_json(const json& j, GaragePosition& v) {
    RequireObject(j, "garagePosition");
    Read(j, "x", v.x);
    Read(j, "y", v.y);
    Read(j, "z", v.z);
}

void from_json(const json& j, CarInfo& v) {
    RequireObject(j, "car");
    Read(j, "carColor", v.carColor);
    Read(j, "carSize", v.carSize);
    Read(j, "carPosition", v.carPosition);
    Read(j, "carDirection", v.carDirection);
}

void from_json(const json& j, GarageInfo& v) {
    RequireObject(j, "garage");
    Read(j, "garagePosition", v.garagePosition);
    Read(j, "direction", v.direction);
    Read(j, "cars", v.cars);
}

void from_json(const json& j, ConveyorBeltInfo& v) {
    RequireObject(j, "belt");
    Read(j, "conveyorBeltPosition", v.conveyorBeltPosition);
    Read(j, "cars", v.cars);
}

void from_json(const json& j, LevelData& v) {
    RequireObject(j, "LevelData");
    Read(j, "LevelScaleFactor", v.LevelScaleFactor);
    Read(j, "ParkingSpaceInit", v.ParkingSpaceInit);
    Read(j, "GuestColor", v.GuestColor);
    Read(j, "CarInfo", v.CarInfo);
    Read(j, "GarageInfo", v.GarageInfo);
    Read(j, "ConveyorBeltInfo", v.ConveyorBeltInfo);
}

void from_json(const json& j, LevelDataWrapper& v) {
    RequireObject(j, "the root");
    Read(j, "LevelData", v.LevelData);
}

void to_json(json& j, const Normalized& v) {
    j = json{{"x", v.x}, {"y", v.y}, {"z", v.z}, {"magnitude", v.magnitude}, {"sqrMagnitude", v.sqrMagnitude}};
}

// The vector extras are written only when set: nothing reads them, absent
// members read back as 0, and leaving them out keeps files small enough to
// parse within a frame.
void to_json(json& j, const CarPosition& v) {
    j = json{{"x", v.x}, {"y", v.y}, {"z", v.z}};
    const Normalized& n = v.normalized;
    if (n.x != 0 || n.y != 0 || n.z != 0 || n.magnitude != 0 || n.sqrMagnitude != 0) j["normalized"] = n;
    if (v.magnitude != 0) j["magnitude"] = v.magnitude;
    if (v.sqrMagnitude != 0) j["sqrMagnitude"] = v.sqrMagnitude;
}

void to_json(json& j, const ConveyorBeltPosition& v) { to_json(j, static_cast<const CarPosition&>(v)); }

void to_json(json& j, const GaragePosition& v) { j = json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }

void to_json(json& j, const CarInfo& v) {
    j = json{{"carColor", v.carColor},
             {"carSize", v.carSize},
             {"carPosition", v.carPosition},
             {"carDirection", v.carDirection}};
}

void to_json(json& j, const GarageInfo& v) {
    j = json{{"garagePosition", v.garagePosition}, {"direction", v.direction}, {"cars", v.cars}};
}

void to_json(json& j, const ConveyorBeltInfo& v) {
    j = json{{"conveyorBeltPosition", v.conveyorBeltPosition}, {"cars", v.cars}};
}

void to_json(json& j, const LevelData& v) {
    j = json{{"LevelScaleFactor", v.LevelScaleFactor}, {"ParkingSpaceInit", v.ParkingSpaceInit},
             {"GuestColor", v.GuestColor},             {"CarInfo", v.CarInfo},
             {"GarageInfo", v.GarageInfo},             {"ConveyorBeltInfo", v.ConveyorBeltInfo}};
}

void to_json(json& j, const LevelDataWrapper& v) { j = json{{"LevelData", v.LevelData}}; }

std::optional<LevelDataWrapper> LevelFile::Parse(std::string_view text, bool requireLevelData, std::string* why) {
    // No exceptions from the parser: a broken document is an ordinary outcome.
    std::string fault;
    std::optional<json> parsed = engine::JsonDocument::Parse(text, fault);
    if (!parsed) {
        if (why) *why = "not JSON: " + fault;
        return std::nullopt;
    }
    const json& document = *parsed;
    // Without this check a root of {} would map to a level with no passengers or vehicles, since
    // absent members keep their defaults. It tests presence only; a LevelData that is not an
    // object is caught by the mapping below.
    if (requireLevelData && (!document.is_object() || !document.contains("LevelData"))) {
        if (why) *why = "no LevelData member";
        return std::nullopt;
    }
    try {
        LevelDataWrapper wrapper;
        from_json(document, wrapper);
        const LevelData& d = wrapper.LevelData;
        // Vehicles are summed over all three sources: 100 in the lot, two garages of 3 and a belt
        // of 4 make 110. Both limits are inclusive, so 500 vehicles pass and 501 do not.
        std::size_t vehicles = d.CarInfo.size();
        for (const GarageInfo& g : d.GarageInfo) vehicles += g.cars.size();
        for (const ConveyorBeltInfo& b : d.ConveyorBeltInfo) vehicles += b.cars.size();
        if (d.GuestColor.size() > kMaxPassengers) {
            if (why) *why = fmt::format("{} passengers, more than the {} a level may hold", d.GuestColor.size(), kMaxPassengers);
            return std::nullopt;
        }
        if (vehicles > kMaxVehicles) {
            if (why) *why = fmt::format("{} vehicles, more than the {} a level may hold", vehicles, kMaxVehicles);
            return std::nullopt;
        }
        return wrapper;
    } catch (const LevelFormatError& e) {
        if (why) *why = e.what();
        return std::nullopt;
    }
}

// nlohmann keeps object members sorted by name, so the file lists CarInfo before LevelScaleFactor
// whatever order to_json names them in. Floats are held as doubles, so 0.1f is written as
// 0.10000000149011612 and reads back as the same float.
std::string LevelFile::Write(const LevelDataWrapper& wrapper, int indent) {
    return json(wrapper).dump(indent);
}
