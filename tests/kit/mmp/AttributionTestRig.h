#pragma once
// A running scene on the fixed kit clock with fresh Firebase and attribution
// stand-ins, the settings asset as shipped (tests may change it; it is
// reloaded afterwards), and what reached the analytics, the attribution
// service and their files.

#include <fstream>
#include <string>
#include <vector>

#include "kit/common/KitClock.h"
#include "kit/config/QuorvaneAppSettingsLoader.h"
#include "kit/firebase/FirebaseTestRig.h"
#include "kit/mmp/MMPManager.h"
#include "platform/adjust/Adjust.h"
#include "platform/adjust/StandInSettings.h"

namespace testrig {

class AttributionRig {
public:
    using Json = FirebaseRig::Json;

    AttributionRig() {
        QuorvaneFoundation::Common::KitClock::UseFixedEpoch();
        QuorvaneFoundation::Config::QuorvaneAppSettingsLoader::Reset();
        platform::adjust::StandInSettings::Configure({});
    }
    ~AttributionRig() {
        QuorvaneFoundation::Common::KitClock::UseWallClock();
        QuorvaneFoundation::Config::QuorvaneAppSettingsLoader::Reset();
        platform::adjust::StandInSettings::Configure({});
    }

    static QuorvaneFoundation::Config::QuorvaneAppSettings& Settings() {
        return QuorvaneFoundation::Config::QuorvaneAppSettingsLoader::AppSettings();
    }
    static QuorvaneFoundation::MMP::MMPManager& Mmp() { return QuorvaneFoundation::MMP::MMPManager::Instance(); }

    // Firebase ready and attribution started, as after the loading screen.
    void StartServices() {
        FirebaseRig::Manager().Initialize(false);
        firebase.RunUntil([] { return FirebaseRig::Manager().IsInitialized(); });
        Mmp().Initialize();
    }

    // The tokens of the "event" attribution lines, in order.
    std::vector<std::string> CountedTokens() const {
        std::vector<std::string> tokens;
        for (const auto& line : firebase.attribution)
            if (line["action"] == "event") tokens.push_back(line["token"].get<std::string>());
        return tokens;
    }
    std::vector<Json> AttributionLines(std::string_view action) const {
        std::vector<Json> lines;
        for (const auto& line : firebase.attribution)
            if (line["action"] == action) lines.push_back(line);
        return lines;
    }
    std::vector<Json> AnalyticsLines(std::string_view name) const {
        std::vector<Json> lines;
        for (const auto& line : firebase.sent)
            if (line["type"] == "analytics" && line["name"] == name) lines.push_back(line);
        return lines;
    }
    std::vector<Json> AdjustFileLines() const {
        std::vector<Json> lines;
        std::ifstream in(firebase.dataDir / platform::adjust::Adjust::kEventsFileName);
        for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
        return lines;
    }
    // The user ids Firebase was given, from its events file.
    std::vector<std::string> FirebaseUserIds() const {
        std::vector<std::string> ids;
        for (const auto& line : firebase.EventsFileLines())
            if (line["type"] == "user_id") ids.push_back(line["value"].get<std::string>());
        return ids;
    }

    FirebaseRig firebase;  // first: it owns the scene everything else lives in
};

}  // namespace testrig
