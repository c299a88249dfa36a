/*
 * Forwards each screen action to the running GameController or to a popup's instance, looked up
 * again on every call so that no pointer outlives a scene here. Without a controller the void
 * actions do nothing, CallVip answers false and PlayLevel answers nothing. Install hands the one
 * shared object to PlayActions.
 */
#include "scenes/GamePlayActions.h"

#include "gameplay/GameController.h"
#include "ui/screens/PopupReplay.h"
#include "ui/screens/PopupSetting.h"
#include "ui/screens/PopupShuffle.h"
#include "ui/screens/PopupSort.h"
#include "ui/screens/PopupVipParking.h"

namespace {
template <typename Popup>
void ShowPopup() {
    if (Popup* p = Popup::Instance()) p->Show();
}
GameController* Controller() { return GameController::Instance; }
}  // namespace

void GamePlayActions::SortPassenger() {
    if (auto* gc = Controller()) gc->SortPassenger();
}

void GamePlayActions::ShuffleBus() {
    if (auto* gc = Controller()) gc->ShuffleBus();
}

// False covers both a missing controller and a controller that turned the call down.
bool GamePlayActions::CallVip() { return Controller() && Controller()->CallVip(); }

void GamePlayActions::CountSortBoosterUsed() {
    if (auto* gc = Controller()) gc->CountSortBoosterUsed();
}

void GamePlayActions::ContinueGame() {
    if (auto* gc = Controller()) gc->ContinueGame();
}

void GamePlayActions::ReplayGame() {
    if (auto* gc = Controller()) gc->ReplayGame();
}

// An empty answer means no controller, which keeps it apart from any real level number.
std::optional<int> GamePlayActions::PlayLevel() {
    if (auto* gc = Controller()) return gc->gamePlayData().level;
    return std::nullopt;
}

void GamePlayActions::ShowPopupSort() { ShowPopup<PopupSort>(); }
void GamePlayActions::ShowPopupShuffle() { ShowPopup<PopupShuffle>(); }
void GamePlayActions::ShowPopupVipParking() { ShowPopup<PopupVipParking>(); }
void GamePlayActions::ShowPopupSetting() { ShowPopup<PopupSetting>(); }
void GamePlayActions::ShowPopupReplay() { ShowPopup<PopupReplay>(); }

// A function-local static, so the address given to PlayActions stays the same however often
// Install runs.
GamePlayActions& GamePlayActions::Shared() {
    static GamePlayActions actions;
    return actions;
}

void GamePlayActions::Install() { PlayActions::Install(&Shared()); }
