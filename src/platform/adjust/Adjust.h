#pragma once
// The attribution client, simulated: what it receives is what would reach
// the attribution reports, so each start, event and ad-revenue record
// becomes an `attribution` trace line and one line of adjust_events.jsonl in
// the data folder (written once, flushed before the call returns). How the
// service answers (the Adjust id and when it arrives, the advertising id)
// comes from the "adjust" section of the sandbox (StandInSettings).
//
// Like the real client it counts nothing before Start: an event or record
// sent earlier is dropped with one warning. Every call is safe from any
// thread (the advert networks report revenue on theirs); callbacks run on
// the stand-ins' worker thread.

#include <functional>
#include <string>
#include <string_view>

#include "platform/adjust/AdjustAdRevenue.h"
#include "platform/adjust/AdjustConfig.h"

namespace platform::adjust {

class Adjust {
public:
    static constexpr const char* kEventsFileName = "adjust_events.jsonl";

    // Starts the client once per run; a second start is ignored with a
    // warning, and so is a start without an app token (it stays stopped).
    static void Start(const AdjustConfig& config);
    static bool IsStarted();

    // Counts one event; an empty token is refused with a warning.
    static void TrackEvent(std::string_view eventToken);
    static void TrackAdRevenue(const AdjustAdRevenue& adRevenue);

    // The device's Adjust id: empty until the service has assigned one.
    static std::string GetAdid();
    // Asks for the Google advertising id; `callback` gets it on the worker
    // thread once the request has been answered.
    static void GetGoogleAdId(std::function<void(std::string)> callback);

    // Forgets the start and the id, for tests and for a host that restarts
    // the services; answers still on their way to the old start are dropped.
    static void Reset();
};

}  // namespace platform::adjust
