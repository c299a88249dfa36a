/*
 * Reads the simulated network's behaviour from the sandbox and decides how each load ends. The
 * settings and the script positions live together in one store, so a load's outcome is chosen and
 * its position advanced in a single locked step. Current hands out a copy, which callers can keep
 * while the settings change.
 */
#include "platform/levelplay/StandInSettings.h"

#include <algorithm>

#include "platform/standin/VendorStore.h"

namespace platform::levelplay {
namespace {

// Where each format's scripted outcomes have got to.
struct ScriptCursor {
    // Index of the next unread script entry for each format; it stops at the script's length,
    // after which outcomes are drawn.
    std::size_t next[kStandInFormatCount] = {};
    standin::NetworkFaults::Burst bursts[kStandInFormatCount] = {};
};

// The store is created on the first call, so it is ready whichever file's start-up code asks for
// it first.
standin::VendorStore<StandInSettings, ScriptCursor>& Store() {
    static standin::VendorStore<StandInSettings, ScriptCursor> store;
    return store;
}

// Registered at start-up: a sandbox applied before the first read reaches it.
const bool kRegistered = (Store(), true);

// In the order of StandInFormat, because the loop below uses one index for both the name and the
// settings entry.
constexpr const char* kFormatNames[kStandInFormatCount] = {"interstitial", "rewarded", "banner", "mrec"};

}  // namespace

StandInSettings StandInSettings::Current() {
    (void)kRegistered;
    return Store().Get();
}

void StandInSettings::Configure(const StandInSettings& settings) { Store().Set(settings); }

StandInSettings StandInSettings::FromSandbox(standin::SandboxSection& section) {
    StandInSettings s;
    // One rate for every format; each format's own rate wins over it.
    double fill = 1;
    section.ReadFraction("fill", fill);
    for (int i = 0; i < kStandInFormatCount; ++i) {
        const std::string name = kFormatNames[i];
        PerFormat& format = s.formats[i];
        // The common rate goes in first and the format's own is read over it: with fill at 0.8 and
        // fill_banner at 0.2, banners get 0.2 and the other formats 0.8.
        format.fill = fill;
        section.ReadFraction("fill_" + name, format.fill);
        section.ReadChoiceList(name + "_outcomes", format.outcomes,
                               {{"fill", LoadOutcome::Fill},
                                {"no_fill", LoadOutcome::NoFill},
                                {"timeout", LoadOutcome::Timeout},
                                {"display_failed", LoadOutcome::DisplayFailed}});
        section.Read("revenue_" + name, format.revenue);
    }
    section.ReadSeconds("load_latency", s.loadLatency);
    section.ReadSeconds("init_latency", s.initLatency);
    section.Read("init_succeeds", s.initSucceeds);
    section.Read("init_completes", s.initCompletes);
    section.ReadSeconds("rewarded_retry_delay", s.rewardedRetryDelay);
    std::int64_t adaptiveHeight = s.adaptiveBannerHeight;
    section.Read("adaptive_banner_height", adaptiveHeight);
    // Clamped while still 64 bits wide, so a huge number cannot wrap when narrowed to int: 5000
    // becomes 1000 and -5 becomes 0.
    s.adaptiveBannerHeight = static_cast<int>(std::clamp<std::int64_t>(adaptiveHeight, 0, 1000));
    section.ReadChoice("callback_thread", s.callbackThread,
                       {{"worker", CallbackThread::Worker}, {"main", CallbackThread::Main}});
    section.Read("duplicate_callbacks", s.duplicateCallbacks);
    section.Read("ad_network", s.adNetwork);
    section.Read("instance_name", s.instanceName);
    section.Read("placement", s.placement);
    std::vector<int> missing;
    section.ReadChoiceList("impression_missing", missing,
                           {{"ad_unit", 0}, {"placement", 1}, {"ad_network", 2}, {"instance_name", 3}, {"revenue", 4}});
    // The numbers in the choice list above index this array, so both must keep the same order;
    // choice 4 gives "revenue".
    constexpr const char* kMemberNames[] = {"ad_unit", "placement", "ad_network", "instance_name", "revenue"};
    for (int member : missing) s.impressionMissing.emplace_back(kMemberNames[member]);
    section.ReadSeconds("interstitial_close_delay", s.interstitialCloseDelay);
    section.ReadSeconds("rewarded_duration", s.rewardedDuration);
    section.ReadSeconds("auto_close", s.autoClose);
    s.faults.Read(section);
    return s;
}

LoadOutcome StandInSettings::NextOutcome(StandInFormat format) {
    (void)kRegistered;
    // Choosing and advancing happen under the store's lock, so two loads at once cannot take the
    // same script entry.
    return Store().Locked([format](const StandInSettings& current, ScriptCursor& cursor) {
        const int index = static_cast<int>(format);
        const PerFormat& settings = current.formats[index];
        std::size_t& next = cursor.next[index];
        // Scripted entries are returned as written, without passing through the fault settings.
        // With two entries, the first two loads take them and the third is drawn.
        if (next < settings.outcomes.size()) return settings.outcomes[next++];
        // Drawn even at fill 0 or 1, so changing one rate does not shift every
        // later draw of a run.
        const double draw = standin::StandInBackend::Get().Uniform();
        // At a rate of 0.5 a draw of 0.3 fills and one of 0.7 does not. The strict comparison
        // keeps a draw of 0 from filling at rate 0.
        const LoadOutcome drawn = draw < settings.fill ? LoadOutcome::Fill : LoadOutcome::NoFill;
        // The fault settings may still change the drawn outcome; the burst state is kept per
        // format, so one format's burst does not run into another's.
        return current.faults.Shape(drawn, cursor.bursts[index]);
    });
}

}  // namespace platform::levelplay
