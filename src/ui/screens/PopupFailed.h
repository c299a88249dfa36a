#pragma once
// The failure popup: its one button replays the same level once the popup
// has faded out. Its layout carries the MREC placement (with the banner
// hidden while it shows).

#include "ui/kit/BaseBox.h"

class PopupFailed : public GameDevelopmentKit::Scripts::BaseBox {
public:
    static PopupFailed* Instance();

    void Show() override;
    void OnClickReplay();

protected:
    void BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& binding) override {
        binding.Operation("OnClickReplay", Action(this, &PopupFailed::OnClickReplay));
    }
};
