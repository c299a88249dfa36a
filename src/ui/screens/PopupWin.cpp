/*
 * Runs the win screen from the opening cheer to the request for the next game. While the arrow is
 * enabled, LateUpdate turns its position into coinsRreward, and the advert's answer freezes the
 * arrow before that amount is paid. Both buttons lead to StartPayout, whose coroutine blocks
 * input, flies the coins, credits them and closes the popup. The flag payoutBlocking_ ties it
 * together: it refuses a second payout and pairs the input block with one release, even when the
 * popup is disabled midway.
 */
#include "ui/screens/PopupWin.h"

#include <string>

#include <fmt/format.h>

#include "data/AudioManager.h"
#include "data/SystemData.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/EventDispatcher.h"
#include "ui/kit/UIAnimation.h"
#include "ui/kit/UIInputGate.h"
#include "ui/screens/BannerPlacements.h"
#include "ui/screens/CoinPanel.h"
#include "ui/screens/QVNVideoAdLayout.h"
#include "ui/screens/RewardArrow.h"
#include "ui/screens/ShowRewardedController.h"

using GameDevelopmentKit::Scripts::EventDispatcher;
using GameDevelopmentKit::Scripts::EventID;
using GameDevelopmentKit::Scripts::UIInputGate;

PopupWin* PopupWin::Instance() {
    // These component types have to be known to the layout builder before the popup's layout is
    // built from them. Repeating the registration on later calls does no harm.
    ShowRewardedController::RegisterLayoutComponent();
    RewardArrow::RegisterLayoutComponent();
    QVNVideoAdLayout::RegisterLayoutComponent();
    BannerPlacements::RegisterLayoutComponents();
    return InstanceOf<PopupWin>("PopupWin");
}

// The inner bands are 85 units wide and include their left edge: x = -42 pays 250, while x = 43
// already pays 200. Everything beyond the outer edges pays 100, so no position is without a
// payout.
int PopupWin::PayoutForArrowX(float x) {
    if (x < -212.0f) return 100;
    if (x < -127.0f) return 150;
    if (x < -42.0f) return 200;
    if (x < 43.0f) return 250;
    if (x < 128.0f) return 200;
    if (x < 213.0f) return 150;
    return 100;
}

