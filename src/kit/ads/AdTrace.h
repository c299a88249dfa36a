#pragma once
// The `ad` trace line, one schema for every advert format and network:
//
//   {"type": "ad", "format": "interstitial", "action": "retry", "network": "levelplay",
//    "placement": "replay", "attempt": 3, "delay": 8}
//
// `format` and `action` are always there; `network` when one is known (the
// network that loaded, or is asked to load), `placement` when a placement
// asked, `attempt` (1 for the first retry) and `delay` (seconds until it) on
// retries only (`rewarded`/`not_rewarded` is the caller's completion,
// `reward_earned` the network's reward event, `paid` a paid notification
// reaching the revenue logger), `answer` on the consent step's line (format and action
// "consent"; answer already_given, dismissed, update_error or form_error).
// Scripts wait on these lines with `until "ad:FORMAT:ACTION"`,
// so the names below are fixed: a new one is added here and in the README,
// never spelt at a call site.

#include <optional>
#include <string_view>

namespace QuorvaneFoundation::Ads {

class AdTrace {
public:
    enum class Format { Interstitial, Rewarded, RewardedInterstitial, AppOpen, Banner, Mrec, NativeOverlay, Consent };
    enum class Action {
        Init,
        Load,
        Loaded,
        LoadFailed,
        Retry,
        WatchdogLoad,
        Show,
        ShowUnavailable,
        Impression,
        Paid,
        Closed,
        DisplayFailed,
        Rewarded,
        NotRewarded,
        RewardEarned,
        Consent,
    };

    struct Details {
        std::string_view network = {};
        std::string_view placement = {};
        std::optional<int> attempt = {};   // retries only
        std::optional<double> delay = {};  // retries only, seconds
        std::string_view answer = {};      // consent only
    };

    static void Emit(Format format, Action action) { Emit(format, action, Details{}); }
    static void Emit(Format format, Action action, const Details& details);

    static std::string_view Name(Format format);
    static std::string_view Name(Action action);
};

}  // namespace QuorvaneFoundation::Ads
