#pragma once
// JSON documents on disk and in the assets: reading with one clear error line
// for whatever is wrong (missing, unreadable, not JSON), tuning values read
// with in-code defaults, and writes that never leave half a file behind.
//
//   auto doc = engine::JsonFile::ReadResource("Prefabs/Bus4");
//   float speed = engine::JsonFile::Value(doc.value_or(nullptr), "speed", 12.0f, "Prefabs/Bus4");

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace engine {

class JsonFile {
public:
    using Json = nlohmann::json;

    // `origin` names the text in the error line (a path, a resource name).
    static std::optional<Json> Parse(std::string_view text, std::string_view origin);
    static std::optional<Json> Read(const std::filesystem::path& file);
    // A missing resource is an error here: asking for a document by name means
    // the game ships it.
    static std::optional<Json> ReadResource(std::string_view name);
    // Writes through a temporary file renamed over the target, so a crash
    // leaves either the old document or the new one, whole.
    static bool Write(const std::filesystem::path& file, const Json& document, int indent = 2);
    // The same for a text kept byte for byte (a downloaded body cached as it came).
    static bool WriteText(const std::filesystem::path& file, std::string_view text);

    // Member `key` of `object` as T (a number, bool or std::string). Missing
    // (or `object` not an object) gives `fallback` quietly; present with the
    // wrong type, or a number T cannot hold, gives `fallback` with an error line.
    template <typename T>
    static T Value(const Json& object, std::string_view key, T fallback, std::string_view origin = {});

private:
    static void ReportBadValue(std::string_view origin, std::string_view key, const Json& value,
                               std::string_view expected);
};

template <typename T>
T JsonFile::Value(const Json& object, std::string_view key, T fallback, std::string_view origin) {
    if (!object.is_object()) return fallback;
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    const Json& v = *it;
    if constexpr (std::is_same_v<T, bool>) {
        if (v.is_boolean()) return v.get<bool>();
        ReportBadValue(origin, key, v, "true or false");
    } else if constexpr (std::is_integral_v<T>) {
        if (v.is_number_integer()) {
            // Compare in the signedness the value was stored with, so a large
            // unsigned value never wraps into range.
            if (v.is_number_unsigned()) {
                auto u = v.get<std::uint64_t>();
                if (u <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return static_cast<T>(u);
            } else {
                auto i = v.get<std::int64_t>();
                if (i >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                    (i < 0 || static_cast<std::uint64_t>(i) <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
                    return static_cast<T>(i);
            }
        }
        ReportBadValue(origin, key, v, "a whole number in range");
    } else if constexpr (std::is_floating_point_v<T>) {
        if (v.is_number()) {
            double d = v.get<double>();
            if (std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max())) return static_cast<T>(d);
        }
        ReportBadValue(origin, key, v, "a number");
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (v.is_string()) return v.get<std::string>();
        ReportBadValue(origin, key, v, "a text");
    } else {
        static_assert(sizeof(T) == 0, "JsonFile::Value reads numbers, bools and std::string only");
    }
    return fallback;
}

}  // namespace engine
