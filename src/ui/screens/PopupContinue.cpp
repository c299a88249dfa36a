#include "ui/screens/PopupContinue.h"

#include "data/AudioManager.h"
#include "data/SystemData.h"
#include "game/EventDispatcher.h"
#include "ui/kit/PopupText.h"
#include "ui/screens/PopupFailed.h"
#include "ui/screens/PlayActions.h"
#include "ui/screens/PopupRules.h"
#include "ui/screens/ShowRewardedController.h"

using GameDevelopmentKit::Scripts::EventDispatcher;
using GameDevelopmentKit::Scripts::EventID;
using SDK::Scripts::GameUI::Popup::PopupText;

PopupContinue* PopupContinue::Instance() {
    ShowRewardedController::RegisterLayoutComponent();
    return InstanceOf<PopupContinue>("PopupContinue");
}

void PopupContinue::BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& b) {
    rewardContinue = b.Get<ShowRewardedController>("OnClickContinueWithAds");
    b.Operation("OnClickContinueWithCoin", Action(this, &PopupContinue::OnClickContinueWithCoin));
    b.Operation("OnClickClose", Action(this, &PopupContinue::OnClickClose));
    if (!rewardContinue) return;
    b.Operation("OnClickContinueWithAds", Action(rewardContinue, &ShowRewardedController::Show));
    rewardContinue->OnRewardedAdsClosed().Add({this, &PopupContinue::OnCloseContinueWithAds});
}

void PopupContinue::Show() {
    BaseBox::Show();
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(SoundKey::OpenPopupContinue);
}

void PopupContinue::OnClickContinueWithCoin() {
    int coins = SystemData::Coin();
    if (coins < PopupRules::kContinuePrice) {
        PopupText::Toast(PopupRules::kNotEnoughCoin);
        return;
    }
    SystemData::SetCoin(coins - PopupRules::kContinuePrice);
    ContinuePlay();
}

void PopupContinue::OnCloseContinueWithAds(bool success) {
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
