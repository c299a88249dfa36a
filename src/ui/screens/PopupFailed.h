#pragma once
// The failure popup: its one button replays the same level once the popup
// has faded out.

#include "ui/kit/BaseBox.h"

class PopupFailed : public GameDevelopmentKit::Scripts::BaseBox {
public:
    static PopupFailed* Instance() { return InstanceOf<PopupFailed>("PopupFailed"); }

    void Show() override;
    void OnClickReplay();

protected:
    void BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& binding) override {
        binding.Operation("OnClickReplay", Action(this, &PopupFailed::OnClickReplay));
    }
};
