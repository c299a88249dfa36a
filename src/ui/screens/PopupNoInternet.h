#pragma once
// Tells the player that an advert needs a connection. Its text and close
// button come with the layout.

#include "ui/kit/BaseBox.h"

class PopupNoInternet : public GameDevelopmentKit::Scripts::BaseBox {
public:
    static PopupNoInternet* Instance() { return InstanceOf<PopupNoInternet>("PopupNoInternet"); }

protected:
    void BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& binding) override {
        binding.Operation("OnClickClose", Action(this, &PopupNoInternet::CloseNotice));
    }

private:
    void CloseNotice() { Close(); }
};
