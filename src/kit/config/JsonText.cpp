/*
 * Walks a slash-separated path through nested JSON objects and turns the value found there into
 * text. Find does the walk and At passes its result to Of, keeping nullopt for a wrong type apart
 * from an empty string for null or absent.
 */
#include "kit/config/JsonText.h"

namespace QuorvaneFoundation::Config {

std::optional<std::string> JsonText::Of(const nlohmann::ordered_json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return std::string();
    if (value.is_object() || value.is_array()) return std::nullopt;
    return value.dump();
}

// Sets wrongType just when it meets a parent that isn't an object, so the caller must start it at
// false.
const nlohmann::ordered_json* JsonText::Find(const nlohmann::ordered_json& root, std::string_view path,
                                             bool& wrongType) {
    const nlohmann::ordered_json* at = &root;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        if (!at->is_object()) {
            // A null parent is as good as an absent one.
            wrongType = !at->is_null();
            return nullptr;
        }
        auto member = at->find(name);
        if (member == at->end()) return nullptr;
        at = &*member;
        // "admob/banner" steps into "admob" and leaves "banner"; with no slash left the path
        // becomes empty and ends the loop.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

std::optional<std::string> JsonText::At(const nlohmann::ordered_json& root, std::string_view path) {
    bool wrongType = false;
    const nlohmann::ordered_json* value = Find(root, path, wrongType);
    if (wrongType) return std::nullopt;
    if (!value) return std::string();
    return Of(*value);
}

}  // namespace QuorvaneFoundation::Config
