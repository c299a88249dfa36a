#pragma once
// The app object and the dependency check of the stand-in services.

#include <functional>
#include <string>

#include "platform/firebase/DependencyStatus.h"

namespace platform::firebase {

class FirebaseApp {
public:
    // Answers on the services' own thread with the configured status.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onAnswer);
    static FirebaseApp& DefaultInstance();

    const std::string& Name() const { return name_; }

private:
    FirebaseApp() = default;
    std::string name_ = "[DEFAULT]";
};

}  // namespace platform::firebase
