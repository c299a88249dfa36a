/*
 * Writes one trace line per ad event. Emit turns the format and action into fixed words through
 * the two Name overloads, adds the details that were given and passes the record to the engine's
 * trace under the name "ad". No state is kept between calls.
 */
#include "kit/ads/AdTrace.h"

#include "engine/Trace.h"

namespace QuorvaneFoundation::Ads {

// There is no default case, so a compiler that checks enum switches can point out a format added
// without a word.
std::string_view AdTrace::Name(Format format) {
    switch (format) {
        case Format::Interstitial: return "interstitial";
        case Format::Rewarded: return "rewarded";
        case Format::RewardedInterstitial: return "rewarded_interstitial";
        case Format::AppOpen: return "app_open";
        case Format::Banner: return "banner";
        case Format::Mrec: return "mrec";
        case Format::NativeOverlay: return "native_overlay";
        case Format::Consent: return "consent";
    }
    return "unknown";
}

std::string_view AdTrace::Name(Action action) {
    switch (action) {
        case Action::Init: return "init";
        case Action::Load: return "load";
        case Action::Loaded: return "loaded";
        case Action::LoadFailed: return "load_failed";
        case Action::Retry: return "retry";
        case Action::WatchdogLoad: return "watchdog_load";
        case Action::Show: return "show";
        case Action::ShowUnavailable: return "show_unavailable";
        case Action::Impression: return "impression";
        case Action::Paid: return "paid";
        case Action::Closed: return "closed";
        case Action::DisplayFailed: return "display_failed";
        case Action::Rewarded: return "rewarded";
        case Action::NotRewarded: return "not_rewarded";
        case Action::RewardEarned: return "reward_earned";
        case Action::Consent: return "consent";
    }
    return "unknown";
}

void AdTrace::Emit(Format format, Action action, const Details& details) {
    // Leaves before any JSON is built, so an ad event costs little while tracing is off.
    if (!engine::Trace::Enabled()) return;
    engine::Trace::Json fields = {{"format", Name(format)}, {"action", Name(action)}};
    if (!details.network.empty()) fields["network"] = details.network;
    if (!details.placement.empty()) fields["placement"] = details.placement;
    // Tested for presence, not value: an attempt of 0 is still written, while empty strings are
    // left out.
    if (details.attempt) fields["attempt"] = *details.attempt;
    if (details.delay) fields["delay"] = *details.delay;
    if (!details.answer.empty()) fields["answer"] = details.answer;
    engine::Trace::Emit("ad", std::move(fields));
}

}  // namespace QuorvaneFoundation::Ads
