#pragma once
// The trace: one JSON object per line describing what the game did (events
// posted, popups shown, sounds played, preferences written, movements started,
// ...). Every line carries `frame`, `t` (game time) and `type`; the caller adds
// the rest. Headless runs write it to a file; the desktop program can send it
// to its debug log. With no sink attached, Emit costs one branch, so call
// sites need no guard of their own.
//
//   engine::Trace::Emit("sound", {{"key", "CarHit"}});

#include <atomic>
#include <functional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ScopedConnection.h"

namespace engine {

class Trace {
public:
    using Json = nlohmann::ordered_json;
    using Sink = std::function<void(const Json& line)>;

    static bool Enabled() { return s_count.load(std::memory_order_relaxed) != 0; }
    // `fields` must be a JSON object; frame, t and type are added in front.
    static void Emit(std::string_view type, Json fields = Json::object());

    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // The sink, removed again when the connection goes.
    static ScopedConnection Connect(Sink sink) { return {&RemoveSink, AddSink(std::move(sink))}; }

private:
    struct Entry {
        int id;
        Sink sink;
    };
    static inline std::vector<Entry> s_sinks{};
    static inline int s_nextId = 1;
    static inline std::atomic<int> s_count{0};
};

}  // namespace engine
