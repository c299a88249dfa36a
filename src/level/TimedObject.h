#pragma once
// Deactivates its object `lifetime` seconds of game time after each enable,
// which sends a pooled object home by itself. Disabling cancels the pending
// deactivation, so an object switched off early is not switched off again
// later.

#include "engine/Component.h"

class TimedObject : public engine::Component {
public:
    float lifetime = 5.0f;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine DeactivateAfterLifetime();

    engine::RoutineHandle lifetimeRoutine_;
};
