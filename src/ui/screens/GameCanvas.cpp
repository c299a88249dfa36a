/*
 * Runs the in-game HUD: it binds the layout's texts and buttons, spends stored boosters through
 * the installed PlayActions, and keeps the booster bar clear of the banner. Instance registers the
 * HUD's own layout components before it looks the canvas up. The banner height arrives in screen
 * pixels from the advert controller, either through its event or when listening starts, and
 * RaiseBoosterBarBy turns it into layout units for both the bar and the play camera. LateUpdate
 * covers a controller that appears late and a changed canvas scale.
 */
#include "ui/screens/GameCanvas.h"

#include <cmath>
#include <optional>
#include <string>

#include "data/SystemData.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/ui/CanvasMapping.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/GameCamera.h"
#include "kit/ads/AdsMediationController.h"
#include "ui/kit/GameScreen.h"
#include "ui/kit/PopupText.h"
#include "ui/screens/BannerPlacements.h"
#include "ui/screens/BoosterPanel.h"
#include "ui/screens/CoinPanel.h"
#include "ui/screens/PlayActions.h"

namespace {

using GameDevelopmentKit::Scripts::LayoutBuilder;
using GameDevelopmentKit::Scripts::LayoutError;
using Json = LayoutBuilder::Json;

// Accepts only the three booster names; another resource's name, such as the coin's, throws a
// LayoutError, so a mistake in the layout is reported instead of giving a button the wrong count.
ResourceType BoosterNamed(const std::string& name) {
    for (ResourceType t : {ResourceType::SortBooster, ResourceType::ShuffleBooster, ResourceType::VipBooster})
        if (ResourceTypeName(t) == name) return t;
    throw LayoutError("BoosterPanel resource \"" + name + "\" is not a booster");
}

void RegisterHudComponents() {
    // Both components are registered together, so finding the first one stands for the pair and
    // repeated calls to Instance register nothing twice.
    if (LayoutBuilder::HasComponent("CoinPanel")) return;
    LayoutBuilder::RegisterComponent("CoinPanel", [](engine::GameObject& object, const Json& node, engine::GameObject&) {
        auto* panel = object.AddComponent<CoinPanel>();
        panel->coinText = LayoutBuilder::Named(object, LayoutBuilder::String(node, "text", "CoinText"))
                              .GetComponent<engine::Text>();
        if (!panel->coinText) throw LayoutError("CoinPanel text is not a text");
    });
    LayoutBuilder::RegisterComponent("BoosterPanel", [](engine::GameObject& object, const Json& node, engine::GameObject&) {
        auto* panel = object.AddComponent<BoosterPanel>();
        panel->type = BoosterNamed(LayoutBuilder::String(node, "resource", ""));
        panel->txtCount = LayoutBuilder::Named(object, LayoutBuilder::String(node, "count", "Count"))
                              .GetComponent<engine::Text>();
        if (!panel->txtCount) throw LayoutError("BoosterPanel count is not a text");
        panel->countBadge = &LayoutBuilder::Named(object, LayoutBuilder::String(node, "badge", "CountBadge"));
        panel->plusBooster = &LayoutBuilder::Named(object, LayoutBuilder::String(node, "plus", "Plus"));
    });
}

}  // namespace

GameCanvas* GameCanvas::Instance() {
    // The component names must be known before a layout that uses them is built, so both
    // registrations come ahead of the lookup.
    RegisterHudComponents();
    BannerPlacements::RegisterLayoutComponents();
    return InstanceOf<GameCanvas>("GameCanvas");
}

PlayActions* GameCanvas::Actions() {
    PlayActions* actions = PlayActions::Installed();
    if (!actions) engine::Log::Warning("GameCanvas: no game is bound to the HUD; the button does nothing");
    return actions;
}

void GameCanvas::BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& b) {
    textLevelUI = b.Get<engine::Text>("textLevelUI");
    boosters_ = b.Get<engine::RectTransform>("Boosters");
    // The bar's resting height, read once before any raise. Raises are added to this value and not
    // to the current position, so they replace each other instead of piling up.
    if (boosters_) boostersLayoutY_ = boosters_->anchoredPosition().y;
    b.Operation("OnClickSortBooster", Action(this, &GameCanvas::OnClickSortBooster));
    b.Operation("OnClickShuffleBooster", Action(this, &GameCanvas::OnClickShuffleBooster));
    b.Operation("OnClickVipParking", Action(this, &GameCanvas::OnClickVipParking));
    b.Operation("OnClickSetting", Action(this, &GameCanvas::OnClickSetting));
    b.Operation("OnClickReplay", Action(this, &GameCanvas::OnClickReplay));
}

void GameCanvas::Awake() {
    BaseBox::Awake();
    GameScreen::nameScreen = NameScreen::Game;
}

void GameCanvas::OnEnable() {
    BaseBox::OnEnable();
    ListenToBannerHeight();
}

void GameCanvas::OnDisable() {
    StopListeningToBannerHeight();
    BaseBox::OnDisable();
}

