/*
 * Shows the failure popup with its sound, and on replay posts PlayGame from the close callback, so
 * that the level does not restart under a popup that is still closing.
 */
#include "ui/screens/PopupFailed.h"

#include "data/AudioManager.h"
#include "game/EventDispatcher.h"
#include "ui/screens/BannerPlacements.h"

using GameDevelopmentKit::Scripts::EventDispatcher;
using GameDevelopmentKit::Scripts::EventID;

PopupFailed* PopupFailed::Instance() {
    // The banner placements in the layout must be registered before the popup is asked for.
    BannerPlacements::RegisterLayoutComponents();
    return InstanceOf<PopupFailed>("PopupFailed");
}

void PopupFailed::Show() {
    BaseBox::Show();
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(SoundKey::OpenPopupFail);
}

void PopupFailed::OnClickReplay() {
    // The stored level is unchanged, so PlayGame starts the same level.
    Close(Action::FromLambda(this, [] {
        if (EventDispatcher* bus = EventDispatcher::Instance()) bus->PostEvent(EventID::PlayGame);
    }));
}
