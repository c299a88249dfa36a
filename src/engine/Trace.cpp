#include "engine/Trace.h"

#include <algorithm>
#include <mutex>

#include "engine/Time.h"

namespace engine {
namespace {
// Log lines reach the trace from vendor threads too; one lock keeps the sink
// list and each line whole. Recursive: a sink may log, and logging traces.
std::recursive_mutex& Lock() {
    static std::recursive_mutex lock;
    return lock;
}
}  // namespace

void Trace::Emit(std::string_view type, Json fields) {
    if (!Enabled()) return;
    std::lock_guard guard(Lock());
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
    std::lock_guard guard(Lock());
    s_sinks.push_back({s_nextId, std::move(sink)});
    s_count.store(static_cast<int>(s_sinks.size()), std::memory_order_relaxed);
    return s_nextId++;
}

void Trace::RemoveSink(int id) {
    std::lock_guard guard(Lock());
    std::erase_if(s_sinks, [id](const Entry& e) { return e.id == id; });
    s_count.store(static_cast<int>(s_sinks.size()), std::memory_order_relaxed);
}

}  // namespace engine
