/*
 * Records each haptic request in the trace, then passes it to the installed backend if there is
 * one.
 */
#include "engine/Haptics.h"

#include "engine/Trace.h"

namespace engine {
namespace {

// Not owned: nothing here deletes it, so a backend must stay alive until Install replaces it or
// sets null.
HapticsBackend* g_backend = nullptr;

}  // namespace

void Haptics::Play(HapticPreset preset) {
    Trace::Emit("haptic", {{"preset", PresetName(preset)}});
    if (g_backend) g_backend->Play(preset);
}

void Haptics::Install(HapticsBackend* backend) { g_backend = backend; }

const char* Haptics::PresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection: return "Selection";
        case HapticPreset::Success: return "Success";
        case HapticPreset::LightImpact: return "LightImpact";
        case HapticPreset::MediumImpact: return "MediumImpact";
        case HapticPreset::SoftImpact: return "SoftImpact";
    }
    return "Unknown";
}

}  // namespace engine
