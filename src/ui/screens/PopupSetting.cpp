/*
 * Ties the four switches to the stored settings and opens the legal pages. OnEnable adds the
 * handlers and paints the switches from SystemData, and OnDisable takes the same handlers off. A
 * flipped switch is written to storage at once, and the music switch also starts or stops the
 * music.
 */
#include "ui/screens/PopupSetting.h"

#include "data/AudioManager.h"
#include "data/SystemData.h"
#include "engine/Browser.h"
#include "ui/kit/ToggleUI.h"
#include "ui/screens/BannerPlacements.h"
#include "ui/screens/LegalLinks.h"
#include "ui/screens/ShowNativeOverlayController.h"

PopupSetting* PopupSetting::Instance() {
    // Both kinds of placement must be registered before the popup is asked for, as its layout uses
    // them.
    BannerPlacements::RegisterLayoutComponents();
    ShowNativeOverlayController::RegisterLayoutComponent();
    return InstanceOf<PopupSetting>("PopupSetting");
}

void PopupSetting::BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& b) {
    soundToggle = b.Get<ToggleUI>("soundToggle");
    musicToggle = b.Get<ToggleUI>("musicToggle");
    vibrationToggle = b.Get<ToggleUI>("vibrationToggle");
    colorSymbolsToggle = b.Get<ToggleUI>("colorSymbolsToggle");
    b.Operation("OnClickTerm", Action(this, &PopupSetting::OnClickTerm));
    b.Operation("OnClickPolicy", Action(this, &PopupSetting::OnClickPolicy));
    b.Operation("OnClickClose", Action(this, &PopupSetting::OnClickClose));
}

void PopupSetting::OnEnable() {
    BaseBox::OnEnable();
    // BindLayout must have set the four toggles by now. Each handler added here needs its removal
    // in OnDisable, or after a second opening one flip would run it twice.
    soundToggle->OnSwitch.Add({this, &PopupSetting::OnOffSound});
    musicToggle->OnSwitch.Add({this, &PopupSetting::OnOffMusic});
    vibrationToggle->OnSwitch.Add({this, &PopupSetting::OnOffVibration});
    colorSymbolsToggle->OnSwitch.Add({this, &PopupSetting::OnOffColorSymbols});
    soundToggle->SetUI(SystemData::SoundOn());
    musicToggle->SetUI(SystemData::MusicOn());
    vibrationToggle->SetUI(SystemData::VibrationOn());
    colorSymbolsToggle->SetUI(SystemData::ColorSymbolsOn());
}

void PopupSetting::OnDisable() {
    BaseBox::OnDisable();
    // Removal names the same object and method as the adding did; a new switch needs a line in
    // both places.
    soundToggle->OnSwitch.Remove({this, &PopupSetting::OnOffSound});
    musicToggle->OnSwitch.Remove({this, &PopupSetting::OnOffMusic});
    vibrationToggle->OnSwitch.Remove({this, &PopupSetting::OnOffVibration});
    colorSymbolsToggle->OnSwitch.Remove({this, &PopupSetting::OnOffColorSymbols});
}

void PopupSetting::OnOffSound(bool on) { SystemData::SetSoundOn(on); }

void PopupSetting::OnOffMusic(bool on) {
    SystemData::SetMusicOn(on);
    // Without an audio manager the choice is still stored; just the change in playback is left
    // out.
    if (!AudioManager::Instance) return;
    // Stored first: PlayMusic reads the switch and plays nothing while off.
    if (on) AudioManager::Instance->PlayMusic(MusicKey::Default);
    else AudioManager::Instance->StopMusic();
}

void PopupSetting::OnOffVibration(bool on) { SystemData::SetVibrationOn(on); }
void PopupSetting::OnOffColorSymbols(bool on) { SystemData::SetColorSymbolsOn(on); }

// The address is asked for at each click and not kept in the popup.
void PopupSetting::OnClickTerm() { engine::Browser::OpenURL(LegalLinks::TermsUrl()); }
void PopupSetting::OnClickPolicy() { engine::Browser::OpenURL(LegalLinks::PrivacyUrl()); }
