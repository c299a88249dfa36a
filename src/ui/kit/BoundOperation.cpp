/*
 * Runs the action only if one is bound, the component active and clicks accepted.
 */
#include "ui/kit/BoundOperation.h"

#include "ui/kit/UIInputGate.h"

namespace GameDevelopmentKit::Scripts {

void BoundOperation::Invoke() {
    if (!action || !isActiveAndEnabled() || !UIInputGate::AcceptsClicks()) return;
    action();
}

}  // namespace GameDevelopmentKit::Scripts
