#pragma once
// Holds the one settings asset of the run, read from the resources by its
// name, so an --assets overlay can replace the built-in one. A missing or
// broken asset gives one error line and empty settings: adverts then simply
// find no unit ids, and nothing that reads the settings can fail.
//
// Main thread only.

#include <string>

#include "kit/config/QuorvaneAppSettings.h"

namespace QuorvaneFoundation::Config {

class QuorvaneAppSettingsLoader {
public:
    // The resource name: the kit's resources folder (below the assets root)
    // and the asset's name.
    static const std::string& ResourceName();

    // The asset, loaded on first use.
    static QuorvaneAppSettings& AppSettings();
    static void Init() { LoadAppSettings(); }
    // Loads (or reloads) the asset now; the dynamic ids start empty again
    // unless the asset holds some.
    static void LoadAppSettings();
    // Forgets the asset, so the next AppSettings loads it afresh. For tests.
    static void Reset();
};

}  // namespace QuorvaneFoundation::Config
