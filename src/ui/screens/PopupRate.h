#pragma once
// Asks for one to five stars after the third level is won. Submitting stores
// that the player has rated; a five-star rating also starts the store's
// in-app review (the review sheet, or the game's store page when the sheet
// cannot be shown) through the popup's InAppReviewController.

#include <array>
#include <string>

#include "ui/kit/BaseBox.h"

namespace engine {
class Button;
class Image;
}  // namespace engine
namespace QuorvaneFoundation::Review {
class InAppReviewController;
}

class PopupRate : public GameDevelopmentKit::Scripts::BaseBox {
public:
    static constexpr int kStarCount = 5;

    static PopupRate* Instance() { return InstanceOf<PopupRate>("PopupRate"); }

    engine::GameObject* stars = nullptr;
    engine::Button* btnSubmit = nullptr;
    std::string starDark = "star_dark";
    std::string starLight = "star_light";
    std::array<engine::Button*, kStarCount> buttonsStar{};
    std::array<engine::Image*, kStarCount> imagesStar{};
    int rate = 5;
    QuorvaneFoundation::Review::InAppReviewController* _inAppReviewController = nullptr;

    void OnEnable() override;
    void ClickStar(int index);
    void Submit();
    void OnClickClose() { Close(); }

protected:
    void BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& binding) override;

private:
    template <int Index>
    void ClickStarAt() {
        ClickStar(Index);
    }
    void StartInAppReview();
};
