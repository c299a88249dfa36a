#pragma once
// The store's in-app review, kept on an object of its own that survives
// scene changes. Initialize prepares a review request (a token from the
// store); the review flow waits for that request to answer, then shows the
// review sheet with the token, or opens the game's store page when there is
// no token or the sheet fails. A token serves one flow: a second flow in the
// same life of the rating popup opens the store page.
//
//   InAppReviewService::Instance()->Initialize();   // when the popup starts
//   InAppReviewService::Instance()->StartReview();  // on a five-star rating
//
// The store answers on a thread of its own; the answers are handed to the
// main thread through the kit's dispatcher.

#include <memory>
#include <optional>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "platform/play/ReviewManager.h"

namespace QuorvaneFoundation::Review {

class InAppReviewService final : public engine::Component {
public:
    static constexpr const char* kObjectName = "InAppReviewService";
    static constexpr const char* kStorePagePrefix = "market://details?id=";

    // Created on first use with an object of its own.
    static InAppReviewService* Instance();

    void Awake() override;
    void OnDestroy() override;

    void Initialize();
    void StartReview();
    // The review flow as a routine, for a caller that runs it on this service.
    engine::Routine ReviewFlow();
    void OpenGooglePlay();

    bool IsRequesting() const { return _requesting; }
    bool HasReviewInfo() const { return _playReviewInfo.has_value(); }

private:
    engine::Routine PrepareReview();

    std::unique_ptr<platform::play::ReviewManager> _reviewManager;
    std::optional<platform::play::ReviewManager::ReviewInfo> _playReviewInfo;
    bool _requesting = false;
    // Answers that arrive after this service is gone find the flag cleared.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

    static inline InAppReviewService* s_instance = nullptr;
};

}  // namespace QuorvaneFoundation::Review
