#include "game/EventID.h"

namespace GameDevelopmentKit::Scripts {

std::string_view EventIDName(EventID id) {
    switch (id) {
        case EventID::None: return "None";
        case EventID::PlayGame: return "PlayGame";
        case EventID::EndGame: return "EndGame";
        case EventID::BusEnteredParkingLot: return "BusEnteredParkingLot";
        case EventID::BusEnteredParkingVip: return "BusEnteredParkingVip";
    }
    return {};
}

}  // namespace GameDevelopmentKit::Scripts
