#pragma once
// The trace's `move` lines: every point list handed to a movement start.

#include <span>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/Trace.h"

namespace MoveTrace {
inline void Emit(const engine::GameObject& object, std::string_view kind, std::span<const glm::vec3> points) {
    if (!engine::Trace::Enabled()) return;
    engine::Trace::Json list = engine::Trace::Json::array();
    for (const auto& p : points) list.push_back({p.x, p.y, p.z});
    engine::Trace::Emit("move", {{"object", object.name()}, {"kind", kind}, {"points", list}});
}
}  // namespace MoveTrace
