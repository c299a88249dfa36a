#pragma once
// The in-game HUD: level label, coin counter, the three booster buttons and
// the settings and replay buttons. A booster button uses a stored booster
// when there is one and otherwise opens that booster's purchase popup.
// Creating the HUD marks the player as in the game for analytics.
//
// The HUD makes room for the banner under it: while shown it listens to the
// advert controller's OnBannerHeightChanged and stands its booster bar that
// many screen pixels (in layout units) higher, and has the play camera frame
// the lot above the raised bar. The room is kept from the published height
// alone, whether or not a banner has filled, so the bar does not jump when
// one comes and goes.

#include "ui/kit/BaseBox.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine
namespace QuorvaneFoundation::Ads {
class AdsMediationController;
}
class PlayActions;

class GameCanvas : public GameDevelopmentKit::Scripts::BaseBox {
public:
    static constexpr const char* kVipBusyToast = "Vip Slot is working!";

    static GameCanvas* Instance();

    engine::Text* textLevelUI = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Show() override;

    // Stands the booster bar this many screen pixels above its place in the
    // layout and refits the play camera to match. NaN or negative is ignored.
    void RaiseBoosterBarBy(float heightInPixels);
    // The raise now applied, layout units.
    float boosterBarRaise() const { return boosterBarRaise_; }

    void OnClickSortBooster();
    void OnClickShuffleBooster();
    void OnClickVipParking();
    void OnClickSetting();
    void OnClickReplay();

protected:
    void BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& binding) override;

private:
    // The installed play actions; null leaves the buttons inert (logged).
    static PlayActions* Actions();
    // Listens to the live advert controller, if there is one and it is not
    // the one listened to already, and takes its banner height.
    void ListenToBannerHeight();
    void StopListeningToBannerHeight();
    void OnBannerHeightChanged();

    engine::RectTransform* boosters_ = nullptr;
    float boostersLayoutY_ = 0;
    float bannerHeightInPixels_ = 0;
    float boosterBarRaise_ = 0;
    // Screen pixels per layout unit when the raise was worked out; a reshaped
    // window changes it.
    float raiseScale_ = 0;
    QuorvaneFoundation::Ads::AdsMediationController* heightSource_ = nullptr;
};
