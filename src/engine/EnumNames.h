#pragma once
// The names of an enumeration's members as one table kept beside the
// enumeration, instead of a switch per type. A table is data: the name
// test walks every table the same way (each member named once, each name
// used once), which a switch per type would need a test of its own for.

#include <array>
#include <cstddef>
#include <string_view>

namespace engine {

template <typename Enum>
struct EnumName {
    Enum value;
    std::string_view name;
};

template <typename Enum, std::size_t Count>
using EnumNameTable = std::array<EnumName<Enum>, Count>;

// The name of value in table, or fallback when value is no member of it
// (a number cast to the enumeration, or a member the table lacks).
template <typename Enum, std::size_t Count>
constexpr std::string_view NameOf(const EnumNameTable<Enum, Count>& table, Enum value,
                                  std::string_view fallback = {}) {
    for (const EnumName<Enum>& entry : table) {
        if (entry.value == value) return entry.name;
    }
    return fallback;
}

}  // namespace engine
