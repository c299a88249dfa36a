#pragma once

#include "engine/EnumNames.h"

namespace platform::adjust {

// How much the attribution client writes to the device log.
enum class AdjustLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

inline constexpr engine::EnumNameTable<AdjustLogLevel, 7> kAdjustLogLevelNames{{
    {AdjustLogLevel::Verbose, "verbose"},
    {AdjustLogLevel::Debug, "debug"},
    {AdjustLogLevel::Info, "info"},
    {AdjustLogLevel::Warn, "warn"},
    {AdjustLogLevel::Error, "error"},
    {AdjustLogLevel::Assert, "assert"},
    {AdjustLogLevel::Suppress, "suppress"},
}};

}  // namespace platform::adjust
