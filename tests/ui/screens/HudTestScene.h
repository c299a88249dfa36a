/*
 * Puts a recording game behind PlayActions and empties the saved preferences around each test, so
 * a test starts with default values and sees each request the HUD makes. Tests normally set the
 * stored values, call ShowHud, then use Click, Label and Active with paths relative to the HUD's
 * root object.
 */
#pragma once
// The HUD over a fresh store, with a recording stand-in for the game side.

#include <string>
#include <vector>

#include "data/SystemData.h"
#include "engine/Prefs.h"
#include "engine/ui/Button.h"
#include "ui/kit/UiTestScene.h"
#include "ui/screens/GameCanvas.h"
#include "ui/screens/RecordingPlayActions.h"

class HudTestScene : public UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        engine::Prefs::DeleteAll();
        PlayActions::Install(&game);
    }
    void TearDown() override {
        // Undone in reverse order, with `game` unbound while it is still alive.
        PlayActions::Uninstall(&game);
        engine::Prefs::DeleteAll();
        UiTestScene::TearDown();
    }
    // Shows the HUD and lets its fade end, so its buttons take clicks.
    GameCanvas* ShowHud() {
        GameCanvas* hud = GameCanvas::Instance();
        if (!hud) return nullptr;
        hud->Show();
        Run(0.3);
        return hud;
    }
    void Click(GameCanvas* hud, const std::string& path) {
        engine::GameObject* object = hud->gameObject().FindChild(path);
        ASSERT_NE(object, nullptr) << path;
        object->GetComponent<engine::Button>()->Press();
    }
    std::string Label(GameCanvas* hud, const std::string& path) const {
        engine::GameObject* object = hud->gameObject().FindChild(path);
        // Returns a marker and not an empty string, so a failed comparison names the path that was
        // not found.
        return object ? object->GetComponent<engine::Text>()->text() : "<missing " + path + ">";
    }
    bool Active(GameCanvas* hud, const std::string& path) const {
        engine::GameObject* object = hud->gameObject().FindChild(path);
        // A path that finds nothing counts as inactive, the same as a hidden object.
        return object && object->activeSelf();
    }

    RecordingPlayActions game;
};
