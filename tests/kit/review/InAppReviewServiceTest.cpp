// The review flow against the store stand-in: a rating submitted before the
// review request answered waits for it; a token serves one sheet; every
// failure ends on the game's store page.
#include <gtest/gtest.h>

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Trace.h"
#include "kit/review/InAppReviewController.h"
#include "kit/review/InAppReviewService.h"
#include "platform/play/StandInSettings.h"
#include "platform/standin/StandInBackend.h"

namespace in_app_review_service_test {
namespace {

using QuorvaneFoundation::Review::InAppReviewController;
using QuorvaneFoundation::Review::InAppReviewService;

// Holds the same package name that SetUp gives the device; change one and the other has to follow.
constexpr const char* kStorePage = "market://details?id=com.example.parking";

// Turns trace lines into one ordered list of steps, so a test compares the whole flow at once and
// an extra, missing or misplaced step fails it.
class InAppReviewServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::standin::StandInBackend::Get().Reset();
        engine::Device::Mutable().packageIdentifier = "com.example.parking";
    }
    void TearDown() override {
        if (InAppReviewService* service = InAppReviewService::Instance())
            engine::GameObject::Destroy(&service->gameObject());
        scene_.RunFor(0.1);
        platform::standin::StandInBackend::Get().Reset();
        platform::play::StandInSettings::Configure({});
        engine::Device::Reset();
    }
    // Changes a copy of the current settings, so fields the test does not name keep their values.
    // Call it before Popup, whose first frame already sends the review request. The plain function
    // pointer accepts only lambdas without captures.
    void Configure(void (*change)(platform::play::StandInSettings&)) {
        auto settings = platform::play::StandInSettings::Current();
        change(settings);
        platform::play::StandInSettings::Configure(settings);
    }
    InAppReviewController* Popup() {
        auto* controller = engine::GameObject::Create("PopupRate")->AddComponent<InAppReviewController>();
        scene_.RunFor(scene_.fixedStep());  // Start: the review request goes out
        return controller;
    }
    // What the flow did, in order: the store's steps and the pages opened.
    std::vector<std::string> Steps() const { return steps_; }

    // The order matters: sink_ writes to steps_ through this, so it is declared last and
    // disconnects before the list is destroyed.
    engine::Scene scene_;
    std::vector<std::string> steps_;
    engine::ScopedConnection sink_ = engine::Trace::Connect([this](const engine::Trace::Json& line) {
        if (line["type"] == "review") steps_.push_back(line["action"].get<std::string>());
        if (line["type"] == "platform" && line["call"] == "openURL") steps_.push_back(line["url"].get<std::string>());
    });
};

TEST_F(InAppReviewServiceTest, ASubmitBeforeTheRequestAnsweredWaitsThenShowsTheSheet) {
    // With the answer 1 s away, the check after 0.5 s falls before the token and the one after
    // another 3 s falls well past it.
    Configure([](auto& s) { s.reviewRequestLatency = 1.0; });
    InAppReviewController* controller = Popup();
    EXPECT_TRUE(InAppReviewService::Instance()->IsRequesting());
    controller->StartReview();
    scene_.RunFor(0.5);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"request"})) << "waiting for the token";
    scene_.RunFor(3.0);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"request", "token", "launch", "sheet_shown"}));
    EXPECT_FALSE(InAppReviewService::Instance()->HasReviewInfo()) << "the token is used up";
}

TEST_F(InAppReviewServiceTest, TheSecondSubmitOpensTheStorePage) {
    InAppReviewController* controller = Popup();
    scene_.RunFor(1.0);
    controller->StartReview();
    scene_.RunFor(2.0);
    // The first submit used up the token and no new request was made, as the single "request" in
    // the list shows, so this one goes straight to the store page.
    controller->StartReview();
    scene_.RunFor(2.0);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"request", "token", "launch", "sheet_shown", kStorePage}));
}

// One way for the flow to fail: the settings that cause it and the full list of steps expected
// from it.
struct FailureCase {
    const char* name;
    void (*configure)(platform::play::StandInSettings&);
    std::vector<std::string> steps;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FailureCase. Reports then show the name instead of raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
class ReviewFailure : public InAppReviewServiceTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ReviewFailure, EndsOnTheStorePage) {
    Configure(GetParam().configure);
    InAppReviewController* controller = Popup();
    // Submitted without waiting for the request to be answered, so the failure has to reach a
    // rating that has already been given.
    controller->StartReview();
    scene_.RunFor(3.0);
    EXPECT_EQ(Steps(), GetParam().steps);
}

// A failed request leaves no token, so "launch" is absent from the first case; the second gets its
// token and fails one step later. The names become part of the test names and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    InAppReviewService, ReviewFailure,
    ::testing::Values(FailureCase{"RequestFails", [](auto& s) { s.reviewRequestSucceeds = false; },
                                  {"request", "request_failed", kStorePage}},
                      FailureCase{"SheetFails", [](auto& s) { s.reviewLaunchSucceeds = false; },
                                  {"request", "token", "launch", "launch_failed", kStorePage}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
}  // namespace in_app_review_service_test
