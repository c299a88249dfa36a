#pragma once
// Short haptic presets. Haptics::Play writes a `haptic` trace line and hands
// the preset to the installed back end (a controller's rumble on the
// desktop); with none installed the trace line is all that happens, which
// is what headless runs want.

#include <string_view>
#include <vector>

namespace engine {

enum class HapticPreset { Selection, Success, LightImpact, MediumImpact, SoftImpact };

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Play(HapticPreset preset) = 0;
};

// Remembers every preset, in order, for tests.
class RecordingHapticsBackend final : public HapticsBackend {
public:
    void Play(HapticPreset preset) override { played.push_back(preset); }
    std::vector<HapticPreset> played;
};

class Haptics {
public:
    static void Play(HapticPreset preset);
    // The caller keeps ownership and must uninstall (null) before destroying it.
    static void Install(HapticsBackend* backend);
    static const char* PresetName(HapticPreset preset);
};

}  // namespace engine
