#pragma once
// An app-open advert placement. The caller's continuation hangs on
// _onAdClosed, which fires exactly once per ShowIfAvailable: after the
// advert when one is shown, at once otherwise. So a caller (the loading
// screen opening the game) never waits for an advert that will not come.
//
// No app-open advert follows another full-screen advert: none while one is
// on screen, none within two seconds of one ending (closing an interstitial
// must not bring up an app-open advert as the app regains focus).

#include <string>

#include "engine/CallbackList.h"
#include "engine/Component.h"

namespace QuorvaneFoundation::Ads::Impl {

class BaseShowAoaController : public engine::Component {
public:
    static constexpr long long kMinMillisecondsAfterFullscreen = 1999;

    std::string _placement;
    engine::CallbackList<> _onAdClosed;

    void ShowIfAvailable();

    virtual bool ShouldShowAoa() = 0;

protected:
    void InvokeAdClosed() { _onAdClosed.Invoke(); }
};

}  // namespace QuorvaneFoundation::Ads::Impl
