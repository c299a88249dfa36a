/*
 * Sends every kind of feedback through one gate that reads the stored vibration setting just
 * before playing, so a changed switch applies from the next call and a suppressed vibration is
 * dropped, not queued.
 */
#include "data/VibrateUtil.h"

#include "data/SystemData.h"
#include "engine/Haptics.h"

namespace {

void PlayIfOn(engine::HapticPreset preset) {
    if (SystemData::VibrationOn()) engine::Haptics::Play(preset);
}

}  // namespace

void VibrateUtil::VibrateSoftImpact() { PlayIfOn(engine::HapticPreset::SoftImpact); }
void VibrateUtil::VibrateMediumImpact() { PlayIfOn(engine::HapticPreset::MediumImpact); }
void VibrateUtil::VibrateSelection() { PlayIfOn(engine::HapticPreset::Selection); }
void VibrateUtil::VibrateLightImpact() { PlayIfOn(engine::HapticPreset::LightImpact); }
void VibrateUtil::VibrateSuccess() { PlayIfOn(engine::HapticPreset::Success); }
