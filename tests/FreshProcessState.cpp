// ctest starts one process per test, but a developer often runs the whole
// test program at once, or shuffled (--gtest_shuffle). Then what a process
// keeps for its whole life (the screen, the device, the vendor SDKs' state
// and their stand-ins' pending answers) would pass from one test to the
// next, and a test's result would depend on which ran before it: a rewarded
// video one test loaded was shown by the next. It is all put back to what a
// fresh process has before every test.
#include <gtest/gtest.h>

#include "engine/Device.h"
#include "engine/Input.h"
#include "kit/ads/AdsMediationController.h"
#include "kit/ads/AdsMediationFactory.h"
#include "kit/ads/impl/BaseShowInterstitialController.h"
#include "kit/config/QuorvaneAppSettingsLoader.h"
#include "kit/crosspromotion/CrossPromotionAdManager.h"
#include "kit/data/QVNData.h"
#include "kit/firebase/FirebaseManager.h"
#include "kit/mmp/MMPManager.h"
#include "kit/sdk/QuorvaneSDK.h"
#include "platform/admob/MobileAds.h"
#include "platform/levelplay/LevelPlay.h"
#include "platform/standin/StandInBackend.h"

namespace fresh_process_state {
namespace {

class FreshProcessState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        engine::Screen::Reset();
        engine::Device::Reset();
        platform::standin::StandInBackend::Get().Reset();
        platform::levelplay::LevelPlay::Reset();
        platform::admob::MobileAds::Reset();

        using namespace QuorvaneFoundation;
        Ads::AdsMediationFactory::Reset();
        Ads::AdsMediationController::ResetFullscreenState();
        Ads::Impl::BaseShowInterstitialController::ResetLastShown();
        Config::QuorvaneAppSettingsLoader::Reset();
        CrossPromotion::CrossPromotionAdManager::ResetInstance();
        Firebase::FirebaseManager::ResetInstance();
        MMP::MMPManager::ResetInstance();
        QuorvaneSDK::ResetRuntimeApiLoaded();
        Data::QVNData::SetIsFirstOpen(false);
    }
};

// Listeners are added before main runs the tests; googletest owns and deletes it.
const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
    return true;
}();

}  // namespace
}  // namespace fresh_process_state
