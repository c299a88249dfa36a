/*
 * Carries out the player's answer to the continue offer. The coin and advert routes meet in
 * ContinuePlay, which continues the play and closes the popup; closing the offer instead posts
 * EndGame and brings up the failure popup.
 */
#include "ui/screens/PopupContinue.h"

#include "data/AudioManager.h"
#include "game/EventDispatcher.h"
#include "ui/screens/PopupFailed.h"
#include "ui/screens/PlayActions.h"
#include "ui/screens/PopupRules.h"
#include "ui/screens/ShowRewardedController.h"

using GameDevelopmentKit::Scripts::EventDispatcher;
using GameDevelopmentKit::Scripts::EventID;

PopupContinue* PopupContinue::Instance() {
    // Registered before the popup is asked for, so its layout can use the rewarded placement.
    ShowRewardedController::RegisterLayoutComponent();
    return InstanceOf<PopupContinue>("PopupContinue");
}

void PopupContinue::BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& b) {
    rewardContinue = BindOffer(b, this, "OnClickContinueWithCoin", &PopupContinue::OnClickContinueWithCoin,
                               "OnClickContinueWithAds", &PopupContinue::OnCloseContinueWithAds,
                               &PopupContinue::OnClickClose);
}

void PopupContinue::Show() {
    BaseBox::Show();
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(SoundKey::OpenPopupContinue);
}

void PopupContinue::OnClickContinueWithCoin() {
    // A balance of 900 passes and ends at 0; with 899 the offer stays open and nothing is taken.
    if (!HasCoins(PopupRules::kContinuePrice)) return;
    Charge(PopupRules::kContinuePrice);
    ContinuePlay();
}

void PopupContinue::OnCloseContinueWithAds(bool success) {
    // An advert closed without success leaves the offer open.
    if (success) ContinuePlay();
}

void PopupContinue::ContinuePlay() {
    if (PlayActions* play = PlayActions::Current()) play->ContinueGame();
    Close();
}

void PopupContinue::OnClickClose() {
    Close();
    if (EventDispatcher* bus = EventDispatcher::Instance()) bus->PostEvent(EventID::EndGame);
    if (PopupFailed* failed = PopupFailed::Instance()) failed->Show();
}
