/*
 * Runs a toast from text to close. Toast chains the calls and does nothing when Setup gives null;
 * Show then uses the text and image that BindLayout stored, so binding must come first.
 */
#include "ui/kit/PopupText.h"

#include "engine/Trace.h"
#include "engine/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace SDK::Scripts::GameUI::Popup {

void PopupText::Toast(const std::string& text) {
    if (PopupText* toast = Setup()) toast->SetText(text)->Show();
}

PopupText* PopupText::SetText(const std::string& text) {
    if (text_) text_->SetText(text);
    return this;
}

void PopupText::BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& binding) {
    text_ = binding.Get<engine::Text>("message");
    bg = binding.Get<engine::Image>("bg");
}

void PopupText::Show() {
    BaseBox::Show();
    if (engine::Trace::Enabled()) engine::Trace::Emit("toast", {{"text", text_ ? text_->text() : std::string()}});
    // Without this, showing again at 2.0 s would let the earlier routine close the new message 0.5
    // s later.
    if (closeRoutine_) StopCoroutine(closeRoutine_);

    // Leftover fades would pull the restored colours back towards transparent.
    engine::Tweens::Kill(*text_);
    engine::Tweens::Kill(transform());
    engine::Tweens::Kill(*bg);

    text_->SetColor({1, 1, 1, 1});
    bg->SetColor({0, 0, 0, 0.8f});
    engine::Tweens::Color(*text_, {1, 1, 1, 0}, kFadeSeconds).SetDelay(kVisibleSeconds);
    engine::Tweens::Color(*bg, {0, 0, 0, 0}, kFadeSeconds).SetDelay(kVisibleSeconds);

    closeRoutine_ = StartCoroutine(CloseAfterDelay());
}

engine::Routine PopupText::CloseAfterDelay() {
    co_await engine::WaitForSeconds(kCloseAfterSeconds);
    Close();
}

}  // namespace SDK::Scripts::GameUI::Popup
