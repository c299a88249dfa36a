#pragma once
// The engine log: plain info, warning and error lines. Lines go to standard
// error and to every attached sink (the trace writer, tests that read what
// was logged).

#include <functional>
#include <iterator>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/ScopedConnection.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <typename... A>
    static void Infof(fmt::format_string<A...> f, A&&... a) { Writef(LogLevel::Info, f, std::forward<A>(a)...); }
    template <typename... A>
    static void Warningf(fmt::format_string<A...> f, A&&... a) { Writef(LogLevel::Warning, f, std::forward<A>(a)...); }
    template <typename... A>
    static void Errorf(fmt::format_string<A...> f, A&&... a) { Writef(LogLevel::Error, f, std::forward<A>(a)...); }

    // Formats into a buffer on the stack (longer lines spill to the heap):
    // the game logs a counters line at every boarding, and a std::string per
    // line would be an allocation in those frames.
    template <typename... A>
    static void Writef(LogLevel level, fmt::format_string<A...> f, A&&... a) {
        fmt::memory_buffer line;
        fmt::format_to(std::back_inserter(line), f, std::forward<A>(a)...);
        Write(level, std::string_view(line.data(), line.size()));
    }

    static void Write(LogLevel level, std::string_view text);

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // The sink, removed again when the connection goes.
    static ScopedConnection Connect(Sink sink) { return {&RemoveSink, AddSink(std::move(sink))}; }

    // Lines below this level are not printed to standard error (sinks still see them).
    static void SetConsoleLevel(LogLevel level);
    static void SetConsoleEnabled(bool enabled);

    static const char* LevelName(LogLevel level);
};

}  // namespace engine
