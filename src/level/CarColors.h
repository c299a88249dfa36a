#pragma once
// The material for a vehicle colour id. The game controller owns the
// per-play colour mapping and installs itself as the source when it wakes;
// level objects ask here, so they need not know the controller. With no
// source a vehicle keeps the material it has.

#include "engine/Delegate.h"

namespace engine {
struct Material;
}

class CarColors {
public:
    using Source = engine::Delegate<const engine::Material*(int)>;

    static void SetSource(Source source) { s_source = source; }
    static void ClearSource(const void* receiver) {
        if (s_source.Receiver() == receiver) s_source = Source();
    }
    static const engine::Material* ForId(int id) { return s_source ? s_source(id) : nullptr; }

private:
    static inline Source s_source{};
};
