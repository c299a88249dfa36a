/*
 * Turns trace lines into run totals, a slot per network and format, and a row per minute. Take
 * first closes the minutes that ended before the line, then routes it by type, so a line counts in
 * the minute it arrives in. TakeAd pairs each load with its answer through pending_, whose size is
 * also the in-flight figure of a closing minute. Times should not run backwards, since a closed
 * minute is never reopened, and Finish comes after the last line.
 */
#include "tools/soak/SoakStats.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMinute = 60.0;
constexpr std::size_t kErrorsKept = 20;

// A missing or non-string member reads as empty, so a malformed line matches no type or action
// instead of throwing.
std::string Text(const engine::Trace::Json& line, const char* member) {
    auto it = line.find(member);
    return it != line.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The impression records name networks and formats their own way.
std::string KitNetwork(std::string platform) {
    if (platform == "Admob" || platform == "AdMob") return "admob";
    return platform;
}

std::string KitFormat(std::string format) {
    if (format == "rewarded_video") return "rewarded";
    return format;
}

}  // namespace

double SoakStats::Slot::MeanFillSeconds() const {
    if (fillSeconds.empty()) return 0;
    double sum = 0;
    for (double s : fillSeconds) sum += s;
    return sum / double(fillSeconds.size());
}

double SoakStats::Slot::P95FillSeconds() const {
    if (fillSeconds.empty()) return 0;
    std::vector<double> sorted = fillSeconds;
    // Nearest rank: the smallest time that at least 95% of fills took no longer than.
    const auto rank = static_cast<std::size_t>(std::ceil(0.95 * double(sorted.size())));
    // With 30 fills, 0.95 * 30 = 28.5 rounds up to rank 29, which is index 28, the second longest
    // time.
    const auto index = std::max<std::size_t>(rank, 1) - 1;
    // Puts only the wanted element in its sorted place, and works on a copy so fillSeconds keeps
    // its arrival order.
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(index), sorted.end());
    return sorted[index];
}

void SoakStats::Take(const engine::Trace::Json& line, double now) {
    AdvanceTo(now);
    const std::string type = Text(line, "type");
    if (type == "ad") {
        TakeAd(line, now);
    } else if (type == "analytics") {
        if (Text(line, "name") != "ad_impression") return;
        auto params = line.find("params");
        if (params != line.end()) TakeImpression(*params);
    } else if (type == "attribution") {
        if (Text(line, "action") != "ad_revenue") return;
        ++attributionRecords_;
        auto revenue = line.find("revenue");
        if (revenue != line.end() && revenue->is_number()) attributionRevenue_ += revenue->get<double>();
    } else if (type == "event") {
        const std::string id = Text(line, "id");
        if (id == "PlayGame") ++levelsStarted_;
        else if (id == "EndGame") ++levelsEnded_;
    } else if (type == "log") {
        const std::string level = Text(line, "level");
        if (level == "warning") ++warnings_;
        if (level == "error") {
            ++errors_;
            // Later errors still raise errors_; only their texts are dropped.
            if (firstErrors_.size() < kErrorsKept) firstErrors_.push_back(Text(line, "text"));
        }
    }
}

