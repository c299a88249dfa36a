/*
 * Numbers the music tracks and pairs each value with a printable name, answering "Unknown" for a
 * value outside the table.
 */
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/EnumNames.h"

enum class MusicKey : std::int32_t {
    None = -1,  // no music
    Default = 0,
};

inline constexpr engine::EnumNameTable<MusicKey, 2> kMusicKeyNames{{
    {MusicKey::None, "None"},
    {MusicKey::Default, "Default"},
}};

constexpr std::string_view MusicKeyName(MusicKey key) {
    return engine::NameOf(kMusicKeyNames, key, "Unknown");
}
