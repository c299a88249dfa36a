#pragma once
// The operation a layout button runs, kept on the button's own object so it
// lives exactly as long as the button. The click goes through here rather
// than straight to the behaviour so that a click while UI input is blocked (a
// popup fading) does nothing, even when it comes from a scripted press that
// bypasses the event system.

#include <string>

#include "engine/Component.h"
#include "engine/Delegate.h"

namespace GameDevelopmentKit::Scripts {

class BoundOperation : public engine::Component {
public:
    std::string operation;
    engine::Delegate<void()> action;

    void Invoke();
};

}  // namespace GameDevelopmentKit::Scripts
