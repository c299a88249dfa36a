/*
 * Hands the popup's start and its review call to the shared service, fetched through Instance each
 * time, so no pointer is kept here.
 */
#include "kit/review/InAppReviewController.h"

#include "kit/review/InAppReviewService.h"

namespace QuorvaneFoundation::Review {

void InAppReviewController::Start() { InAppReviewService::Instance()->Initialize(); }

void InAppReviewController::StartReview() {
    InAppReviewService* service = InAppReviewService::Instance();
    service->StartCoroutine(service->ReviewFlow());
}

}  // namespace QuorvaneFoundation::Review
