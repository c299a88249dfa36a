#include "platform/levelplay/LevelPlayStandIn.h"

#include <algorithm>
#include <atomic>

#include "platform/levelplay/LevelPlay.h"
#include "platform/standin/StandInBackend.h"

namespace platform::levelplay::detail {
namespace {

// Atomic because queued notifications may compare it on the worker thread while another thread
// raises it.
std::atomic<std::uint64_t> g_generation{1};

bool Missing(const StandInSettings& settings, std::string_view member) {
    const auto& missing = settings.impressionMissing;
    return std::find(missing.begin(), missing.end(), member) != missing.end();
}

}  // namespace

std::uint64_t Generation() { return g_generation.load(); }
void NextGeneration() { ++g_generation; }

void Notify(double delay, std::function<void()> notify, bool isShowOutcome) {
    const StandInSettings settings = StandInSettings::Current();
    const auto thread = settings.callbackThread == CallbackThread::Main ? standin::StandInBackend::Thread::Main
                                                                        : standin::StandInBackend::Thread::Worker;
    int times = 1;
    // The duplicate setting wins and gives 2 copies; otherwise the fault settings decide the
    // number, and 0 means the outcome never arrives. Other notifications keep their single copy.
    if (isShowOutcome) times = settings.duplicateCallbacks ? 2 : settings.faults.OutcomeCopies();
    const std::uint64_t generation = Generation();
    // One shared function serves all the copies, so whatever it captured exists once and lives
    // until the last copy has run.
    auto shared = std::make_shared<std::function<void()>>(std::move(notify));
    for (int i = 0; i < times; ++i) {
        standin::StandInBackend::Get().Post(
            delay,
            [shared, generation] {
                // A notification queued in generation 1 and due after NextGeneration compares 1
                // with 2 and does nothing.
                if (generation == Generation()) (*shared)();
            },
            thread);
    }
}

const char* AdUnitName(StandInFormat format) {
    switch (format) {
        case StandInFormat::Interstitial: return "interstitial";
        case StandInFormat::Rewarded: return "rewarded_video";
        case StandInFormat::Banner:
        case StandInFormat::Mrec: return "banner";
    }
    // Reached only by a value outside the enumeration, since the switch covers its four formats.
    return "banner";
}

LevelPlayAdInfo MakeAdInfo(StandInFormat format, const std::string& adUnitId, const std::string& placement) {
    const StandInSettings settings = StandInSettings::Current();
    LevelPlayAdInfo info;
    info.adUnitId = adUnitId;
    info.adFormat = AdUnitName(format);
    info.placementName = placement;
    info.adNetwork = settings.adNetwork;
    info.instanceName = settings.instanceName;
    info.revenue = settings.Of(format).revenue;
    return info;
}

LevelPlayImpressionData MakeImpression(StandInFormat format, const std::string& placement) {
    const StandInSettings settings = StandInSettings::Current();
    LevelPlayImpressionData data;
    if (!Missing(settings, "ad_unit")) data.adUnit = AdUnitName(format);
    // A placement set in the sandbox replaces the show's own. A left-out member stays an empty
    // optional, which differs from an empty text.
    if (!Missing(settings, "placement")) data.placement = settings.placement.empty() ? placement : settings.placement;
    if (!Missing(settings, "ad_network")) data.adNetwork = settings.adNetwork;
    if (!Missing(settings, "instance_name")) data.instanceName = settings.instanceName;
    if (!Missing(settings, "revenue")) data.revenue = settings.Of(format).revenue;
    return data;
}

void NotifyImpression(StandInFormat format, const std::string& placement) {
    // The data is built now and captured, so settings changed before delivery do not alter this
    // impression.
    Notify(0, [data = MakeImpression(format, placement)] { LevelPlay::OnImpressionDataReady().Invoke(data); });
}

bool PausesGame() { return LevelPlay::CurrentSwitches().pauseGame; }

}  // namespace platform::levelplay::detail
