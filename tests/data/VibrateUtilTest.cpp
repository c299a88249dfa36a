/*
 * Checks that the vibration helpers play the right preset on the installed haptics backend, leave
 * one trace line each, and fall silent when the stored switch is off. The fixture installs a
 * recording backend and a trace sink before a test, and the tests compare the two recordings after
 * calling helpers from a shared table. Both hooks point into the fixture, so they have to be
 * removed before it is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/SystemData.h"
#include "data/VibrateUtil.h"
#include "engine/Haptics.h"
#include "engine/Prefs.h"
#include "engine/Trace.h"

namespace vibrate_util_test {
namespace {

using engine::HapticPreset;

class VibrateUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::Close();
        engine::Haptics::Install(&backend);
        sink = engine::Trace::AddSink([this](const engine::Trace::Json& line) {
            // Lines of other types are skipped, so unrelated tracing cannot upset the exact
            // comparisons in the tests.
            if (line["type"] == "haptic") traced.push_back(line["preset"].get<std::string>());
        });
    }
    void TearDown() override {
        engine::Trace::RemoveSink(sink);
        engine::Haptics::Install(nullptr);
        engine::Prefs::Close();
    }

    engine::RecordingHapticsBackend backend;
    std::vector<std::string> traced;
    int sink = 0;
};

struct PresetCase {
    void (*vibrate)();
    HapticPreset preset;
    const char* traceName;
};

const PresetCase kCases[] = {
    {VibrateUtil::VibrateSoftImpact, HapticPreset::SoftImpact, "SoftImpact"},
    {VibrateUtil::VibrateMediumImpact, HapticPreset::MediumImpact, "MediumImpact"},
    {VibrateUtil::VibrateSelection, HapticPreset::Selection, "Selection"},
    {VibrateUtil::VibrateLightImpact, HapticPreset::LightImpact, "LightImpact"},
    {VibrateUtil::VibrateSuccess, HapticPreset::Success, "Success"},
};

TEST_F(VibrateUtilTest, EachOperationPlaysItsPresetAndTracesIt) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.traceName);
        // Both recordings start empty for each case, so the exact comparisons also fail when a
        // helper plays twice.
        backend.played.clear();
        traced.clear();
        c.vibrate();
        EXPECT_EQ(backend.played, std::vector<HapticPreset>{c.preset});
        EXPECT_EQ(traced, std::vector<std::string>{c.traceName});
    }
}

TEST_F(VibrateUtilTest, TheSwitchIsReadAtEachCall) {
    SystemData::SetVibrationOn(false);
    for (const auto& c : kCases) c.vibrate();
    EXPECT_TRUE(backend.played.empty());
    EXPECT_TRUE(traced.empty());

    engine::Prefs::SetInt("VibrationOn", 2);  // anything but 1 is off
    VibrateUtil::VibrateSoftImpact();
    EXPECT_TRUE(backend.played.empty());

    // Nothing is reinstalled after the switch changes. The six earlier calls left no preset
    // behind, so one entry here belongs to this call.
    SystemData::SetVibrationOn(true);
    VibrateUtil::VibrateSoftImpact();
    EXPECT_EQ(backend.played.size(), 1u);
}

TEST_F(VibrateUtilTest, WithoutABackendThePresetIsOnlyTraced) {
    engine::Haptics::Install(nullptr);
    VibrateUtil::VibrateMediumImpact();
    EXPECT_TRUE(backend.played.empty());
    EXPECT_EQ(traced, std::vector<std::string>{"MediumImpact"});
}

}  // namespace
}  // namespace vibrate_util_test
