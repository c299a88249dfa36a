#pragma once
// Why a load, a show or the initialisation failed.

#include <string>

namespace platform::levelplay {

struct LevelPlayAdError {
    // Codes of the stand-in, shaped like the SDK's.
    static constexpr int kNoFill = 509;
    static constexpr int kNoAdsToShow = 520;
    static constexpr int kNotInitialized = 600;
    static constexpr int kShowFailed = 1036;
    static constexpr int kInitFailed = 2040;

    int errorCode = 0;
    std::string errorMessage;
    std::string adUnitId;
};

}  // namespace platform::levelplay
