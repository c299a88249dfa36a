/*
 * Applies one of two pairs of shadow mode and quality level at start, chosen by the graphics
 * memory the device reports.
 */
#include "data/QualityControls.h"

#include "engine/Device.h"
#include "engine/QualitySettings.h"

void QualityControls::Awake() { Instance = this; }

void QualityControls::Start() { SwitchQualityLevel(); }

void QualityControls::OnDestroy() {
    // A later component may have taken over Instance in its Awake; destroying the older one must
    // not clear it.
    if (Instance == this) Instance = nullptr;
}

void QualityControls::SwitchQualityLevel() {
    int memoryMB = engine::Device::facts().graphicsMemorySizeMB;
    if (memoryMB > 2048 && memoryMB <= 4096) {
        engine::QualitySettings::SetMainLightShadows(engine::LightShadows::Soft);
        engine::QualitySettings::SetQualityLevel(kHighQualityLevel);
    } else {
        engine::QualitySettings::SetMainLightShadows(engine::LightShadows::None);
        engine::QualitySettings::SetQualityLevel(kLowQualityLevel);
    }
}
