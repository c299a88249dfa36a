#pragma once
// The player's spendable resources. The member names are part of the
// preference keys ("Resource_Coin", ...), so renaming one loses the stored
// amounts of every player.

#include <cstdint>
#include <string_view>

#include "engine/EnumNames.h"

enum class ResourceType : std::int32_t {
    None = 0,
    Coin = 1,
    SortBooster = 2,
    ShuffleBooster = 3,
    VipBooster = 4,
};

inline constexpr engine::EnumNameTable<ResourceType, 5> kResourceTypeNames{{
    {ResourceType::None, "None"},
    {ResourceType::Coin, "Coin"},
    {ResourceType::SortBooster, "SortBooster"},
    {ResourceType::ShuffleBooster, "ShuffleBooster"},
    {ResourceType::VipBooster, "VipBooster"},
}};

// Empty for a value outside the enumeration: callers print the number instead.
constexpr std::string_view ResourceTypeName(ResourceType type) {
    return engine::NameOf(kResourceTypeNames, type);
}
