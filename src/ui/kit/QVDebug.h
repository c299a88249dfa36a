#pragma once
// The kit's log lines. Errors and warnings carry the colour markup the kit's
// console understands; the text goes to the engine log unchanged otherwise.

#include <string>
#include <string_view>

#include <fmt/format.h>

namespace QuorvaneFoundation::Util {

class QVDebug {
public:
    static void Log(std::string_view msg);
    static void Log(const char* msg) { Log(msg ? std::string_view(msg) : std::string_view()); }
    static void LogError(std::string_view msg);
    static void LogWarning(std::string_view msg);

    // `{0}`-style format. A format that does not fit its arguments (it may
    // come from remote data) logs one error line instead of throwing.
    template <typename... Args>
    static void LogFormat(std::string_view format, const Args&... args) {
        std::string text;
        if (TryFormat(text, format, fmt::make_format_args(args...))) Log(text);
    }

private:
    static bool TryFormat(std::string& out, std::string_view format, fmt::format_args args);
};

}  // namespace QuorvaneFoundation::Util
