#include "platform/firebase/FirebaseAnalytics.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Trace.h"

namespace platform::firebase {
namespace {

using Json = nlohmann::ordered_json;

Json ParametersJson(const std::vector<Parameter>& parameters) {
    Json list = Json::array();
    for (const auto& p : parameters) {
        Json value;
        std::visit([&value](const auto& v) { value = v; }, p.value);
        list.push_back(Json::array({p.Name, value}));
    }
    return list;
}

// A broken data folder must not cost the game anything but this file, and
// one error line per folder is enough to say so.
void AppendToEventsFile(const Json& line) {
    static std::filesystem::path s_reportedPath;
    const auto path = FirebaseAnalytics::EventsFilePath();
    std::ofstream out(path, std::ios::app);
    if (out) out << line.dump() << '\n';
    if (out) return;
    if (path != s_reportedPath) {
        s_reportedPath = path;
        engine::Log::Errorf("Could not write the analytics events file {}", path.string());
    }
}

}  // namespace

std::filesystem::path FirebaseAnalytics::EventsFilePath() {
    return engine::Device::facts().persistentDataPath / kEventsFileName;
}

void FirebaseAnalytics::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    Json params = ParametersJson(parameters);
    engine::Trace::Emit("analytics", {{"name", name}, {"params", params}});
    AppendToEventsFile({{"type", "analytics"}, {"name", name}, {"params", std::move(params)}});
}

void FirebaseAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    engine::Trace::Emit("property", {{"name", name}, {"value", value}});
    AppendToEventsFile({{"type", "property"}, {"name", name}, {"value", value}});
}

void FirebaseAnalytics::SetUserId(std::string_view userId) {
    AppendToEventsFile({{"type", "user_id"}, {"value", userId}});
}

}  // namespace platform::firebase
