/*
 * Checks how the graphics memory of the device picks the quality level and the shadows of the main
 * light. The tests set the memory size on the global device, let the component choose, either by a
 * direct call or through its first frame, and read the result from the global quality settings.
 */
#include <gtest/gtest.h>

#include "data/QualityControls.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/QualitySettings.h"
#include "engine/Scene.h"

namespace quality_controls_test {
namespace {

using engine::LightShadows;
using engine::QualitySettings;

class QualityControlsTest : public ::testing::Test {
protected:
    void SetUp() override { QualitySettings::Reset(); }
    // Device and quality settings outlive the scene, so both are put back for the next test.
    void TearDown() override {
        engine::Device::Reset();
        QualitySettings::Reset();
    }
    engine::Scene scene;
};

struct MemoryCase {
    int megabytes;
    int level;
    LightShadows shadows;
};

// The band runs from above 2048 up to and including 4096: 2049 and 4096 get level 2 with soft
// shadows, while 2048 and 4097 get level 0 with none. More memory does not mean a better level, as
// 8192 shows.
TEST_F(QualityControlsTest, OnlyTheMiddleMemoryBandGetsTheBetterLevelAndSoftShadows) {
    const MemoryCase cases[] = {
        {3072, 2, LightShadows::Soft},  {2049, 2, LightShadows::Soft}, {4096, 2, LightShadows::Soft},
        {2048, 0, LightShadows::None},  {4097, 0, LightShadows::None}, {8192, 0, LightShadows::None},
        {512, 0, LightShadows::None},   {0, 0, LightShadows::None},
    };
    auto* controls = engine::GameObject::Create("Quality")->AddComponent<QualityControls>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.megabytes);
        // Start from the opposite answer so a call that changes nothing fails.
        QualitySettings::SetQualityLevel(c.level == 2 ? 0 : 2);
        QualitySettings::SetMainLightShadows(c.shadows == LightShadows::Soft ? LightShadows::None : LightShadows::Soft);
        engine::Device::Mutable().graphicsMemorySizeMB = c.megabytes;
        controls->SwitchQualityLevel();
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
        EXPECT_EQ(QualitySettings::mainLightShadows(), c.shadows);
    }
}

// Instance is set as soon as the component is added, but the level changes only with the first
// step of the scene. Code that reads the level before that sees the old one.
TEST_F(QualityControlsTest, TheChoiceIsMadeWhenTheComponentStarts) {
    engine::Device::Mutable().graphicsMemorySizeMB = 3072;
    auto* controls = engine::GameObject::Create("Quality")->AddComponent<QualityControls>();
    EXPECT_EQ(QualityControls::Instance, controls);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0) << "not before the first frame";
    scene.Step(scene.fixedStep());
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(QualitySettings::mainLightShadows(), LightShadows::Soft);
}

}  // namespace
}  // namespace quality_controls_test
