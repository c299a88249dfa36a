#pragma once
// Real-time waits shared by every routine of the kit: awaiting one never
// changes it, so one object serves all.
//
//   co_await WaitObjects::WaitFor45Seconds();

#include "engine/Routine.h"

namespace QuorvaneFoundation::Common {

class WaitObjects {
public:
    static const engine::WaitForSecondsRealtime& WaitForOneSecond() {
        static const engine::WaitForSecondsRealtime wait(1.0f);
        return wait;
    }
    // The pause between the advert availability checks.
    static const engine::WaitForSecondsRealtime& WaitFor45Seconds() {
        static const engine::WaitForSecondsRealtime wait(45.0f);
        return wait;
    }
};

}  // namespace QuorvaneFoundation::Common
