#pragma once
// The game's short sounds. The names double as trace keys, so they are
// spelled as the content refers to them.

#include <cstdint>
#include <string_view>

#include "engine/EnumNames.h"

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

inline constexpr engine::EnumNameTable<SoundKey, 9> kSoundKeyNames{{
    {SoundKey::ButtonClick, "ButtonClick"},
    {SoundKey::CarDriving, "CarDriving"},
    {SoundKey::CarHit, "CarHit"},
    {SoundKey::CarComplete, "CarComplete"},
    {SoundKey::Firework, "Firework"},
    {SoundKey::PassengerSit, "PassengerSit"},
    {SoundKey::LevelComplete, "LevelComplete"},
    {SoundKey::OpenPopupContinue, "OpenPopupContinue"},
    {SoundKey::OpenPopupFail, "OpenPopupFail"},
}};

constexpr std::string_view SoundKeyName(SoundKey key) {
    return engine::NameOf(kSoundKeyNames, key, "Unknown");
}
