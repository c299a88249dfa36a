#pragma once
// A running scene on the fixed clock with fresh Firebase stand-ins and a
// fresh gateway, a data folder of its own, and what reached the trace and
// the log.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Trace.h"
#include "kit/firebase/FirebaseManager.h"
#include "kit/mmp/MMPManager.h"
#include "platform/adjust/Adjust.h"
#include "platform/firebase/Crashlytics.h"
#include "platform/firebase/FirebaseMessaging.h"
#include "platform/firebase/FirebaseRemoteConfig.h"
#include "platform/firebase/StandInSettings.h"
#include "platform/standin/StandInBackend.h"

namespace testrig {

class FirebaseRig {
public:
    using Json = nlohmann::ordered_json;
    struct LogLine {
        engine::LogLevel level;
        std::string text;
    };

    explicit FirebaseRig(std::string appVersion = "1.0.0") {
        ResetServices();
        std::string pattern = (std::filesystem::temp_directory_path() / "curbside-firebase-XXXXXX").string();
        // mkdtemp creates the folder and writes its final name over the six X's, so it needs a
        // writable buffer.
        if (mkdtemp(pattern.data())) dataDir = pattern;
        engine::Device::Reset();
        // Has to follow Device::Reset, which would otherwise discard the path and the version.
        engine::Device::Mutable().persistentDataPath = dataDir;
        engine::Device::Mutable().appVersion = std::move(appVersion);
        engine::Prefs::Close();
        traceSink_ = engine::Trace::AddSink([this](const Json& line) {
            const auto& type = line["type"];
            // Events and properties share one vector, which keeps their order relative to each
            // other. Lines of other types are dropped, apart from attribution.
            if (type == "analytics" || type == "property") sent.push_back(line);
            else if (type == "attribution") attribution.push_back(line);
        });
        logSink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            // The sink receives only a view, so the text is copied to outlive the call.
            logs.push_back({level, std::string(text)});
        });
        // Created after the sinks, so lines written while the scene starts are captured too.
        scene_ = std::make_unique<engine::Scene>();
    }

    ~FirebaseRig() {
        platform::standin::StandInBackend::Get().Reset();
        scene_.reset();
        ResetServices();
        // Removed only after the services are reset, so lines written during teardown still find
        // live vectors. Both sinks hold this rig's pointer and must be gone before its members
        // are.
        engine::Trace::RemoveSink(traceSink_);
        engine::Log::RemoveSink(logSink_);
        engine::Prefs::Close();
        engine::Device::Reset();
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(dataDir, ignored);
    }

    // A copy would share the sink ids and delete the same folder, while the sinks went on filling
    // the first rig.
    FirebaseRig(const FirebaseRig&) = delete;
    FirebaseRig& operator=(const FirebaseRig&) = delete;

    static QuorvaneFoundation::Firebase::FirebaseManager& Manager() {
        return QuorvaneFoundation::Firebase::FirebaseManager::Instance();
    }

    // Edits a copy of the current settings and puts it back, so successive calls add up instead of
    // starting from the defaults.
    void Configure(const std::function<void(platform::firebase::StandInSettings&)>& change) {
        auto settings = platform::firebase::StandInSettings::Current();
        change(settings);
        platform::firebase::StandInSettings::Configure(settings);
    }

    void WriteServerFile(std::string_view text) const {
        // Replaces earlier content. The temporary stream closes at the end of the statement, so
        // the file is complete on return.
        std::ofstream(dataDir / platform::firebase::FirebaseRemoteConfig::kServerFileName) << text;
    }

    engine::Scene& scene() { return *scene_; }
    bool RunUntil(const std::function<bool()>& done, double timeout = 10.0) { return scene_->RunUntil(done, timeout); }
    void RunFor(double seconds) { scene_->RunFor(seconds); }

    std::vector<std::string> SentNames() const {
        std::vector<std::string> names;
        for (const auto& line : sent) names.push_back(line["name"].get<std::string>());
        return names;
    }

    // Counts lines, not occurrences: a line holding the fragment twice adds 1. The match is
    // case-sensitive and may lie anywhere in the text.
    int CountLogs(engine::LogLevel level, std::string_view fragment) const {
        int count = 0;
        for (const auto& line : logs)
            if (line.level == level && line.text.find(fragment) != std::string::npos) ++count;
        return count;
    }

    // A missing file gives an empty list, but a line that is not valid JSON throws.
    std::vector<Json> EventsFileLines() const {
        std::vector<Json> lines;
        std::ifstream in(dataDir / "firebase_events.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
        return lines;
    }

    std::vector<std::string> EventsFileText() const {
        std::vector<std::string> lines;
        std::ifstream in(dataDir / "firebase_events.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::filesystem::path dataDir;
    std::vector<Json> sent;         // analytics and property trace lines
    std::vector<Json> attribution;  // attribution trace lines
    std::vector<LogLine> logs;

private:
    static void ResetServices() {
        platform::standin::StandInBackend::Get().Reset();
        platform::firebase::FirebaseRemoteConfig::DefaultInstance().Reset();
        platform::firebase::FirebaseMessaging::Reset();
        platform::firebase::Crashlytics::SetReportUncaughtExceptionsAsFatal(false);
        QuorvaneFoundation::Firebase::FirebaseManager::ResetInstance();
        QuorvaneFoundation::MMP::MMPManager::ResetInstance();
        platform::adjust::Adjust::Reset();
    }

    std::unique_ptr<engine::Scene> scene_;
    int traceSink_ = 0;
    int logSink_ = 0;
};

}  // namespace testrig
