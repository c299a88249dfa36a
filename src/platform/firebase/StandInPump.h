#pragma once
// Releases the stand-in services' due work once per frame. Lives on an object
// of its own that survives scene loads; StandInBackend creates it on demand.

#include "engine/Component.h"

namespace platform::firebase {

class StandInPump final : public engine::Component {
public:
    static constexpr const char* kObjectName = "FirebaseStandIn";

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace platform::firebase
