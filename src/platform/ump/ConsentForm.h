#pragma once
// The simulated consent service: the consent information update and the
// consent form. Answers arrive on the stand-in worker thread, as the real
// service's do on a thread of its own; StandInSettings says what they are.
//
//   ConsentInformation::Update({.TagForUnderAgeOfConsent = false}, [](std::optional<FormError> error) { ... });
//   ConsentForm::LoadAndShowConsentFormIfRequired([](std::optional<FormError> error) { ... });
//
// A required form stays on screen (IsShowing) until Dismiss, the button of
// the "Privacy choices" panel the desktop draws, or until the sandbox's
// dismiss_after has passed. Each call is answered exactly once.

#include <functional>
#include <optional>
#include <string>

namespace platform::ump {

struct FormError {
    int ErrorCode = 0;
    std::string Message;
};

struct ConsentRequestParameters {
    bool TagForUnderAgeOfConsent = false;
};

using ConsentAnswer = std::function<void(std::optional<FormError> error)>;

class ConsentInformation {
public:
    static void Update(const ConsentRequestParameters& parameters, ConsentAnswer onUpdated);
};

class ConsentForm {
public:
    static constexpr const char* kTitle = "Privacy choices";
    static constexpr const char* kButtonText = "Accept";

    // Main thread (a required form is drawn by ConsentFormPanel).
    static void LoadAndShowConsentFormIfRequired(ConsentAnswer onDismissed);
    // Any thread.
    static bool IsShowing();
    // The form's button: dismisses a shown form (its answer follows on the
    // worker thread). Nothing happens when none is shown.
    static void Dismiss();
    // Forgets a shown form without answering; for tests.
    static void Reset();
};

}  // namespace platform::ump
