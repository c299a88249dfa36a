#pragma once
// Which mixer group a player feeds. The member's name is the group's name in
// the mixer, so the two must be renamed together.

#include <cstdint>
#include <string_view>

enum class AudioMixGroupType : std::int32_t {
    Sound = 0,
    Music = 1,
};

constexpr std::string_view AudioMixGroupName(AudioMixGroupType type) {
    switch (type) {
        case AudioMixGroupType::Sound: return "Sound";
        case AudioMixGroupType::Music: return "Music";
    }
    return {};
}
