#include "ui/kit/LogButton.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "game/GameAnalytics.h"
#include "ui/kit/GameScreen.h"
#include "ui/kit/UIInputGate.h"

void LogButton::OnEnable() {
    button_ = GetComponent<engine::Button>();
    // First in line: the button's own action may open or close a popup,
    // whose fade blocks input and may change the current screen, and the
    // click is reported as it was made.
    if (button_) button_->onClick.AddFirst(engine::Delegate<void()>(this, &LogButton::OnClick));
}

void LogButton::OnDisable() {
    if (button_) button_->onClick.Remove(engine::Delegate<void()>(this, &LogButton::OnClick));
}

void LogButton::OnClick() {
    // A click that the gate swallows did nothing, so it is not reported.
    if (!GameDevelopmentKit::Scripts::UIInputGate::AcceptsClicks()) return;
    GameAnalytics::LogClickButton(_buttonName, std::string(NameScreenName(GameScreen::nameScreen)));
}