void SoakStats::TakeAd(const engine::Trace::Json& line, double now) {
    const std::string format = Text(line, "format");
    const std::string action = Text(line, "action");
    if (format == "consent") return;
    std::string network = Text(line, "network");

    if (action == "load") {
        if (network.empty()) network = lastLoadNetwork_[format];
        lastLoadNetwork_[format] = network;
        const Key key{network, format};
        ++slots_[key].requests;
        ++Current().requests;
        // Overwrites the start time of an unanswered load for the same key. That earlier request
        // stays counted, but InFlight sees one load.
        pending_[key] = now;
        return;
    }
    if (action == "loaded" || action == "load_failed") {
        // A network may report under its own name (the ad network that
        // filled): the answer belongs to the load that is waiting.
        Key key{network, format};
        // If the last rewarded load went to "admob" and the answer carries a name with no load
        // waiting, the answer is credited to admob.
        if (network.empty() || !pending_.contains(key)) key = {lastLoadNetwork_[format], format};
        // With nothing waiting there either, the name on the line wins over the last load's
        // network.
        if (!pending_.contains(key) && !network.empty()) key = {network, format};
        Slot& slot = slots_[key];
        auto waiting = pending_.find(key);
        if (waiting == pending_.end()) {
            // Banners reload on their own, with no load line: an answer is a request.
            ++slot.requests;
            ++Current().requests;
        }
        if (action == "loaded") {
            ++slot.fills;
            ++Current().fills;
            // Only an answer with a known start gives a time, so fillSeconds can hold fewer
            // entries than fills.
            if (waiting != pending_.end()) slot.fillSeconds.push_back(now - waiting->second);
        } else {
            ++slot.loadFailures;
        }
        // Erased only now because the fill time above reads through this iterator.
        if (waiting != pending_.end()) pending_.erase(waiting);
        return;
    }
    if (action == "retry") {
        auto attempt = line.find("attempt");
        if (attempt != line.end() && attempt->is_number_integer())
            ++slots_[{lastLoadNetwork_[format], format}].retriesByAttempt[attempt->get<int>()];
        return;
    }
    if (action == "watchdog_load") {
        // Counts the reload alone: requests and pending_ change only on load lines and their
        // answers.
        ++slots_[{network.empty() ? lastLoadNetwork_[format] : network, format}].watchdogReloads;
        return;
    }
    if (action == "show" || action == "show_unavailable") {
        if (network.empty()) network = lastLoadNetwork_[format];
        // Remembered even when the show was unavailable; later close, failure or reward lines
        // without a network are credited to it.
        lastShowNetwork_[format] = network;
        Slot& slot = slots_[{network, format}];
        ++(action == "show" ? slot.shows : slot.showsUnavailable);
        return;
    }
    if (action != "closed" && action != "display_failed" && action != "rewarded") return;
    Slot& shown = slots_[{network.empty() ? lastShowNetwork_[format] : network, format}];
    if (action == "closed") ++shown.closes;
    else if (action == "display_failed") ++shown.showFailures;
    else {
        ++shown.rewards;
        ++rewardsGranted_;
    }
}

void SoakStats::TakeImpression(const engine::Trace::Json& params) {
    // A list of [name, value] pairs, in the order the network reports them.
    std::string platform, format;
    // Stays 0 when no numeric value is given; the impression is still counted.
    double value = 0;
    if (!params.is_array()) return;
    for (const auto& pair : params) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string()) continue;
        const std::string name = pair[0].get<std::string>();
        if (name == "ad_platform" && pair[1].is_string()) platform = pair[1].get<std::string>();
        else if (name == "ad_format" && pair[1].is_string()) format = pair[1].get<std::string>();
        else if (name == "value" && pair[1].is_number()) value = pair[1].get<double>();
    }
    // Translated names make impressions share the slot of the ad lines: "AdMob" with
    // "rewarded_video" lands in {"admob", "rewarded"}.
    Slot& slot = slots_[{KitNetwork(platform), KitFormat(format)}];
    ++slot.impressions;
    slot.revenue += value;
    ++impressions_;
    revenue_ += value;
    Minute& minute = Current();
    ++minute.impressions;
    minute.revenue += value;
}

SoakStats::Minute& SoakStats::Current() { return open_; }

std::int64_t SoakStats::InFlight() const { return static_cast<std::int64_t>(pending_.size()); }

void SoakStats::AdvanceTo(double now) {
    // From minute 0, a line at 125 s closes two rows and leaves index 2 open. Rows closed together
    // share one in-flight count, as no line came between them.
    while (now >= double(openIndex_ + 1) * kMinute) {
        open_.inFlight = InFlight();
        minutes_.push_back(open_);
        open_ = Minute{};
        ++openIndex_;
    }
}

void SoakStats::Finish(double now) {
    AdvanceTo(now);
    // A run stops on the frame after its last minute: that sliver is no minute of its own.
    constexpr double kSliver = 1.0;
    // Ending at 600.5 s leaves index 10 open, and 600.5 is not above 601, so no row is added; at
    // 630 s one is. Anything counted in a dropped sliver remains in the totals and slots.
    if (now > double(openIndex_) * kMinute + kSliver) {
        open_.inFlight = InFlight();
        minutes_.push_back(open_);
        open_ = Minute{};
        ++openIndex_;
    }
}
