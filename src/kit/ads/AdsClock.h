#pragma once
// Unix time as the advert rules read it (pacing, the app-open guard, the
// full-screen end mark). The wall clock by default. The rules compare
// instants tens of seconds apart, so a host or a test that needs them to
// follow another clock (the fixed step of a scripted run) substitutes the
// source here instead of every rule taking a clock argument.

#include <cstdint>
#include <functional>

namespace QuorvaneFoundation::Ads {

class AdsClock {
public:
    using Source = std::function<std::int64_t()>;  // Unix milliseconds

    static std::int64_t UnixMilliseconds();
    // Whole seconds, rounded down (also before 1970).
    static std::int64_t UnixSeconds();
    // An empty source restores the wall clock.
    static void SetSource(Source source);

private:
    static inline Source s_source{};
};

}  // namespace QuorvaneFoundation::Ads
