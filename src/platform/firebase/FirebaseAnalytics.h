#pragma once
// Analytics of the stand-in: what it receives is what would reach the
// reports, so each call becomes a trace line (`analytics`, `property`) and a
// line of the events file in the data folder, one JSON object per line.
// Main thread only, as the kit calls it.

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/firebase/Parameter.h"

namespace platform::firebase {

class FirebaseAnalytics {
public:
    static constexpr const char* kEventsFileName = "firebase_events.jsonl";

    static void LogEvent(std::string_view name, const std::vector<Parameter>& parameters);
    static void SetUserProperty(std::string_view name, std::string_view value);
    static void SetUserId(std::string_view userId);

    static std::filesystem::path EventsFilePath();
};

}  // namespace platform::firebase
