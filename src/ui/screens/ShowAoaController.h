#pragma once
// The game's app-open placement: always willing; the kit's guards decide.
//
//   aoa->OnFinish({this, &Loading::OpenGame})->ShowIfAvailable();

#include "kit/ads/impl/BaseShowAoaController.h"

class ShowAoaController : public QuorvaneFoundation::Ads::Impl::BaseShowAoaController {
public:
    bool ShouldShowAoa() override { return true; }
    ShowAoaController* OnFinish(const engine::Delegate<void()>& listener) {
        _onAdClosed.Add(listener);
        return this;
    }
};
