/*
 * Checks what a rewarded placement reports with no advert loaded, with no internet and with an
 * advert watched to its end. The fixture writes the three callbacks into one list, outcomes, so
 * the tests compare their order as well as their content. The notices opened for the player are
 * gathered from the trace into popups, and the rig records what was logged and requested.
 */
#include <gtest/gtest.h>

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Trace.h"
#include "engine/ui/EventSystem.h"
#include "kit/ads/AdsTestRig.h"
#include "ui/screens/ShowRewardedController.h"

namespace show_rewarded_controller_test {
namespace {

using testrig::AdsRig;

class RewardedPlacement : public ::testing::Test {
protected:
    RewardedPlacement() {
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        placement = engine::GameObject::Create("Sort")->AddComponent<ShowRewardedController>();
        placement->SetPlacement("sort");
        placement->_onRewardedAdsNotAvailable.Add(
            engine::Delegate<void()>::FromLambda(this, [this] { outcomes.push_back("not_available"); }));
        placement->_onRewardedAdsStart.Add(
            engine::Delegate<void()>::FromLambda(this, [this] { outcomes.push_back("start"); }));
        placement->OnRewardedAdsClosed().Add(engine::Delegate<void(bool)>::FromLambda(
            this, [this](bool success) { outcomes.push_back(success ? "closed:true" : "closed:false"); }));
        // Keeps the names of popups in the order they are shown; other trace lines, such as other
        // popup actions, are passed over.
        popupSink_ = engine::Trace::AddSink([this](const engine::Trace::Json& line) {
            if (line["type"] == "popup" && line["action"] == "show") popups.push_back(line["name"]);
        });
        rig.StartServices();
    }
    // The sink captures this fixture and would outlive it in the trace, so it is removed here,
    // before the members it writes to are destroyed.
    ~RewardedPlacement() override { engine::Trace::RemoveSink(popupSink_); }

    AdsRig rig;
    ShowRewardedController* placement = nullptr;
    std::vector<std::string> outcomes, popups;
    int popupSink_ = 0;
};

TEST_F(RewardedPlacement, NoAdvertOpensTheNoVideoNotice) {
    placement->Show();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"not_available"}));
    EXPECT_EQ(popups, (std::vector<std::string>{"PopupNoVideoAds"}));
    EXPECT_EQ(rig.LastWillShowParams()[0], nlohmann::ordered_json::parse(R"(["has_ads","False"])"));
    EXPECT_TRUE(rig.Requests().empty());
}

// An advert is loaded, so has_ads is True, yet the outcome is not_available because the device is
// offline. The two facts are logged apart, and being offline adds PopupNoInternet after the notice
// that a missing advert opens by itself.
TEST_F(RewardedPlacement, OfflineOpensBothNoticesAndLogsTheAvailabilityAsRead) {
    rig.SetRewarded(true);
    engine::Device::Mutable().internetReachability = engine::NetworkReachability::NotReachable;
    placement->Show();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"not_available"}));
    EXPECT_EQ(popups, (std::vector<std::string>{"PopupNoVideoAds", "PopupNoInternet"}));
    EXPECT_EQ(rig.LastWillShowParams(), nlohmann::ordered_json::parse(
                                            R"([["has_ads","True"],["network","unityads"],)"
                                            R"(["placement","sort"],["has_internet","False"]])"));
}

TEST_F(RewardedPlacement, AvailableAdvertReportsTheRewardOnClose) {
    rig.SetRewarded(true);
    placement->Show();
    EXPECT_EQ(rig.Requests(), (std::vector<std::string>{"rewarded:sort"}));
    // The reward is reported before the close, and the close callback hands it on as its bool,
    // hence closed:true. The start callback has to come first in the list.
    rig.levelPlay->RewardedSuccess();
    rig.levelPlay->RewardedClosed();
    // Lets a little time run before the outcomes are read, so a close passed on with a short delay
    // is still seen.
    rig.firebase.RunFor(0.1);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"start", "closed:true"}));
    EXPECT_TRUE(popups.empty());
}

}  // namespace
}  // namespace show_rewarded_controller_test
