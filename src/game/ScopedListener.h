#pragma once
// One event-bus listener that removes itself: registered when made, removed
// when reset, assigned over or destroyed (only while a bus exists, so tearing
// down a scene never plants a fresh bus). Move-only. A component that listens
// while enabled keeps one per event:
//
//   void OnEnable() override { endGame_ = ScopedListener(EventID::EndGame, {this, &Bus::OnEndGame}); }
//   void OnDisable() override { endGame_.Reset(); }

#include "engine/ScopedRegistration.h"
#include "game/EventDispatcher.h"

namespace GameDevelopmentKit::Scripts {

class ScopedListener : public engine::ScopedRegistration<EventID, EventCallback> {
public:
    ScopedListener() = default;
    // Registers at once; without a scene to hold the bus nothing is registered (logged by the bus).
    ScopedListener(EventID eventID, const EventCallback& callback);
};

}  // namespace GameDevelopmentKit::Scripts
