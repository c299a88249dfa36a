#pragma once
// Reading JSON text that comes from outside (asset overlays, the data folder,
// scripts, downloaded documents) so that no text can crash, hang or flood
// the log: every fault of the JSON library is caught, nesting deeper than
// kMaxDepth is refused (deep values are copied, compared and printed by
// recursion), a number too large for a double is an error rather than an
// exception, objects with many members parse in linear time (also ordered
// ones), and messages quote a short excerpt, never a whole value.
//
//   std::string why;
//   std::optional<nlohmann::json> doc = engine::JsonDocument::Parse(text, why);
//   if (!doc) engine::Log::Errorf("{}: {}", path, why);
//
// A member given twice keeps its last value, as the JSON library does.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class JsonDocument {
public:
    // Deepest nesting of objects and arrays accepted.
    static constexpr int kMaxDepth = 200;
    // Longest excerpt of a value or token in a message, in bytes.
    static constexpr std::size_t kExcerptBytes = 60;

    // The whole of `text` as one document, or null with `error` set to one
    // short line (without the origin: the caller names the file).
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string& error);
    static std::optional<nlohmann::ordered_json> ParseOrdered(std::string_view text, std::string& error);

    // A value as it reads in a message, cut to about kExcerptBytes.
    static std::string Excerpt(const nlohmann::json& value);
    static std::string Excerpt(const nlohmann::ordered_json& value);
    static std::string ExcerptText(std::string_view text);
};

}  // namespace engine
