/*
 * Turns the store's two callback answers into routines that wait for them frame by frame.
 * PrepareReview obtains the token, ReviewFlow spends it, and _requesting makes the second wait for
 * the first. Both callbacks only queue work for the main thread, which sets the flags the routines
 * poll, so those flags need no lock. Initialize has to come first, or the flow goes straight to
 * the store page.
 */
#include "kit/review/InAppReviewService.h"

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "kit/common/QDebug.h"
#include "kit/common/QVNMainThreadDispatcher.h"
#include "platform/play/PlatformBridge.h"

namespace QuorvaneFoundation::Review {
namespace {

using platform::play::ReviewManager;

// Runs `work` on the main thread (the store answers on its own thread).
void OnMainThread(std::function<void()> work) {
    // With no dispatcher the work is dropped, which is why Initialize creates one before the first
    // request.
    if (auto* dispatcher = Common::QVNMainThreadDispatcher::TryGetInstance()) dispatcher->Enqueue(std::move(work));
}

}  // namespace

InAppReviewService* InAppReviewService::Instance() {
    if (!s_instance) {
        engine::GameObject* object = engine::GameObject::Create(kObjectName);
        object->DontDestroyOnLoad();
        // Awake has to run within this call: it sets s_instance, which the return below hands out.
        object->AddComponent<InAppReviewService>();
    }
    return s_instance;
}

void InAppReviewService::Awake() { s_instance = this; }

void InAppReviewService::OnDestroy() {
    *_alive = false;
    if (s_instance == this) s_instance = nullptr;
}

void InAppReviewService::Initialize() {
    // The dispatcher carries the store's answers back; make sure it exists
    // while we are on the main thread.
    Common::QVNMainThreadDispatcher::Instance();
    _reviewManager = std::make_unique<ReviewManager>();
    StartCoroutine(PrepareReview());
}

engine::Routine InAppReviewService::PrepareReview() {
    _requesting = true;
    // Shared with the callback, so a late answer still writes to live memory when this routine is
    // already gone.
    auto answered = std::make_shared<bool>(false);
    auto info = std::make_shared<std::optional<ReviewManager::ReviewInfo>>();
    _reviewManager->RequestReviewFlow([answered, info](ReviewManager::Error error,
                                                       std::optional<ReviewManager::ReviewInfo> token) {
        OnMainThread([answered, info, error, token] {
            if (error == ReviewManager::Error::NoError) *info = token;
            *answered = true;
        });
    });
    while (!*answered) co_await engine::NextFrame{};
    if (*info) _playReviewInfo = *info;
    else Common::QDebug::Log("InAppReviewService: the store gave no review request");
    // Cleared after a refusal too; otherwise ReviewFlow would wait for ever instead of opening the
    // store page.
    _requesting = false;
}

void InAppReviewService::StartReview() { StartCoroutine(ReviewFlow()); }

engine::Routine InAppReviewService::ReviewFlow() {
    while (_requesting) co_await engine::NextFrame{};
    if (!_playReviewInfo || !_reviewManager) {
        OpenGooglePlay();
        co_return;
    }
    // Copied first, because the reset below empties the member.
    const ReviewManager::ReviewInfo token = *_playReviewInfo;
    _playReviewInfo.reset();  // one flow per token, even if the sheet fails
    auto done = std::make_shared<bool>(false);
    auto failed = std::make_shared<bool>(false);
    _reviewManager->LaunchReviewFlow(token, [done, failed](ReviewManager::Error error) {
        OnMainThread([done, failed, error] {
            *failed = error != ReviewManager::Error::NoError;
            *done = true;
        });
    });
    while (!*done) co_await engine::NextFrame{};
    if (*failed) OpenGooglePlay();
}

void InAppReviewService::OpenGooglePlay() {
    platform::play::PlatformBridge::OpenURL(kStorePagePrefix + engine::Device::facts().packageIdentifier);
}

}  // namespace QuorvaneFoundation::Review
