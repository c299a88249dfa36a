#pragma once
// The codes of the game's event bus. The values are fixed: they appear in
// traces and in scripts that wait for an event by name.

#include <cstdint>
#include <string_view>

#include "engine/EnumNames.h"

namespace GameDevelopmentKit::Scripts {

enum class EventID : std::int32_t {
    None = 0,  // never posted
    PlayGame = 1,
    EndGame = 2,
    BusEnteredParkingLot = 3,
    BusEnteredParkingVip = 4,  // parameter: the VipParking the vehicle was set down in
};

inline constexpr engine::EnumNameTable<EventID, 5> kEventIDNames{{
    {EventID::None, "None"},
    {EventID::PlayGame, "PlayGame"},
    {EventID::EndGame, "EndGame"},
    {EventID::BusEnteredParkingLot, "BusEnteredParkingLot"},
    {EventID::BusEnteredParkingVip, "BusEnteredParkingVip"},
}};

// The member's name ("PlayGame"); empty for a value outside the enumeration.
std::string_view EventIDName(EventID id);

}  // namespace GameDevelopmentKit::Scripts
