#pragma once
// Reports each click of its button to analytics ("button_click") with the
// button's configured name and the current screen, before the button's own
// actions run. It listens only while active, so hidden buttons report
// nothing.

#include <string>

#include "engine/Component.h"

namespace engine {
class Button;
}

class LogButton : public engine::Component {
public:
    std::string _buttonName;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClick();

    engine::Button* button_ = nullptr;
};
