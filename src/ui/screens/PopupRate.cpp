/*
 * Collects a star rating and acts on it. BindLayout ties each star to its index, ClickStar records
 * the rating, repaints the row and unlocks the submit button, and Submit stores that the player
 * has rated before it closes the popup.
 */
#include "ui/screens/PopupRate.h"

#include "data/GameData.h"
#include "engine/GameObject.h"
#include "engine/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "kit/review/InAppReviewController.h"

namespace {

// Star buttons are named "ClickStar0" to "ClickStar4" after the operation
// they run, so scripts press them like any other button.
std::string StarName(int index) { return "ClickStar" + std::to_string(index); }

}  // namespace

void PopupRate::BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& b) {
    // Keeps a repeated binding from adding a second controller.
    if (!_inAppReviewController)
        _inAppReviewController = gameObject().AddComponent<QuorvaneFoundation::Review::InAppReviewController>();
    stars = b.Object("stars");
    btnSubmit = b.Get<engine::Button>("Submit");
    b.Operation("Submit", Action(this, &PopupRate::Submit));
    b.Operation("OnClickClose", Action(this, &PopupRate::OnClickClose));
    // Each star needs a method of its own, as the action carries no index; the list must grow
    // together with kStarCount.
    const std::array<Action, kStarCount> clicks = {
        Action(this, &PopupRate::ClickStarAt<0>), Action(this, &PopupRate::ClickStarAt<1>),
        Action(this, &PopupRate::ClickStarAt<2>), Action(this, &PopupRate::ClickStarAt<3>),
        Action(this, &PopupRate::ClickStarAt<4>)};
    for (int i = 0; i < kStarCount; ++i) {
        buttonsStar[i] = b.Get<engine::Button>(StarName(i));
        imagesStar[i] = b.Get<engine::Image>(StarName(i));
        b.Operation(StarName(i), clicks[i]);
    }
}

void PopupRate::OnEnable() {
    BaseBox::OnEnable();
    // The rate is not reset here. Submit stays locked until a star is clicked, and that click sets
    // the rate anew.
    if (btnSubmit) btnSubmit->SetInteractable(false);
    for (engine::Image* image : imagesStar)
        if (image) image->SetSprite(starDark);
}

void PopupRate::ClickStar(int index) {
    // The index counts from 0: a click on ClickStar2 gives a rate of 3, lights stars 0 to 2 and
    // darkens 3 and 4.
    rate = index + 1;
    for (int i = 0; i < kStarCount; ++i)
        if (imagesStar[i]) imagesStar[i]->SetSprite(i <= index ? starLight : starDark);
    if (btnSubmit) btnSubmit->SetInteractable(true);
}

void PopupRate::Submit() {
    // Locked first, so a second press while the popup closes does not submit again.
    if (btnSubmit) btnSubmit->SetInteractable(false);
    GameData::SetRate(true);
    if (rate > 4) StartInAppReview();
    Close();
}

void PopupRate::StartInAppReview() {
    engine::Trace::Emit("review", {{"action", "start"}, {"rate", rate}});
    if (_inAppReviewController) _inAppReviewController->StartReview();
}
