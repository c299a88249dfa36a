#pragma once
// Releases the vendor stand-ins' due work once per frame, at the end of the
// frame. Their answers then reach the dispatcher's queue, which drains before
// anything else at the start of the next frame, so no game code ever sees a
// service state whose answer has not been delivered yet. Lives on an object
// of its own that survives scene loads; StandInBackend creates it on demand.

#include "engine/Component.h"

namespace platform::standin {

class StandInPump final : public engine::Component {
public:
    static constexpr const char* kObjectName = "VendorStandIns";

    void Awake() override;
    void OnDestroy() override;

private:
    int hookId_ = 0;
};

}  // namespace platform::standin
