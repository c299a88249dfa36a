// The settings screen goes through the platform bridge as the one intent the
// phone expects; on the desktop that is a trace line and nothing opens.
#include <gtest/gtest.h>

#include "engine/Device.h"
#include "engine/Trace.h"
#include "kit/util/PlatformUtil.h"

namespace platform_util_test {
namespace {

TEST(PlatformUtil, OpenAppSettingsStartsTheSettingsIntentForThisPackageInANewTask) {
    engine::Device::Mutable().packageIdentifier = "com.example.parking";
    std::vector<engine::Trace::Json> calls;
    {
        auto sink = engine::Trace::Connect([&](const engine::Trace::Json& line) {
            if (line["type"] == "platform") calls.push_back(line);
        });
        QuorvaneFoundation::Util::PlatformUtil::OpenAppSettings();
    }
    engine::Device::Reset();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["call"], "startActivity");
    EXPECT_EQ(calls[0]["action"], "android.settings.SETTINGS");
    EXPECT_EQ(calls[0]["data"], "package:com.example.parking");
    EXPECT_EQ(calls[0]["categories"], engine::Trace::Json::array({"android.intent.category.DEFAULT"}));
    EXPECT_EQ(calls[0]["flags"], 0x10000000);
}

}  // namespace
}  // namespace platform_util_test
