#pragma once
// The result and booster popups over a fresh store, with a recording
// stand-in for the running play, the audio manager on the recording back
// end, and the trace of what they did (toasts, events, popups, music).

#include <string>
#include <vector>

#include "data/AudioManager.h"
#include "data/SystemData.h"
#include "engine/Prefs.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/EventDispatcher.h"
#include "ui/kit/BaseBox.h"
#include "ui/kit/UiTestScene.h"
#include "ui/screens/RecordingPlayActions.h"

class PopupTestScene : public UiTestScene {
protected:
    using BaseBox = GameDevelopmentKit::Scripts::BaseBox;

    void SetUp() override {
        UiTestScene::SetUp();
        engine::Prefs::DeleteAll();
        engine::AudioBackend::Install(&audio);
        engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        GameDevelopmentKit::Scripts::EventDispatcher::Instance();
        PlayActions::Install(&play);
    }
    void TearDown() override {
        PlayActions::Uninstall(&play);
        engine::AudioBackend::Install(nullptr);
        engine::Prefs::DeleteAll();
        UiTestScene::TearDown();
    }

    // Shows the popup and lets its fade end, so its buttons take clicks.
    template <typename T>
    T* Open(T* popup) {
        if (!popup) return nullptr;
        popup->Show();
        Run(0.3);
        return popup;
    }
    // A press as the player makes it: refused while input is blocked.
    void Click(BaseBox* popup, const std::string& path) {
        engine::GameObject* object = popup->gameObject().FindChild(path);
        ASSERT_NE(object, nullptr) << path;
        auto* button = object->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        button->Press();
    }
    std::string Label(BaseBox* popup, const std::string& path) const {
        engine::GameObject* object = popup->gameObject().FindChild(path);
        return object ? object->GetComponent<engine::Text>()->text() : "<missing " + path + ">";
    }
    static bool Shown(const BaseBox* popup) { return popup && popup->gameObject().activeSelf(); }
    std::vector<std::string> Toasts() const { return TraceOf("toast", "text"); }
    std::vector<std::string> Events() const { return TraceOf("event", "id"); }
    std::vector<std::string> PopupsShown() const {
        std::vector<std::string> names;
        for (const auto& line : trace_)
            if (line.value("type", "") == "popup" && line.value("action", "") == "show")
                names.push_back(line.value("name", ""));
        return names;
    }

    engine::RecordingAudioBackend audio;
    RecordingPlayActions play;
};
