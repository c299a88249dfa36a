#pragma once
// Analytics of the stand-in: what it receives is what would reach the
// reports, so each call becomes a trace line (`analytics`, `property`) and a
// line of the events file in the data folder, one JSON object per line.
// Main thread only, as the kit calls it.
//
// Once the events file is open, a call allocates nothing: the line is written
// into a buffer that is kept, and the file stays open (it is reopened when
// the data folder changes or the file was moved away underneath it). A trace
// line is built only while a trace sink listens.

#include <filesystem>
#include <initializer_list>
#include <span>
#include <string_view>

#include "platform/firebase/Parameter.h"
#include "platform/standin/EventsFile.h"

namespace platform::firebase {

class FirebaseAnalytics {
public:
    static constexpr const char* kEventsFileName = "firebase_events.jsonl";
    // Past this size the events file is moved to kEventsFileName + ".1"
    // (replacing the one there) and a new one begun: the newest events are
    // kept, and a long session no longer grows the data folder without end.
    static constexpr long kMaxEventsFileBytes = standin::EventsFile::kMaxBytes;

    static void LogEvent(std::string_view name, std::span<const Parameter> parameters);
    static void LogEvent(std::string_view name, std::initializer_list<Parameter> parameters) {
        LogEvent(name, std::span(parameters.begin(), parameters.size()));
    }
    static void SetUserProperty(std::string_view name, std::string_view value);
    static void SetUserId(std::string_view userId);

    static std::filesystem::path EventsFilePath();
};

}  // namespace platform::firebase
