/*
 * Looks up event names in kEventIDNames through the engine's NameOf.
 */
#include "game/EventID.h"

namespace GameDevelopmentKit::Scripts {

std::string_view EventIDName(EventID id) { return engine::NameOf(kEventIDNames, id); }

}  // namespace GameDevelopmentKit::Scripts
