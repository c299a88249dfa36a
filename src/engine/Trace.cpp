#include "engine/Trace.h"

#include <algorithm>

#include "engine/Time.h"

namespace engine {

void Trace::Emit(std::string_view type, Json fields) {
    if (s_sinks.empty()) return;
    // Ordered, so frame, t and type come first and fields keep the caller's order.
    Json line;
    line["frame"] = Time::frameCount();
    line["t"] = Time::time();
    line["type"] = type;
    if (fields.is_object()) {
        for (auto& [k, v] : fields.items()) line[k] = v;
    }
    for (std::size_t i = 0; i < s_sinks.size(); ++i) s_sinks[i].sink(line);
}

int Trace::AddSink(Sink sink) {
    s_sinks.push_back({s_nextId, std::move(sink)});
    return s_nextId++;
}

void Trace::RemoveSink(int id) {
    std::erase_if(s_sinks, [id](const Entry& e) { return e.id == id; });
}

}  // namespace engine
