#pragma once
// Why a load or a show failed.

#include <string>

namespace platform::admob {

struct AdError {
    // The codes the network uses: 3 no fill, 2 network error (a timeout),
    // 1 invalid request (an empty ad unit), 0 internal (a display failure).
    static constexpr int kInternalError = 0;
    static constexpr int kInvalidRequest = 1;
    static constexpr int kNetworkError = 2;
    static constexpr int kNoFill = 3;

    int Code = kInternalError;
    std::string Message;
};

}  // namespace platform::admob
