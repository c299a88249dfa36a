/*
 * Holds one process-wide pair of adapter makers and runs them on request, putting a no-fill
 * adapter in place of an empty maker or a null result, so the caller gets an adapter either way.
 */
#include "kit/ads/AdsMediationFactory.h"

#include "kit/ads/impl/NoFillAdsMediation.h"

namespace QuorvaneFoundation::Ads {

AdsMediationFactory::Makers& AdsMediationFactory::Current() {
    // Built on first use, so an Install that runs during another source file's static
    // initialisation still finds it constructed.
    static Makers makers;
    return makers;
}

void AdsMediationFactory::Install(Makers makers) { Current() = std::move(makers); }

void AdsMediationFactory::Reset() { Current() = {}; }

std::unique_ptr<BaseAdsMediation> AdsMediationFactory::MakePrimary() {
    std::unique_ptr<BaseAdsMediation> adapter = Current().makePrimary ? Current().makePrimary() : nullptr;
    return adapter ? std::move(adapter) : std::make_unique<Impl::NoFillAdsMediation>("ironSource");
}

std::unique_ptr<BaseAdsMediation> AdsMediationFactory::MakeAdmob() {
    std::unique_ptr<BaseAdsMediation> adapter = Current().makeAdmob ? Current().makeAdmob() : nullptr;
    return adapter ? std::move(adapter) : std::make_unique<Impl::NoFillAdsMediation>("admob");
}

}  // namespace QuorvaneFoundation::Ads
