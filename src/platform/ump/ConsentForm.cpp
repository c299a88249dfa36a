#include "platform/ump/ConsentForm.h"

#include <cstdint>
#include <mutex>

#include "platform/standin/StandInBackend.h"
#include "platform/ump/ConsentFormPanel.h"
#include "platform/ump/StandInSettings.h"

namespace platform::ump {
namespace {

// The form on screen, if any: its answer, and which form it is, so a timed
// dismissal meant for an earlier form does not close a later one.
struct ShownForm {
    std::mutex mutex;
    ConsentAnswer answer;
    std::uint64_t serial = 0;
};

ShownForm& Shown() {
    static ShownForm shown;
    return shown;
}

void Answer(const ConsentAnswer& answer, std::optional<FormError> error) {
    if (answer) answer(std::move(error));
}

// Worker thread: closes form `serial` if it is still the one shown.
void DismissShown(std::uint64_t serial) {
    ConsentAnswer answer;
    {
        std::lock_guard lock(Shown().mutex);
        if (!Shown().answer || Shown().serial != serial) return;
        answer = std::move(Shown().answer);
        Shown().answer = nullptr;
    }
    Answer(answer, std::nullopt);
}

}  // namespace

void ConsentInformation::Update(const ConsentRequestParameters&, ConsentAnswer onUpdated) {
    StandInSettings settings = StandInSettings::Current();
    standin::StandInBackend::Get().Post(settings.updateLatency, [settings, onUpdated = std::move(onUpdated)] {
        if (settings.update == StandInSettings::UpdateAnswer::Error)
            Answer(onUpdated, FormError{2, "Consent information could not be updated: no network"});
        else
            Answer(onUpdated, std::nullopt);
    });
}

void ConsentForm::LoadAndShowConsentFormIfRequired(ConsentAnswer onDismissed) {
    StandInSettings settings = StandInSettings::Current();
    // The panel that draws a required form, made here because the request
    // comes from the main thread and the answer does not.
    if (settings.form == StandInSettings::FormAnswer::Required) ConsentFormPanel::Ensure();
    standin::StandInBackend::Get().Post(settings.formLatency, [settings, onDismissed = std::move(onDismissed)] {
        switch (settings.form) {
            case StandInSettings::FormAnswer::NotRequired: Answer(onDismissed, std::nullopt); return;
            case StandInSettings::FormAnswer::Error:
                Answer(onDismissed, FormError{1, "Consent form could not be loaded"});
                return;
            case StandInSettings::FormAnswer::Required: break;
        }
        std::uint64_t serial = 0;
        ConsentAnswer replaced;
        {
            std::lock_guard lock(Shown().mutex);
            replaced = std::move(Shown().answer);  // a second form takes the place of the first
            Shown().answer = onDismissed;
            serial = ++Shown().serial;
        }
        Answer(replaced, FormError{3, "Consent form replaced by a newer one"});
        standin::StandInBackend::Get().Post(settings.dismissAfter, [serial] { DismissShown(serial); });
    });
}

bool ConsentForm::IsShowing() {
    std::lock_guard lock(Shown().mutex);
    return static_cast<bool>(Shown().answer);
}

void ConsentForm::Dismiss() {
    std::uint64_t serial = 0;
    {
        std::lock_guard lock(Shown().mutex);
        if (!Shown().answer) return;
        serial = Shown().serial;
    }
    standin::StandInBackend::Get().Post(0, [serial] { DismissShown(serial); });
}

void ConsentForm::Reset() {
    std::lock_guard lock(Shown().mutex);
    Shown().answer = nullptr;
    ++Shown().serial;
}

}  // namespace platform::ump
