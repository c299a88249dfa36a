#pragma once

#include "engine/EnumNames.h"

namespace platform::adjust {

// Where the attribution service files what it receives: the test area or
// the live reports.
enum class AdjustEnvironment { Sandbox, Production };

inline constexpr engine::EnumNameTable<AdjustEnvironment, 2> kAdjustEnvironmentNames{{
    {AdjustEnvironment::Sandbox, "sandbox"},
    {AdjustEnvironment::Production, "production"},
}};

}  // namespace platform::adjust
