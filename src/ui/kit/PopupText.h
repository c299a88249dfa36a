#pragma once
// The short message toast: a line of text over a dark band, fully visible for
// 2 seconds, faded out over the next 0.5, closed at 2.5. Showing it again
// while it is up restarts the whole sequence with the new text.
//
//   PopupText::Setup()->SetText("Not enough coin")->Show();
//
// Setup() is null only when the toast's layout cannot be built; SetText and
// Show are then skipped by writing the chain through PopupText::Toast(text).

#include <string>

#include "engine/Routine.h"
#include "ui/kit/BaseBox.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace SDK::Scripts::GameUI::Popup {

class PopupText : public GameDevelopmentKit::Scripts::BaseBox {
public:
    static constexpr float kVisibleSeconds = 2.0f;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kCloseAfterSeconds = 2.5f;

    static PopupText* Setup() { return InstanceOf<PopupText>("PopupText"); }
    // Setup, SetText and Show in one call, safe when the layout is broken.
    static void Toast(const std::string& text);

    PopupText* SetText(const std::string& text);
    void Show() override;

    engine::Text* message() const { return text_; }
    engine::Image* backdrop() const { return bg; }

protected:
    void BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& binding) override;

private:
    engine::Routine CloseAfterDelay();

    engine::Text* text_ = nullptr;
    engine::Image* bg = nullptr;
    engine::RoutineHandle closeRoutine_;
};

}  // namespace SDK::Scripts::GameUI::Popup
