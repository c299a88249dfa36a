#pragma once

#include <string>
#include <vector>

#include "platform/firebase/Parameter.h"

namespace QuorvaneFoundation::Firebase {

using AnalyticsParameter = platform::firebase::Parameter;

// An analytics event held back until the services are ready.
struct FirebaseEvent {
    std::string EventName;
    std::vector<AnalyticsParameter> Parameters;
};

}  // namespace QuorvaneFoundation::Firebase
