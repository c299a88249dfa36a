#pragma once
// The "out of space" notice: its panel drops in with a springy ease and the
// notice closes itself 2.5 seconds after it was shown. The game controller
// hangs the continue offer on its after-close actions.

#include "engine/Routine.h"
#include "ui/kit/BaseBox.h"

namespace engine {
class RectTransform;
}

class PopupOutOfSpace : public GameDevelopmentKit::Scripts::BaseBox {
public:
    static constexpr float kDropHeight = 200.0f;
    static constexpr float kDropSeconds = 1.0f;
    static constexpr float kCloseAfterSeconds = 2.5f;

    static PopupOutOfSpace* Instance() { return InstanceOf<PopupOutOfSpace>("PopupOutOfSpace"); }

    engine::RectTransform* content = nullptr;

    void Show() override;

protected:
    void BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& binding) override;

private:
    engine::Routine CloseAfterDelay();

    engine::RoutineHandle closeRoutine_;
};
