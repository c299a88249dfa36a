/*
 * Moves settings between JSON text and a QuorvaneAppSettings by walking Field::All(), so neither
 * direction names a setting itself. Read parses the text, fills the fields through ReadField, then
 * goes over the document a second time for names the list lacks. The type of a field's member
 * pointer picks the text, table or flag branch in both directions. Only a failed parse or a root
 * that is not an object makes Read give up; other trouble is logged and the rest is kept.
 */
#include "kit/config/QuorvaneAppSettingsDocument.h"

#include <variant>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/JsonDocument.h"
#include "engine/Log.h"
#include "kit/config/JsonText.h"
#include "kit/config/QuorvaneAppSettingUtils.h"
#include "kit/config/QuorvaneAppSettingsField.h"

namespace QuorvaneFoundation::Config {
namespace {

using Json = nlohmann::ordered_json;
using Field = QuorvaneAppSettingsField;

// Joins several lambdas into one callable for std::visit. If the variant gains a new pointer type,
// both visits stop compiling until they have a lambda for it.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

bool IsTableOfTexts(const Json& value) {
    if (!value.is_object()) return false;
    // One refused value turns down the whole table, so a table is never half filled. An empty
    // object passes.
    for (const auto& member : value.items())
        if (!JsonText::Of(member.value())) return false;
    return true;
}

// False when the value has the wrong type for the field.
bool ReadField(QuorvaneAppSettings& settings, const Field& field, const Json& value) {
    return std::visit(Overloaded{
                          [&](Field::Text member) {
                              std::optional<std::string> text = JsonText::Of(value);
                              if (text) settings.*member = std::move(*text);
                              return text.has_value();
                          },
                          [&](Field::Table member) {
                              // A null table counts as the right type and keeps the empty default.
                              if (value.is_null()) return true;
                              if (!IsTableOfTexts(value)) return false;
                              settings.*member = QuorvaneAppSettingUtils::ParseAdUnitDictionary(value);
                              return true;
                          },
                          [&](Field::Flag member) {
                              if (!value.is_boolean()) return false;
                              settings.*member = value.get<bool>();
                              return true;
                          },
                      },
                      field.member);
}

}  // namespace

std::optional<QuorvaneAppSettings> QuorvaneAppSettingsDocument::Read(std::string_view text, std::string_view origin,
                                                                     std::string* error) {
    // The reader's message is left out: it quotes the text near the fault,
    // which may be a secret.
    std::string why;
    std::optional<Json> parsed = engine::JsonDocument::ParseOrdered(text, why);
    if (!parsed || !parsed->is_object()) {
        // The text "[]" parses but gives "not a JSON object"; a text that does not parse gives
        // "not JSON".
        if (error) *error = parsed ? "not a JSON object" : "not JSON";
        return std::nullopt;
    }
    const Json& document = *parsed;
    QuorvaneAppSettings settings;
    std::vector<std::string_view> wrong;
    for (const Field& field : Field::All()) {
        auto value = document.find(field.name);
        // An absent member is not an error, and a wrong one does not stop the walk, so one line
        // can name them all.
        if (value != document.end() && !ReadField(settings, field, *value)) wrong.push_back(field.name);
    }
    if (!wrong.empty())
        engine::Log::Errorf("The app settings \"{}\" hold members of the wrong type, left empty: {}", origin,
                            fmt::join(wrong, ", "));

    std::vector<std::string> unknown;
    for (const auto& member : document.items())
        if (!Field::Find(member.key())) unknown.push_back(member.key());
    if (!unknown.empty())
        engine::Log::Warningf("The app settings \"{}\" hold members that are not settings, ignored: {}", origin,
                              fmt::join(unknown, ", "));
    return settings;
}

std::string QuorvaneAppSettingsDocument::Write(const QuorvaneAppSettings& settings) {
    // The ordered JSON type keeps insertion order, which is what makes the output follow the field
    // list.
    Json document = Json::object();
    for (const Field& field : Field::All()) {
        std::visit(Overloaded{
                       [&](Field::Text member) { document[std::string(field.name)] = settings.*member; },
                       [&](Field::Table member) {
                           Json table = Json::object();
                           for (const auto& [placement, id] : settings.*member) table[placement] = id;
                           document[std::string(field.name)] = std::move(table);
                       },
                       [&](Field::Flag member) { document[std::string(field.name)] = settings.*member; },
                   },
                   field.member);
    }
    // The default dump throws on text that is not UTF-8, so the settings must hold UTF-8.
    return document.dump(2) + "\n";
}

}  // namespace QuorvaneFoundation::Config
