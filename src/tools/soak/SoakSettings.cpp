/*
 * Holds the soak's settings in one store that Current reads and Configure replaces. FromSandbox
 * only builds and returns a value from a section; it does not touch the store itself.
 */
#include "tools/soak/SoakSettings.h"

#include "platform/standin/VendorStore.h"

namespace {

// Built on the first call, so an earlier caller during static initialisation in another file still
// finds a constructed store.
platform::standin::VendorStore<SoakSettings>& Store() {
    static platform::standin::VendorStore<SoakSettings> store;
    return store;
}

// Registered at start-up: a sandbox applied before the first read reaches it.
const bool kRegistered = (Store(), true);

// Levels as the game ships them.
constexpr std::int64_t kFirstLevel = 1;
constexpr std::int64_t kLastLevel = 30;

}  // namespace

SoakSettings SoakSettings::Current() {
    (void)kRegistered;
    return Store().Get();
}

void SoakSettings::Configure(const SoakSettings& settings) { Store().Set(settings); }

SoakSettings SoakSettings::FromSandbox(platform::standin::SandboxSection& section) {
    // Starts from the struct's defaults, and each field is handed to its reader already holding
    // its own.
    SoakSettings s;
    section.ReadSeconds("outage_every", s.outageEvery);
    section.ReadSeconds("outage_length", s.outageLength);
    section.ReadSeconds("pause_every", s.pauseEvery);
    section.ReadSeconds("pause_length", s.pauseLength);
    section.ReadFraction("mistake_rate", s.mistakeRate);
    section.ReadFraction("button_rate", s.buttonRate);
    section.ReadFraction("early_close_rate", s.earlyCloseRate);
    section.ReadSeconds("advert_watch", s.advertWatch);
    section.ReadSeconds("decision_gap", s.decisionGap);
    section.ReadWhole("start_level", s.startLevel, kFirstLevel, kLastLevel);
    return s;
}
