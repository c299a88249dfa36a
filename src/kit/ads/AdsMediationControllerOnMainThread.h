#pragma once
// The controller's hand-off to the main thread, shared by its source files
// (not for other includers).

#include <memory>
#include <utility>

#include "engine/Log.h"
#include "kit/ads/AdsMediationController.h"
#include "kit/common/QVNMainThreadDispatcher.h"

namespace QuorvaneFoundation::Ads {

template <typename Work>
void AdsMediationController::OnMainThread(Work work) {
    if (IsMainThread()) {
        work();
        return;
    }
    auto* dispatcher = Common::QVNMainThreadDispatcher::TryGetInstance();
    if (!dispatcher) {
        engine::Log::Error("AdsMediationController: an advert network answered off the main thread with no "
                           "main-thread dispatcher; the answer is dropped");
        return;
    }
    std::weak_ptr<int> alive = _aliveWatch;
    dispatcher->Enqueue([alive, work = std::move(work)]() mutable {
        if (auto self = alive.lock()) work();
    });
}

}  // namespace QuorvaneFoundation::Ads
