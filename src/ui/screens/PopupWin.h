#pragma once
// The win popup. Opening it stores the next level at once (so closing the
// app here loses no progress), cheers, and offers two ways on: the plain
// next-level button, paying 50 coins, or a rewarded advert paying what the
// swinging arrow points at (100 to 250). The coins fly to the counter and are
// credited image by image before the next level starts; input is blocked
// while they fly.

#include <string>
#include <vector>

#include "engine/Routine.h"
#include "ui/kit/BaseBox.h"

namespace engine {
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine
class RewardArrow;
class ShowRewardedController;

class PopupWin : public GameDevelopmentKit::Scripts::BaseBox {
public:
    static constexpr int kNextLevelCoins = 50;
    static constexpr float kNextLevelTextDelay = 2.0f;
    static constexpr float kNextLevelTextFade = 1.0f;
    // Scatter radius of the coins around the next-level button, in world
    // units of a camera canvas (100 layout units each).
    static constexpr float R = 0.6f;
    static constexpr float kLayoutUnitsPerWorldUnit = 100.0f;

    static PopupWin* Instance();

    // The payout of the arrow at anchored x `x`.
    static int PayoutForArrowX(float x);
    // The title for winning `level`.
    static std::string TitleFor(int level);
    static constexpr const char* kTitleFormat = "LEVEL {} COMPLETE!";

    RewardArrow* arrow = nullptr;
    engine::RectTransform* arrowRect = nullptr;
    engine::Text* textCoinReward = nullptr;
    engine::Text* title = nullptr;  // "LEVEL N COMPLETE!"
    std::string titleBuffer_;
    int coinsRreward = kNextLevelCoins;
    std::vector<engine::Image*> listCoin;
    engine::Text* btnNextLevel = nullptr;
    engine::GameObject* nextLevelButton = nullptr;
    ShowRewardedController* btnReward = nullptr;
    engine::Transform* _coinPanel = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Show() override;

    void NextGame();
    void StopArrow();
    void OnRewardClose(bool success);

    bool isPayingOut() const { return payoutBlocking_; }

protected:
    void BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& binding) override;

private:
    void StartPayout(int amount);
    engine::Routine IEPayout(int amount);
    engine::Routine IENextLevelButton();
    void ReleaseInput();

    bool payoutBlocking_ = false;
};
