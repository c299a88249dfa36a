/*
 * Answers the dependency check through the back end after a configured delay, and holds the one
 * app object, created at first use.
 */
#include "platform/firebase/FirebaseApp.h"

#include "platform/firebase/StandInSettings.h"
#include "platform/standin/StandInBackend.h"

namespace platform::firebase {

void FirebaseApp::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onAnswer) {
    auto& backend = standin::StandInBackend::Get();
    StandInSettings settings = StandInSettings::Current();
    // The status is captured now, so a later change of settings does not alter this answer.
    // onAnswer is called unchecked and must hold a function.
    backend.Post(settings.dependencyCheckLatency,
                 [onAnswer = std::move(onAnswer), status = settings.dependencyStatus] { onAnswer(status); });
}

FirebaseApp& FirebaseApp::DefaultInstance() {
    static FirebaseApp app;
    return app;
}

}  // namespace platform::firebase
