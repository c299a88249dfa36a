#pragma once
// The store's in-app review client, simulated: a review request answers with
// a token (or an error), and launching the review sheet with a token answers
// when the sheet is done (or with an error). Answers come on the stand-ins'
// thread after the latencies of the "play" sandbox section; each step leaves
// a `review` trace line.

#include <cstdint>
#include <functional>
#include <optional>

namespace platform::play {

class ReviewManager {
public:
    enum class Error { NoError, PlayStoreNotFound, InternalError };
    // The prepared review request; good for one launch.
    struct ReviewInfo {
        std::uint64_t token = 0;
    };
    using RequestAnswer = std::function<void(Error error, std::optional<ReviewInfo> info)>;
    using LaunchAnswer = std::function<void(Error error)>;

    void RequestReviewFlow(RequestAnswer answer);
    void LaunchReviewFlow(ReviewInfo info, LaunchAnswer answer);
};

}  // namespace platform::play
