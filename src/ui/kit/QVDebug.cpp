/*
 * Wraps messages in colour markup for the engine log and turns format failures into a log line.
 */
#include "ui/kit/QVDebug.h"

#include "engine/Log.h"

namespace QuorvaneFoundation::Util {

void QVDebug::Log(std::string_view msg) { engine::Log::Info(msg); }

void QVDebug::LogError(std::string_view msg) {
    engine::Log::Error(std::string("<color=red>").append(msg).append("</color>"));
}

void QVDebug::LogWarning(std::string_view msg) {
    engine::Log::Warning(std::string("<color=yellow>WARNING: ").append(msg).append("</color>"));
}

// When formatting throws, out keeps its old value and false tells LogFormat to print nothing more.
bool QVDebug::TryFormat(std::string& out, std::string_view format, fmt::format_args args) {
    try {
        out = fmt::vformat(format, args);
        return true;
    } catch (const fmt::format_error& e) {
        // The bad format goes in as an argument, so its braces are not parsed again.
        engine::Log::Errorf("QVDebug: bad log format '{}': {}", format, e.what());
        return false;
    }
}

}  // namespace QuorvaneFoundation::Util
