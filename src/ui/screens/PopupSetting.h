#pragma once
// The settings: sound, music, vibration and colour-symbol switches, and the terms and
// privacy pages. The switches are read back from storage every time the
// popup opens, so a change made elsewhere shows; they are listened to only
// while the popup is open.
//
// Opened in play, it is the game's pause: its layout puts a small native
// overlay at the bottom in the banner's place (the HUD's banner is hidden
// while it shows and comes back when it closes).

#include "ui/kit/BaseBox.h"

class ToggleUI;

class PopupSetting : public GameDevelopmentKit::Scripts::BaseBox {
public:
    static PopupSetting* Instance();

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
