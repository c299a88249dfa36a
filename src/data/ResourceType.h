#pragma once
// The player's spendable resources. The member names are part of the
// preference keys ("Resource_Coin", ...), so renaming one loses the stored
// amounts of every player.

#include <cstdint>
#include <string_view>

enum class ResourceType : std::int32_t {
    None = 0,
    Coin = 1,
    SortBooster = 2,
    ShuffleBooster = 3,
    VipBooster = 4,
};

constexpr std::string_view ResourceTypeName(ResourceType type) {
    switch (type) {
        case ResourceType::None: return "None";
        case ResourceType::Coin: return "Coin";
        case ResourceType::SortBooster: return "SortBooster";
        case ResourceType::ShuffleBooster: return "ShuffleBooster";
        case ResourceType::VipBooster: return "VipBooster";
    }
    return {};  // not a member: callers print the number instead
}
