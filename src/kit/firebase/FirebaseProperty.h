#pragma once

#include <string>

namespace QuorvaneFoundation::Firebase {

// A user property held back until the services are ready.
struct FirebaseProperty {
    std::string Name;
    std::string Value;
};

}  // namespace QuorvaneFoundation::Firebase
