#pragma once
// Makes the mediation controller's two adapters. The roles are fixed: the
// primary adapter (LevelPlay) serves interstitials, rewarded videos and the
// plain banner; the AdMob adapter serves collapsible banners, MRECs, native
// overlays, app-open adverts and the rewarded-interstitial events. The game
// installs the real adapters before the controller is first read; tests
// install scripted ones.
//
//   AdsMediationFactory::Install({
//       .makePrimary = [] { return std::make_unique<IronSourceAdsMediation>(); },
//       .makeAdmob = [] { return std::make_unique<AdmobAdsMediation>(); },
//   });
//
// With nothing installed (or a maker that returns null) the controller gets
// NoFillAdsMediation adapters named "ironSource" and "admob".

#include <functional>
#include <memory>

#include "kit/ads/BaseAdsMediation.h"

namespace QuorvaneFoundation::Ads {

class AdsMediationFactory {
public:
    using Maker = std::function<std::unique_ptr<BaseAdsMediation>()>;
    struct Makers {
        Maker makePrimary;
        Maker makeAdmob;
    };

    static void Install(Makers makers);
    // Back to the no-fill adapters.
    static void Reset();

    static std::unique_ptr<BaseAdsMediation> MakePrimary();
    static std::unique_ptr<BaseAdsMediation> MakeAdmob();

private:
    static Makers& Current();
};

}  // namespace QuorvaneFoundation::Ads
