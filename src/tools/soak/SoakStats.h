#pragma once
// The soak's figures, gathered from the trace as the run goes: per network
// and advert format the requests, fills, show outcomes, times to fill,
// retries by attempt and watchdog reloads (from the kit's `ad` lines), the
// impressions and revenue each sink recorded (the analytics "ad_impression"
// events and the attribution ad-revenue records), and one row per minute of
// game time for the time series.
//
//   SoakStats stats;
//   auto sink = engine::Trace::Connect([&](const auto& line) { stats.Take(line, engine::Time::unscaledTime()); });
//   ...
//   stats.CloseMinute(now);   // the last, partial minute
//
// Times are the caller's (the run's unscaled clock, in seconds), since an
// advert pauses the game's own time while the networks keep loading.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Trace.h"

class SoakStats {
public:
    struct Slot {
        std::int64_t requests = 0;
        std::int64_t fills = 0;
        std::int64_t loadFailures = 0;
        std::int64_t watchdogReloads = 0;
        std::int64_t shows = 0;
        std::int64_t showsUnavailable = 0;
        std::int64_t showFailures = 0;
        std::int64_t closes = 0;
        std::int64_t rewards = 0;
        std::int64_t impressions = 0;  // analytics "ad_impression" events
        double revenue = 0;            // their values
        std::vector<double> fillSeconds;
        std::map<int, std::int64_t> retriesByAttempt;

        double FillRate() const { return requests ? double(fills) / double(requests) : 0.0; }
        double MeanFillSeconds() const;
        double P95FillSeconds() const;
    };
    // The kit's network name ("ironSource", "admob") and format ("interstitial" ...).
    using Key = std::pair<std::string, std::string>;

    struct Minute {
        std::int64_t impressions = 0;
        double revenue = 0;
        std::int64_t requests = 0;
        std::int64_t fills = 0;
        std::int64_t inFlight = 0;  // loads under way when the minute ended
    };

    // One trace line at `now` seconds.
    void Take(const engine::Trace::Json& line, double now);
    // Closes every minute up to `now` (the minute `now` falls in stays open).
    void AdvanceTo(double now);
    // Closes the minute under way too: the run is over.
    void Finish(double now);

    const std::map<Key, Slot>& slots() const { return slots_; }
    const std::vector<Minute>& minutes() const { return minutes_; }
    std::int64_t impressions() const { return impressions_; }
    double revenue() const { return revenue_; }
    // Attribution ad-revenue records, the second sink of every paid impression.
    std::int64_t attributionRecords() const { return attributionRecords_; }
    double attributionRevenue() const { return attributionRevenue_; }
    std::int64_t rewardsGranted() const { return rewardsGranted_; }
    std::int64_t InFlight() const;
    std::int64_t levelsStarted() const { return levelsStarted_; }
    std::int64_t levelsEnded() const { return levelsEnded_; }
    std::int64_t warnings() const { return warnings_; }
    std::int64_t errors() const { return errors_; }
    const std::vector<std::string>& firstErrors() const { return firstErrors_; }

private:
    void TakeAd(const engine::Trace::Json& line, double now);
    void TakeImpression(const engine::Trace::Json& params);
    Minute& Current();

    std::map<Key, Slot> slots_;
    // When the load under way for a key began (app-open adverts load on
    // both networks at once). The kit keeps one load in flight per format
    // and network, so a new load takes the place of one that never answered.
    std::map<Key, double> pending_;
    // The network a format last loaded or showed on, for lines that name none.
    std::map<std::string, std::string> lastLoadNetwork_, lastShowNetwork_;
    std::vector<Minute> minutes_;
    Minute open_;
    std::int64_t openIndex_ = 0;
    std::int64_t impressions_ = 0;
    double revenue_ = 0;
    std::int64_t attributionRecords_ = 0;
    double attributionRevenue_ = 0;
    std::int64_t rewardsGranted_ = 0;
    std::int64_t levelsStarted_ = 0;
    std::int64_t levelsEnded_ = 0;
    std::int64_t warnings_ = 0;
    std::int64_t errors_ = 0;
    std::vector<std::string> firstErrors_;
};
