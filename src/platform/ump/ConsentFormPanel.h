#pragma once
// The consent form as the desktop shows it: a small "Privacy choices" panel
// over everything, with one button that dismisses the form. It follows
// ConsentForm::IsShowing each frame, so it appears when the stand-in shows
// a required form and goes when the form is answered, whichever way. Scripts
// press it with {"click": "PrivacyChoices/Accept"}.
//
// Made on demand (ConsentForm does, when a form is asked for) on an object
// of its own that survives scene loads.

#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace platform::ump {

class ConsentFormPanel final : public engine::Component {
public:
    static constexpr const char* kObjectName = "PrivacyChoices";
    static constexpr int kSortingOrder = 1000;  // above every popup

    // Main thread: the panel of the current scene, made if there is none.
    static ConsentFormPanel* Ensure();

    void Awake() override;
    void Update() override;

    bool isShown() const;

private:
    engine::GameObject* form_ = nullptr;
};

}  // namespace platform::ump
