/*
 * Switches the event system only when the block count leaves or returns to zero: two overlapping
 * fades count 0, 1, 2, 1, 0, disabling it at the first step and enabling it at the last.
 */
#include "ui/kit/UIInputGate.h"

#include "engine/ui/EventSystem.h"

namespace GameDevelopmentKit::Scripts {

void UIInputGate::Block() {
    if (s_blocks++ == 0) {
        if (engine::EventSystem* events = engine::EventSystem::current()) events->SetEnabled(false);
    }
}

void UIInputGate::Unblock() {
    if (s_blocks == 0) return;
    if (--s_blocks == 0) {
        if (engine::EventSystem* events = engine::EventSystem::current()) events->SetEnabled(true);
    }
}

bool UIInputGate::AcceptsClicks() {
    if (s_blocks > 0) return false;
    const engine::EventSystem* events = engine::EventSystem::current();
    // With no event system, clicks are accepted unless blocked.
    return events == nullptr || events->enabled();
}

}  // namespace GameDevelopmentKit::Scripts
