#pragma once
// The label in the scene that shows how many passengers are still to come.
// The game controller updates it through the static SetPassengerLeft.

#include "engine/Component.h"

namespace engine {
class Text;
}

class Panel : public engine::Component {
public:
    static inline Panel* Instance = nullptr;

    // The label; the first text on this object or under it when not set.
    engine::Text* passengerLeft = nullptr;

    static void SetPassengerLeft(int passengerLeft);

    void Awake() override;
    void OnDestroy() override;
};
