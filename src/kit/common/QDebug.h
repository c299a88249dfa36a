#pragma once
// The kit's log lines, written straight to the engine log at the level named.

#include <string_view>

#include <fmt/format.h>

#include "engine/Log.h"

namespace QuorvaneFoundation::Common {

class QDebug {
public:
    static void Log(std::string_view message) { engine::Log::Info(message); }
    static void LogWarning(std::string_view message) { engine::Log::Warning(message); }
    static void LogError(std::string_view message) { engine::Log::Error(message); }
    template <typename... A>
    static void LogFormat(fmt::format_string<A...> format, A&&... arguments) {
        engine::Log::Infof(format, std::forward<A>(arguments)...);
    }
};

}  // namespace QuorvaneFoundation::Common
