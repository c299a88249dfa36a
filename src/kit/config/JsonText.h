#pragma once
// How the settings read a text out of a JSON document: a string gives its
// content, a number or a yes/no its JSON text, null or an absent member
// empty text. An object or an array where a text belongs is a wrong type, as
// is a parent on the way that is not an object: the callers refuse such a
// document instead of storing JSON text as an identifier.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace QuorvaneFoundation::Config {

class JsonText {
public:
    // Empty for a wrong type.
    static std::optional<std::string> Of(const nlohmann::ordered_json& value);
    // The text at `path` ("admob/banner", "adjust/events/in_app_purchase")
    // below `root`, which must be an object. Empty for a wrong type anywhere
    // on the way.
    static std::optional<std::string> At(const nlohmann::ordered_json& root, std::string_view path);
    // The member at `path`, or null when a name on the way is absent; a
    // parent that is not an object sets `wrongType` (and returns null).
    static const nlohmann::ordered_json* Find(const nlohmann::ordered_json& root, std::string_view path,
                                              bool& wrongType);
};

}  // namespace QuorvaneFoundation::Config
