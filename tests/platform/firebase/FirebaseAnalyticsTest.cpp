#include <gtest/gtest.h>

#include "kit/firebase/FirebaseTestRig.h"
#include "platform/firebase/FirebaseAnalytics.h"

namespace {

using engine::LogLevel;
using nlohmann::ordered_json;
using platform::firebase::FirebaseAnalytics;
using testrig::FirebaseRig;

TEST(FirebaseAnalytics, WhatIsReceivedGoesToTheTraceAndTheEventsFileWithItsKinds) {
    FirebaseRig rig;
    FirebaseAnalytics::LogEvent("level_end", {{"level", 7}, {"duration", "43"}, {"ratio", 0.25}});
    FirebaseAnalytics::SetUserProperty("level_max", "7.0");
    FirebaseAnalytics::SetUserId("adid-1");

    ASSERT_EQ(rig.sent.size(), 2u);
    EXPECT_EQ(rig.sent[0]["type"], "analytics");
    EXPECT_EQ(rig.sent[0]["params"], ordered_json::parse(R"([["level",7],["duration","43"],["ratio",0.25]])"));
    EXPECT_TRUE(rig.sent[0]["params"][0][1].is_number_integer());
    EXPECT_EQ(rig.sent[1]["name"], "level_max");
    EXPECT_EQ(rig.sent[1]["value"], "7.0");

    auto file = rig.EventsFileLines();
    ASSERT_EQ(file.size(), 3u);
    EXPECT_EQ(file[0], ordered_json::parse(
                           R"({"type":"analytics","name":"level_end","params":[["level",7],["duration","43"],["ratio",0.25]]})"));
    EXPECT_EQ(file[1], ordered_json::parse(R"({"type":"property","name":"level_max","value":"7.0"})"));
    EXPECT_EQ(file[2], ordered_json::parse(R"({"type":"user_id","value":"adid-1"})"));
}

TEST(FirebaseAnalytics, UnwritableDataFolderCostsOneErrorLineAndNoTraceLine) {
    FirebaseRig rig;
    engine::Device::Mutable().persistentDataPath = rig.dataDir / "missing" / "folder";
    FirebaseAnalytics::LogEvent("a", {});
    FirebaseAnalytics::LogEvent("b", {});
    EXPECT_EQ(rig.SentNames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(rig.CountLogs(LogLevel::Error, "analytics events file"), 1);
}

}  // namespace