void PopupWin::BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& b) {
    arrow = b.Get<RewardArrow>("arrow");
    arrowRect = b.Get<engine::RectTransform>("arrow");
    textCoinReward = b.Get<engine::Text>("textCoinReward");
    title = b.Get<engine::Text>("title");
    // "LEVEL 99999 COMPLETE!" is 21 characters, so 32 leaves room for any level of up to 16 digits
    // without growing the buffer.
    titleBuffer_.reserve(32);
    if (title) {
        // The label takes room for the longest title now, not at the first win.
        const std::string authored = title->text();
        title->SetText(TitleFor(99999));
        title->SetText(authored);
    }
    btnNextLevel = b.Get<engine::Text>("btnNextLevel");
    nextLevelButton = b.Object("NextGame");
    btnReward = b.Get<ShowRewardedController>("OnClickReward");
    // This is where the coins fly to; without the icon they fly to the point they were scattered
    // around.
    if (engine::GameObject* icon = b.Object("CoinIcon")) _coinPanel = &icon->transform();
    // The popup's own counter: the HUD's is hidden while the popup is up, and
    // the player should watch the coins land.
    if (auto* coinText = b.Get<engine::Text>("CoinText")) {
        auto* counter = coinText->gameObject().AddComponent<CoinPanel>();
        counter->coinText = coinText;
    }
    if (engine::GameObject* coins = b.Object("Coins")) {
        for (const auto& child : coins->children())
            if (auto* image = child->GetComponent<engine::Image>()) listCoin.push_back(image);
    }
    // The next-level text has a fade of its own; the popup's fade-in would
    // otherwise show it at once.
    if (auto* fade = b.root().GetComponent<GameDevelopmentKit::Scripts::UIAnimation>(); fade && btnNextLevel) {
        // Walks backwards so that an erase does not shift the entries still to be visited.
        for (std::size_t i = fade->listText.size(); i-- > 0;) {
            if (fade->listText[i] != btnNextLevel) continue;
            fade->listText.erase(fade->listText.begin() + static_cast<std::ptrdiff_t>(i));
            // The colours are matched to the texts by index, so the same index goes from both
            // lists. The colour list may be shorter, hence the check.
            if (i < fade->listColorText.size())
                fade->listColorText.erase(fade->listColorText.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    b.Operation("NextGame", Action(this, &PopupWin::NextGame));
    b.Operation("StopArrow", Action(this, &PopupWin::StopArrow));
    // Only the advert wiring may follow this return; the other buttons are already bound and work
    // without an advert button.
    if (!btnReward) return;
    b.Operation("OnClickReward", Action(btnReward, &ShowRewardedController::Show));
    btnReward->OnRewardedAdsClosed().Add({this, &PopupWin::OnRewardClose});
}

void PopupWin::OnEnable() {
    BaseBox::OnEnable();
    // A starting value until LateUpdate reads the arrow. The arrow is put back at x = 0, which
    // pays 250.
    coinsRreward = kNextLevelCoins;
    if (arrow) arrow->SetEnabled(true);
    if (arrowRect) arrowRect->SetAnchoredPosition({0.0f, arrowRect->anchoredPosition().y});
}

void PopupWin::OnDisable() {
    BaseBox::OnDisable();
    // A popup disabled in the middle of a payout must not leave the whole UI blocked.
    ReleaseInput();
    // The coins are hidden again so that the next payout can bring them in one by one.
    for (engine::Image* coin : listCoin) coin->gameObject().SetActive(false);
}

void PopupWin::LateUpdate() {
    // A stopped arrow leaves coinsRreward and its label at the last value shown, which is the
    // amount the advert then pays.
    if (!arrow || !arrow->enabled() || !arrowRect) return;
    coinsRreward = PayoutForArrowX(arrowRect->anchoredPosition().x);
    if (textCoinReward) textCoinReward->SetText(fmt::format("+{}", coinsRreward));
}

std::string PopupWin::TitleFor(int level) { return fmt::format(kTitleFormat, level); }

void PopupWin::Show() {
    BaseBox::Show();
    // The level just won: the stored level moves on to the next one below.
    if (title) {
        // Into a kept buffer: the popup opens at every win, and a frame of
        // play allocates nothing.
        titleBuffer_.clear();
        fmt::format_to(std::back_inserter(titleBuffer_), kTitleFormat, SystemData::Level());
        title->SetText(titleBuffer_);
    }
    SystemData::AdvanceLevel();
    if (AudioManager::Instance) {
        AudioManager::Instance->PlaySound(SoundKey::Firework);
        AudioManager::Instance->PlaySound(SoundKey::LevelComplete, 0.5f);
    }
    StartCoroutine(IENextLevelButton());
}

engine::Routine PopupWin::IENextLevelButton() {
    if (!btnNextLevel || !nextLevelButton) co_return;
    // The whole button is hidden, not just its text: an invisible button
    // must not take the press meant for the advert button next to it.
    nextLevelButton->SetActive(false);
    // The text starts transparent so that the fade below has something to raise once the button is
    // back.
    btnNextLevel->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    co_await engine::WaitForSeconds(kNextLevelTextDelay);
    // The button can be pressed from here on, while its text takes another second to reach full
    // white.
    nextLevelButton->SetActive(true);
    engine::Tweens::Color(*btnNextLevel, {1.0f, 1.0f, 1.0f, 1.0f}, kNextLevelTextFade);
}

void PopupWin::NextGame() { StartPayout(kNextLevelCoins); }

void PopupWin::StopArrow() {
    if (arrow) arrow->SetEnabled(false);
}

void PopupWin::OnRewardClose(bool success) {
    if (!success) return;
    // Stops the arrow first, so that LateUpdate no longer changes the amount being paid.
    StopArrow();
    StartPayout(coinsRreward);
}

void PopupWin::StartPayout(int amount) {
    // One payout per win: a second press would pay twice.
    if (payoutBlocking_ || !isActiveAndEnabled()) return;
    StartCoroutine(IEPayout(amount));
}

void PopupWin::ReleaseInput() {
    // Both OnDisable and the end of the payout come here. Whichever is first lifts the block, and
    // the other finds the flag down and does not unblock a second time.
    if (!payoutBlocking_) return;
    payoutBlocking_ = false;
    UIInputGate::Unblock();
}

engine::Routine PopupWin::IEPayout(int amount) {
    payoutBlocking_ = true;
    UIInputGate::Block();

    // The button's position is used even while the button is still hidden, as it is when an advert
    // is watched within the first two seconds.
    glm::vec3 origin = nextLevelButton ? nextLevelButton->transform().position() : transform().position();
    // 0.6 world units become 60 layout units. x and y are drawn separately, so the coins fill a
    // square 120 units wide, not a circle.
    const float scatter = R * kLayoutUnitsPerWorldUnit;
    for (engine::Image* coin : listCoin) {
        coin->gameObject().SetActive(true);
        engine::Transform& t = coin->transform();
        t.SetPosition(origin + glm::vec3(engine::Random::Range(-scatter, scatter),
                                         engine::Random::Range(-scatter, scatter), 0.0f));
        t.SetLocalScale(glm::vec3(0.0f));
        engine::Tweens::Scale(t, 1.0f, 0.25f);
        coin->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
        engine::Tweens::Color(*coin, {1.0f, 1.0f, 1.0f, 1.0f}, 0.2f);
        // One coin per frame, so they pop up in quick succession.
        co_await engine::NextFrame{};
    }
    co_await engine::WaitForSeconds(1.0f);

    // Integer division rounds down: 250 over 6 coins gives shares of 41 and leaves 4. Without coin
    // images the share is 0 and the whole amount is left for the single credit after the loop.
    const int share = listCoin.empty() ? 0 : amount / static_cast<int>(listCoin.size());
    glm::vec3 target = _coinPanel ? _coinPanel->position() : origin;
    for (engine::Image* coin : listCoin) {
        amount -= share;
        // The share is credited when the coin lands, so the counter rises with each arrival. It is
        // captured by value because the tween ends after this step of the loop.
        engine::Tweens::Move(coin->transform(), target, 0.5f)
            .SetEase(engine::Ease::Linear)
            .OnComplete([share] { SystemData::AddCoin(share); });
        co_await engine::WaitForSeconds(0.1f);
    }
    // Pays what the division left over, 4 in the example of 250 over 6, so the total is exact.
    SystemData::AddCoin(amount);
    // The last coin needs 0.5 seconds to land. With the 0.1 already waited, these two pauses let
    // its credit arrive before the popup closes.
    co_await engine::WaitForSeconds(0.5f);
    co_await engine::WaitForSeconds(0.5f);

    ReleaseInput();
    // The next game is requested from Close's callback, not directly from here.
    Close(Action::FromLambda(this, [] {
        if (EventDispatcher* bus = EventDispatcher::Instance()) bus->PostEvent(EventID::PlayGame);
    }));
}