void GameCanvas::LateUpdate() {
    // The kit may make its controller after the HUD first shows.
    if (!heightSource_) ListenToBannerHeight();
    // The same pixel height is a different number of layout units after the scale changes, so the
    // last accepted height is applied again. raiseScale_ starts at 0, so the first valid scale
    // also passes through here.
    if (engine::CanvasMapping::Current().scale != raiseScale_) RaiseBoosterBarBy(bannerHeightInPixels_);
}

void GameCanvas::ListenToBannerHeight() {
    using QuorvaneFoundation::Ads::AdsMediationController;
    if (!AdsMediationController::HasInstance()) return;
    AdsMediationController* controller = AdsMediationController::Instance();
    // Already listening to this controller: adding the handler again would run it twice per
    // change.
    if (controller == heightSource_) return;
    StopListeningToBannerHeight();
    heightSource_ = controller;
    controller->OnBannerHeightChanged().Add(Action(this, &GameCanvas::OnBannerHeightChanged));
    // The event only tells of later changes, so the height that holds now is taken at once.
    RaiseBoosterBarBy(controller->BannerHeightInPixels());
}

void GameCanvas::StopListeningToBannerHeight() {
    using QuorvaneFoundation::Ads::AdsMediationController;
    // A controller destroyed meanwhile took its listeners with it.
    if (heightSource_ && AdsMediationController::HasInstance() && AdsMediationController::Instance() == heightSource_)
        heightSource_->OnBannerHeightChanged().Remove(Action(this, &GameCanvas::OnBannerHeightChanged));
    // Cleared in either case, so the next ListenToBannerHeight subscribes again, even to the same
    // controller.
    heightSource_ = nullptr;
}

void GameCanvas::OnBannerHeightChanged() {
    if (heightSource_) RaiseBoosterBarBy(heightSource_->BannerHeightInPixels());
}

// Converts pixels to layout units and moves bar and camera by the same amount. For example, 150
// pixels at a scale of 1.5 give a raise of 100, and a bar laid out at y 80 then stands at 180. A
// refused height or scale returns before anything is stored, so the previous raise stays in force.
void GameCanvas::RaiseBoosterBarBy(float heightInPixels) {
    if (!std::isfinite(heightInPixels) || heightInPixels < 0) return;
    const float scale = engine::CanvasMapping::Current().scale;
    // Written as a negation so that a NaN scale is refused along with zero and negative ones,
    // before the division below.
    if (!(scale > 0)) return;
    bannerHeightInPixels_ = heightInPixels;
    raiseScale_ = scale;
    boosterBarRaise_ = heightInPixels / scale;
    if (boosters_) {
        const glm::vec2 at = boosters_->anchoredPosition();
        boosters_->SetAnchoredPosition({at.x, boostersLayoutY_ + boosterBarRaise_});
    }
    if (engine::Camera* camera = engine::Camera::main())
        if (auto* framing = camera->GetComponent<GameCamera>()) framing->SetBottomBarRaise(boosterBarRaise_);
}

void GameCanvas::Show() {
    BaseBox::Show();
    // The player's own level number, before levels above 30 are mapped onto
    // the reused layouts; the stored level stands in when no play runs.
    PlayActions* play = PlayActions::Installed();
    std::optional<int> playLevel = play ? play->PlayLevel() : std::nullopt;
    int level = playLevel ? *playLevel : SystemData::Level();
    if (textLevelUI) textLevelUI->SetText("LEVEL " + std::to_string(level));
}

void GameCanvas::OnClickSortBooster() {
    PlayActions* game = Actions();
    if (!game) return;
    if (SystemData::CountSortBooster() <= 0) {
        game->ShowPopupSort();
        return;
    }
    // The booster is spent before the effect runs. SortPassenger reports no result, so the cost
    // does not depend on what the sort achieves; CallVip below is handled the other way round.
    SystemData::SetCountSortBooster(SystemData::CountSortBooster() - 1);
    game->CountSortBoosterUsed();
    game->SortPassenger();
}

void GameCanvas::OnClickShuffleBooster() {
    PlayActions* game = Actions();
    if (!game) return;
    if (SystemData::CountShuffleBooster() <= 0) {
        game->ShowPopupShuffle();
        return;
    }
    SystemData::SetCountShuffleBooster(SystemData::CountShuffleBooster() - 1);
    game->ShuffleBus();
}

void GameCanvas::OnClickVipParking() {
    PlayActions* game = Actions();
    if (!game) return;
    if (SystemData::CountVipBooster() <= 0) {
        game->ShowPopupVipParking();
        return;
    }
    // Here the call comes first, because it can be refused: a stored booster is taken only when
    // CallVip returns true, and otherwise the player keeps it and sees the toast.
    if (game->CallVip()) SystemData::SetCountVipBooster(SystemData::CountVipBooster() - 1);
    else SDK::Scripts::GameUI::Popup::PopupText::Toast(kVipBusyToast);
}

void GameCanvas::OnClickSetting() {
    if (PlayActions* game = Actions()) game->ShowPopupSetting();
}

void GameCanvas::OnClickReplay() {
    if (PlayActions* game = Actions()) game->ShowPopupReplay();
}
