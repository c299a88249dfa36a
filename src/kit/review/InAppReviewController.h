#pragma once
// The rating popup's way into the store review: when the popup first starts
// it has the shared review service prepare a request, and StartReview runs
// the review flow on that service (so the flow outlives the popup closing).

#include "engine/Component.h"

namespace QuorvaneFoundation::Review {

class InAppReviewController final : public engine::Component {
public:
    void Start() override;
    void StartReview();
};

}  // namespace QuorvaneFoundation::Review
