#pragma once
// Which mixer group a player feeds. The member's name is the group's name in
// the mixer, so the two must be renamed together.

#include <cstdint>
#include <string_view>

#include "engine/EnumNames.h"

enum class AudioMixGroupType : std::int32_t {
    Sound = 0,
    Music = 1,
};

inline constexpr engine::EnumNameTable<AudioMixGroupType, 2> kAudioMixGroupTypeNames{{
    {AudioMixGroupType::Sound, "Sound"},
    {AudioMixGroupType::Music, "Music"},
}};

constexpr std::string_view AudioMixGroupName(AudioMixGroupType type) {
    return engine::NameOf(kAudioMixGroupTypeNames, type);
}
