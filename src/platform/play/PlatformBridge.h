#pragma once
// The bridge to the phone's platform classes: starting an activity from an
// intent, and handing an address to the system (a store page, a browser).
// There is no such platform on the desktop, so every call is traced as a
// `platform` line and logged with what it would have opened; nothing is
// opened.

#include <string>
#include <vector>

namespace platform::play {

class PlatformBridge {
public:
    static constexpr int FLAG_ACTIVITY_NEW_TASK = 0x10000000;

    struct Intent {
        std::string action;
        std::string data;  // the address, as scheme ":" rest
        std::vector<std::string> categories;
        int flags = 0;
    };

    static void StartActivity(const Intent& intent);
    static void OpenURL(const std::string& url);
};

}  // namespace platform::play
