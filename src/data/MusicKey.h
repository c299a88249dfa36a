#pragma once

#include <cstdint>
#include <string_view>

enum class MusicKey : std::int32_t {
    None = -1,  // no music
    Default = 0,
};

constexpr std::string_view MusicKeyName(MusicKey key) {
    switch (key) {
        case MusicKey::None: return "None";
        case MusicKey::Default: return "Default";
    }
    return "Unknown";
}
