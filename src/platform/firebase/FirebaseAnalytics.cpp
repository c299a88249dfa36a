/*
 * Records analytics calls as JSON lines in an events file, and events and user properties also as
 * trace lines while tracing is on. Each call builds its line by hand in one shared buffer and
 * appends it to a file object created at first use. The buffer is cleared whenever it is fetched,
 * so a line must be appended before the next one is begun.
 */
#include "platform/firebase/FirebaseAnalytics.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/Device.h"
#include "engine/Trace.h"
#include "platform/standin/EventsFile.h"
#include "platform/standin/JsonLine.h"

namespace platform::firebase {
namespace {

using OrderedJson = nlohmann::ordered_json;

// Pairs in an array rather than members of an object, so parameters keep their order and a
// repeated name is not lost.
OrderedJson ParametersJson(std::span<const Parameter> parameters) {
    OrderedJson list = OrderedJson::array();
    for (const auto& p : parameters) {
        OrderedJson value;
        // Assigns the alternative the variant holds, so a number stays a number in the trace
        // instead of becoming text.
        std::visit([&value](const auto& v) { value = v; }, p.value);
        list.push_back(OrderedJson::array({p.Name, value}));
    }
    return list;
}

standin::EventsFile& Events() {
    static standin::EventsFile file(FirebaseAnalytics::kEventsFileName, "analytics events file");
    return file;
}

// One line at a time on the main thread; its capacity is kept.
std::string& LineBuffer() {
    static std::string line;
    line.clear();
    return line;
}

}  // namespace

std::filesystem::path FirebaseAnalytics::EventsFilePath() {
    return engine::Device::facts().persistentDataPath / kEventsFileName;
}

void FirebaseAnalytics::LogEvent(std::string_view name, std::span<const Parameter> parameters) {
    // The JSON tree is built only for the trace; the file line below does without it.
    if (engine::Trace::Enabled())
        engine::Trace::Emit("analytics", {{"name", name}, {"params", ParametersJson(parameters)}});
    std::string& line = LineBuffer();
    line += R"({"type":"analytics","name":)";
    standin::JsonLine::AppendString(line, name);
    line += R"(,"params":[)";
    // Writes the same pairs as ParametersJson, with a comma before every pair but the first: a = 1
    // and b = 2 become [["a",1],["b",2]].
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (i) line += ',';
        line += '[';
        standin::JsonLine::AppendString(line, parameters[i].Name);
        line += ',';
        std::visit([&line](const auto& v) { standin::JsonLine::AppendValue(line, v); }, parameters[i].value);
        line += ']';
    }
    line += "]}";
    Events().Append(line);
}

void FirebaseAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    if (engine::Trace::Enabled()) engine::Trace::Emit("property", {{"name", name}, {"value", value}});
    std::string& line = LineBuffer();
    line += R"({"type":"property","name":)";
    standin::JsonLine::AppendString(line, name);
    line += R"(,"value":)";
    standin::JsonLine::AppendString(line, value);
    line += '}';
    Events().Append(line);
}

// Goes to the events file only; unlike the other two calls it emits no trace line.
void FirebaseAnalytics::SetUserId(std::string_view userId) {
    std::string& line = LineBuffer();
    line += R"({"type":"user_id","value":)";
    standin::JsonLine::AppendString(line, userId);
    line += '}';
    Events().Append(line);
}

}  // namespace platform::firebase
