/*
 * Shows the stored level and starts the play. ClickPlay passes StartGame to Close as its
 * follow-up, and StartGame announces the play and then brings up the HUD.
 */
#include "ui/screens/HomeCanvas.h"

#include <string>

#include "data/SystemData.h"
#include "engine/ui/Text.h"
#include "game/EventDispatcher.h"
#include "ui/screens/GameCanvas.h"

void HomeCanvas::BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& b) {
    textLevel = b.Get<engine::Text>("textLevel");
    b.Operation("ClickPlay", Action(this, &HomeCanvas::ClickPlay));
    b.Operation("TangLevel", Action(this, &HomeCanvas::TangLevel));
    b.Operation("GiamLevel", Action(this, &HomeCanvas::GiamLevel));
}

void HomeCanvas::OnEnable() {
    BaseBox::OnEnable();
    ShowLevel();
}

void HomeCanvas::ClickPlay() { Close(Action(this, &HomeCanvas::StartGame)); }

void HomeCanvas::StartGame() {
    if (auto* bus = GameDevelopmentKit::Scripts::EventDispatcher::Instance())
        bus->PostEvent(GameDevelopmentKit::Scripts::EventID::PlayGame);
    // Comes after the PlayGame event because GameCanvas::Show reads the running play's level for
    // its label, falling back to the stored level.
    if (GameCanvas* hud = GameCanvas::Instance()) hud->Show();
}

void HomeCanvas::TangLevel() {
    SystemData::AddLevels(1);
    ShowLevel();
}

void HomeCanvas::GiamLevel() {
    SystemData::AddLevels(-1);
    ShowLevel();
}

void HomeCanvas::ShowLevel() {
    if (textLevel) textLevel->SetText(std::to_string(SystemData::Level()));
}
