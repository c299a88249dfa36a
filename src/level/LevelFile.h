#pragma once
// Level files in and out. The file's member names are the record fields,
// spelled exactly. Mapping is strict about types and lenient about absence:
// a member of the wrong type (text for a number, a fraction or a value beyond
// 32 bits for an integer, a number too large for a float) fails the whole
// file, while an absent member keeps its default (0, empty arrays).
//
// from_json / to_json below are what nlohmann's get<T>() and json(T) find, so
// JsonHelper works on these records too. from_json throws LevelFormatError.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "level/LevelDataWrapper.h"

struct LevelFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class LevelFile {
public:
    static constexpr const char* kFileNotFound = "JSON file is not found";
    static constexpr const char* kParseFailed = "Failed to parse JSON data.";

    // Most passengers and vehicles (lot, garages and belts together) a level
    // may hold: far above any designed level, low enough that a play stays
    // quick. The game and `levels check` refuse a larger file alike.
    static constexpr std::size_t kMaxPassengers = 10000;
    static constexpr std::size_t kMaxVehicles = 500;

    // The wrapper for `text`, or nothing when it is not JSON, not an object,
    // a member does not map, or it holds more than the limits above. `requireLevelData` also refuses a root
    // without a LevelData member. `why`, when given, receives the fault.
    static std::optional<LevelDataWrapper> Parse(std::string_view text, bool requireLevelData = false,
                                                 std::string* why = nullptr);
    // The file text for `wrapper`; indent < 0 writes one line.
    static std::string Write(const LevelDataWrapper& wrapper, int indent = 2);
};

void from_json(const nlohmann::json& j, Normalized& v);
void from_json(const nlohmann::json& j, CarPosition& v);
void from_json(const nlohmann::json& j, ConveyorBeltPosition& v);
void from_json(const nlohmann::json& j, GaragePosition& v);
void from_json(const nlohmann::json& j, CarInfo& v);
void from_json(const nlohmann::json& j, GarageInfo& v);
void from_json(const nlohmann::json& j, ConveyorBeltInfo& v);
void from_json(const nlohmann::json& j, LevelData& v);
void from_json(const nlohmann::json& j, LevelDataWrapper& v);

void to_json(nlohmann::json& j, const Normalized& v);
void to_json(nlohmann::json& j, const CarPosition& v);
void to_json(nlohmann::json& j, const ConveyorBeltPosition& v);
void to_json(nlohmann::json& j, const GaragePosition& v);
void to_json(nlohmann::json& j, const CarInfo& v);
void to_json(nlohmann::json& j, const GarageInfo& v);
void to_json(nlohmann::json& j, const ConveyorBeltInfo& v);
void to_json(nlohmann::json& j, const LevelData& v);
void to_json(nlohmann::json& j, const LevelDataWrapper& v);
