#pragma once
// The settings: sound, music, vibration and colour-symbol switches, and the terms and
// privacy pages. The switches are read back from storage every time the
// popup opens, so a change made elsewhere shows; they are listened to only
// while the popup is open.

#include "ui/kit/BaseBox.h"

class ToggleUI;

class PopupSetting : public GameDevelopmentKit::Scripts::BaseBox {
public:
    static PopupSetting* Instance() { return InstanceOf<PopupSetting>("PopupSetting"); }

    ToggleUI* soundToggle = nullptr;
    ToggleUI* musicToggle = nullptr;
    ToggleUI* vibrationToggle = nullptr;
    ToggleUI* colorSymbolsToggle = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    void OnOffSound(bool on);
    void OnOffMusic(bool on);
    void OnOffVibration(bool on);
    void OnOffColorSymbols(bool on);
    void OnClickTerm();
    void OnClickPolicy();
    void OnClickClose() { Close(); }

protected:
    void BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& binding) override;
};
