#pragma once
// The answer of the dependency check, named as the services name them: the
// kit logs the name when the answer is not Available.

#include <string_view>

namespace platform::firebase {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

std::string_view ToString(DependencyStatus status);

}  // namespace platform::firebase
