#pragma once
// Haptic feedback gated by the player's vibration switch, read at each call.

class VibrateUtil {
public:
    static void VibrateSoftImpact();
    static void VibrateMediumImpact();
    static void VibrateSelection();
    static void VibrateLightImpact();
    static void VibrateSuccess();
};
