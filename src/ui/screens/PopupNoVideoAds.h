#pragma once
// Tells the player that no rewarded advert is ready. Its text and close
// button come with the layout.

#include "ui/kit/BaseBox.h"

class PopupNoVideoAds : public GameDevelopmentKit::Scripts::BaseBox {
public:
    static PopupNoVideoAds* Instance() { return InstanceOf<PopupNoVideoAds>("PopupNoVideoAds"); }

protected:
    void BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& binding) override {
        binding.Operation("OnClickClose", Action(this, &PopupNoVideoAds::CloseNotice));
    }

private:
    void CloseNotice() { Close(); }
};
