#pragma once
// Crash reporting switch of the stand-in: nothing is reported anywhere, but
// the switch is kept so the kit's start-up can be checked.

#include <atomic>

namespace platform::firebase {

class Crashlytics {
public:
    static void SetReportUncaughtExceptionsAsFatal(bool fatal) { s_fatal.store(fatal); }
    static bool ReportUncaughtExceptionsAsFatal() { return s_fatal.load(); }

private:
    static inline std::atomic<bool> s_fatal{false};
};

}  // namespace platform::firebase
