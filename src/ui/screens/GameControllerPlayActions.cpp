/*
 * Passes the popups' play actions on to the current GameController, which is looked up on each
 * call and not kept here.
 */
#include "ui/screens/GameControllerPlayActions.h"

#include "gameplay/GameController.h"

void GameControllerPlayActions::ContinueGame() {
    if (GameController::Instance) GameController::Instance->ContinueGame();
}
void GameControllerPlayActions::ReplayGame() {
    if (GameController::Instance) GameController::Instance->ReplayGame();
}
void GameControllerPlayActions::SortPassenger() {
    if (GameController::Instance) GameController::Instance->SortPassenger();
}
void GameControllerPlayActions::ShuffleBus() {
    if (GameController::Instance) GameController::Instance->ShuffleBus();
}
// False has two causes the caller cannot tell apart: no controller, or a controller that refused
// the call.
bool GameControllerPlayActions::CallVip() { return GameController::Instance && GameController::Instance->CallVip(); }
void GameControllerPlayActions::CountSortBoosterUsed() {
    // Changes only the play's own record; the stored booster count is lowered by the caller.
    if (GameController::Instance) ++GameController::Instance->gamePlayData().totalUsedBoosterSort;
}
