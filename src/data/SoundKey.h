#pragma once
// The game's short sounds. The names double as trace keys, so they are
// spelled as the content refers to them.

#include <cstdint>
#include <string_view>

enum class SoundKey : std::int32_t {
    ButtonClick = 0,
    CarDriving = 1,
    CarHit = 2,
    CarComplete = 3,
    Firework = 4,
    PassengerSit = 5,
    LevelComplete = 6,
    OpenPopupContinue = 7,
    OpenPopupFail = 8,
};

constexpr std::string_view SoundKeyName(SoundKey key) {
    switch (key) {
        case SoundKey::ButtonClick: return "ButtonClick";
        case SoundKey::CarDriving: return "CarDriving";
        case SoundKey::CarHit: return "CarHit";
        case SoundKey::CarComplete: return "CarComplete";
        case SoundKey::Firework: return "Firework";
        case SoundKey::PassengerSit: return "PassengerSit";
        case SoundKey::LevelComplete: return "LevelComplete";
        case SoundKey::OpenPopupContinue: return "OpenPopupContinue";
        case SoundKey::OpenPopupFail: return "OpenPopupFail";
    }
    return "Unknown";
}
