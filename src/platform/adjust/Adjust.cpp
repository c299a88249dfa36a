#include "platform/adjust/Adjust.h"

#include <cstdint>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Trace.h"
#include "platform/adjust/StandInSettings.h"
#include "platform/standin/EventsFile.h"
#include "platform/standin/JsonLine.h"
#include "platform/standin/StandInBackend.h"

namespace platform::adjust {
namespace {

using Json = nlohmann::ordered_json;
namespace JsonLine = standin::JsonLine;

struct State {
    // Guards all the fields below. It is not recursive, so code holding it must not call a public
    // Adjust method that locks it again.
    std::mutex mutex;
    bool started = false;
    bool warnedNotStarted = false;
    std::uint64_t generation = 0;  // a start's answers carry it; Reset moves it on
    std::string adid;
    std::string line;  // the line being written; its capacity is kept
    standin::EventsFile file{Adjust::kEventsFileName, "attribution events file"};
};

// Built on the first call; the language makes that first call safe when threads race for it.
State& Client() {
    static State state;
    return state;
}

// Under the state's lock.
bool CheckStarted(State& state, std::string_view what) {
    if (state.started) return true;
    // Warns once only, until Reset clears the flag; later calls are dropped silently.
    if (!state.warnedNotStarted) {
        state.warnedNotStarted = true;
        engine::Log::Warningf("Adjust: {} before the client was started is not counted", what);
    }
    return false;
}

void AppendMember(std::string& line, std::string_view name, std::string_view text) {
    // The leading comma means the line must already hold a member, here the type.
    line += ',';
    JsonLine::AppendString(line, name);
    line += ':';
    JsonLine::AppendString(line, text);
}

}  // namespace

void Adjust::Start(const AdjustConfig& config) {
    State& state = Client();
    std::uint64_t generation = 0;
    {
        // One lock covers the check, the started flag and the written line, so two threads
        // starting at once give one start, and no event can be written ahead of its start line.
        std::lock_guard lock(state.mutex);
        if (state.started) {
            engine::Log::Warning("Adjust: the client is already started; the second start is ignored");
            return;
        }
        // Returns before the started flag is set, so a later start with a token still works.
        if (config.appToken.empty()) {
            engine::Log::Error("Adjust: no app token; the client stays stopped and counts nothing");
            return;
        }
        state.started = true;
        // Read under the lock that set the flag, so a Reset straight after this block leaves the
        // answers below with the old number.
        generation = state.generation;

        // A config asking for Suppress with allowSuppressLogLevel false is recorded as "info"; the
        // other levels pass through unchanged.
        const AdjustLogLevel logLevel =
            config.logLevel == AdjustLogLevel::Suppress && !config.allowSuppressLogLevel ? AdjustLogLevel::Info
                                                                                          : config.logLevel;
        const std::string_view environment = engine::NameOf(kAdjustEnvironmentNames, config.environment);
        const std::string_view level = engine::NameOf(kAdjustLogLevelNames, logLevel);
        if (engine::Trace::Enabled())
            engine::Trace::Emit("attribution", {{"action", "start"},
                                                {"app_token", config.appToken},
                                                {"environment", environment},
                                                {"log_level", level},
                                                {"send_in_background", config.sendInBackground},
                                                {"launch_deferred_deep_link", config.launchDeferredDeeplink}});
        std::string& line = state.line;
        line.clear();
        line += R"({"type":"start")";
        AppendMember(line, "app_token", config.appToken);
        AppendMember(line, "environment", environment);
        AppendMember(line, "log_level", level);
        line += R"(,"send_in_background":)";
        line += config.sendInBackground ? "true" : "false";
        line += R"(,"launch_deferred_deep_link":)";
        line += config.launchDeferredDeeplink ? "true" : "false";
        line += '}';
        state.file.Append(line);
    }

    // The answers below capture copies of these settings, so a Configure made after this point
    // does not alter them.
    const StandInSettings settings = StandInSettings::Current();
    auto& backend = standin::StandInBackend::Get();
    // With no delay set, no task is posted and GetAdid goes on returning an empty string.
    if (settings.adidDelay) {
        backend.Post(*settings.adidDelay, [generation, adid = settings.adid] {
            State& s = Client();
            std::lock_guard lock(s.mutex);
            // Started under generation 0 and Reset once before the delay is over, the state holds
            // 1 here, so the old start's id is not stored.
            if (s.generation != generation) return;
            s.adid = adid;
            if (engine::Trace::Enabled()) engine::Trace::Emit("attribution", {{"action", "adid"}, {"adid", adid}});
        });
    }
    // Needs all three: the flag, a receiver to call and a link to give it. The worker delivers the
    // link even at zero delay.
    if (config.launchDeferredDeeplink && config.deferredDeeplinkDelegate && !settings.deferredDeepLink.empty()) {
        backend.Post(0, [generation, delegate = config.deferredDeeplinkDelegate, link = settings.deferredDeepLink] {
            {
                // Held for the comparison only. The delegate runs unlocked, so it can call back
                // into the client without deadlock.
                std::lock_guard lock(Client().mutex);
                if (Client().generation != generation) return;
            }
            delegate(link);
        });
    }
}

bool Adjust::IsStarted() {
    std::lock_guard lock(Client().mutex);
    return Client().started;
}

void Adjust::TrackEvent(std::string_view eventToken) {
    State& state = Client();
    std::lock_guard lock(state.mutex);
    if (!CheckStarted(state, "an event")) return;
    // Checked after the start, so an empty token sent too early gets the not-started warning, if
    // any.
    if (eventToken.empty()) {
        engine::Log::Warning("Adjust: an event without a token is not counted");
        return;
    }
    if (engine::Trace::Enabled()) engine::Trace::Emit("attribution", {{"action", "event"}, {"token", eventToken}});
    std::string& line = state.line;
    line.clear();
    line += R"({"type":"event")";
    AppendMember(line, "token", eventToken);
    line += '}';
    state.file.Append(line);
}

void Adjust::TrackAdRevenue(const AdjustAdRevenue& adRevenue) {
    State& state = Client();
    std::lock_guard lock(state.mutex);
    if (!CheckStarted(state, "an ad-revenue record")) return;
    if (engine::Trace::Enabled()) {
        Json fields = {{"action", "ad_revenue"},
                       {"source", adRevenue.source},
                       {"revenue", adRevenue.revenue},
                       {"currency", adRevenue.currency}};
        // Unknown details are left out instead of traced as empty strings.
        if (!adRevenue.adRevenueNetwork.empty()) fields["network"] = adRevenue.adRevenueNetwork;
        if (!adRevenue.adRevenueUnit.empty()) fields["unit"] = adRevenue.adRevenueUnit;
        if (!adRevenue.adRevenuePlacement.empty()) fields["placement"] = adRevenue.adRevenuePlacement;
        engine::Trace::Emit("attribution", std::move(fields));
    }
    std::string& line = state.line;
    line.clear();
    line += R"({"type":"ad_revenue")";
    AppendMember(line, "source", adRevenue.source);
    line += R"(,"revenue":)";
    JsonLine::AppendValue(line, adRevenue.revenue);
    AppendMember(line, "currency", adRevenue.currency);
    // Leaves out the same empty details as the trace above, so both records carry the same
    // members.
    if (!adRevenue.adRevenueNetwork.empty()) AppendMember(line, "network", adRevenue.adRevenueNetwork);
    if (!adRevenue.adRevenueUnit.empty()) AppendMember(line, "unit", adRevenue.adRevenueUnit);
    if (!adRevenue.adRevenuePlacement.empty()) AppendMember(line, "placement", adRevenue.adRevenuePlacement);
    line += '}';
    state.file.Append(line);
}

std::string Adjust::GetAdid() {
    // The worker may be storing the id meanwhile, so the copy is made under the lock.
    std::lock_guard lock(Client().mutex);
    return Client().adid;
}

void Adjust::GetGoogleAdId(std::function<void(std::string)> callback) {
    // Calling an empty std::function throws, so a missing callback ends the request here, not on
    // the worker.
    if (!callback) return;
    const StandInSettings settings = StandInSettings::Current();
    std::uint64_t generation = 0;
    {
        // Only the generation is read, not the started flag: a request made before Start is
        // answered too.
        std::lock_guard lock(Client().mutex);
        generation = Client().generation;
    }
    if (engine::Trace::Enabled()) engine::Trace::Emit("attribution", {{"action", "google_ad_id_request"}});
    standin::StandInBackend::Get().Post(settings.googleAdIdLatency,
                                        [generation, callback = std::move(callback), id = settings.googleAdId] {
                                            {
                                                std::lock_guard lock(Client().mutex);
                                                // After a Reset the callback is not called at all,
                                                // so a caller must not count on an answer.
                                                if (Client().generation != generation) return;
                                            }
                                            callback(id);
                                        });
}

// Clears the state in memory only; the events file is not touched.
void Adjust::Reset() {
    State& state = Client();
    std::lock_guard lock(state.mutex);
    state.started = false;
    state.warnedNotStarted = false;
    // Moved on even when nothing was started, which also drops pending advertising id requests.
    ++state.generation;
    state.adid.clear();
}

}  // namespace platform::adjust
