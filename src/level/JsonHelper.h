#pragma once
// Bare JSON arrays through the record mapper, which only maps objects: the
// array is wrapped as the single member "array" of a record and unwrapped
// again. Works for any T that nlohmann can map (get<T>() / json(T)).

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/JsonDocument.h"
#include "engine/Log.h"

class JsonHelper {
public:
    // The elements of a bare array; empty, with one error line, when the text
    // does not map.
    template <typename T>
    static std::vector<T> getJsonArray(std::string_view json) {
        std::string wrapped;
        wrapped.reserve(json.size() + 13);
        wrapped.append("{ \"array\": ").append(json).append("}");
        std::string why;
        std::optional<nlohmann::json> document = engine::JsonDocument::Parse(wrapped, why);
        try {
            if (document && document->is_object() && document->contains("array"))
                return document->at("array").template get<std::vector<T>>();
        } catch (const std::exception&) {
        }
        engine::Log::Error("Failed to parse JSON data.");
        return {};
    }

    // The bare array text: the record {"array":[...]} less its first 9
    // characters ({"array":) and its closing brace.
    template <typename T>
    static std::string arrayToJson(const std::vector<T>& array) {
        const std::string record = nlohmann::json{{"array", array}}.dump();
        return record.substr(9, record.size() - 10);
    }
};
