// The loading screen's bar on the fixed 1/60 s step: when it starts to move,
// when it leaves the normal fill, how long the quick fill takes, and that the
// game scene is built only once the bar is done.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "data/SystemData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "kit/ads/AdsMediationController.h"
#include "kit/ads/AdsMediationFactory.h"
#include "kit/ads/ScriptedAdsMediation.h"
#include "kit/firebase/FirebaseManager.h"
#include "platform/firebase/FirebaseMessaging.h"
#include "platform/firebase/FirebaseRemoteConfig.h"
#include "platform/standin/StandInBackend.h"
#include "ui/screens/Loading.h"
#include "ui/screens/ShowAoaController.h"

namespace loading_timing_test {
namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr const char* kTestGameScene = "LoadingTimingGame";

// An AdMob adapter whose app-open advert is ready from `readyAt` seconds on;
// a show closes at once.
class TimedAoaAdmob : public testrig::ScriptedAdsMediation {
public:
    TimedAoaAdmob() : ScriptedAdsMediation("admob") {}
    std::optional<double> readyAt;
    int shows = 0;
    bool IsAoaAvailable() const override { return readyAt && engine::Time::unscaledTime() >= *readyAt - 1e-9; }
    void ShowAoa(std::string_view placement) override {
        ++shows;
        ScriptedAdsMediation::ShowAoa(placement);
        AoaClosed();
    }
};

struct Sample {
    std::int64_t frame;
    float percent;
};

class RecordingLoading : public Loading {
public:
    std::vector<Sample>* samples = nullptr;
    std::optional<std::int64_t>* doneFrame = nullptr;
    float* sliderAtDone = nullptr;
    void OnChangePercent(float percent) override {
        Loading::OnChangePercent(percent);
        samples->push_back({engine::Time::frameCount(), percent});
    }
    void OnLoadDone() override {
        *doneFrame = engine::Time::frameCount();
        *sliderAtDone = sliderLoad->fillAmount();
        Loading::OnLoadDone();
    }
};

struct TimingCase {
    const char* name;
    int appOpensBefore;
    std::optional<double> aoaReadyAt;
    int sceneLoadFrames;
    // Seconds of normal fill when it is left: the first multiple of three
    // frames at or after this time.
    double leaveAfter;
    bool quickFill;
};

class LoadingTiming : public ::testing::TestWithParam<TimingCase> {
protected:
    void SetUp() override {
        engine::Prefs::Close();
        engine::Log::SetConsoleEnabled(false);
        ResetServices();
        engine::Scene::RegisterBuilder(kTestGameScene, [this](engine::Scene&) { builtAt = engine::Time::frameCount(); });
    }
    void TearDown() override {
        ResetServices();
        engine::Prefs::Close();
        engine::Log::SetConsoleEnabled(true);
    }
    static void ResetServices() {
        platform::standin::StandInBackend::Get().Reset();
        platform::firebase::FirebaseRemoteConfig::DefaultInstance().Reset();
        platform::firebase::FirebaseMessaging::Reset();
        QuorvaneFoundation::Firebase::FirebaseManager::ResetInstance();
        QuorvaneFoundation::Ads::AdsMediationController::ResetFullscreenState();
    }

    std::vector<Sample> samples;
    std::optional<std::int64_t> doneFrame, builtAt;
    float sliderAtDone = 0.0f;
};

TEST_P(LoadingTiming, BarStartsAfterTheStepsAndLeavesTheNormalFillOnTime) {
    const TimingCase& c = GetParam();
    SystemData::SetCountAppOpen(c.appOpensBefore);
    engine::Scene scene;
    scene.SetFixedStep(kStep);
    scene.SetAsyncLoadFrames(c.sceneLoadFrames);
    engine::GameObject* adsObject = scene.CreateObject("AdsMediationController");
    adsObject->DontDestroyOnLoad();
    TimedAoaAdmob* ads = nullptr;
    QuorvaneFoundation::Ads::AdsMediationFactory::Install({.makePrimary = nullptr, .makeAdmob = [&ads, &c] {
                                                               auto admob = std::make_unique<TimedAoaAdmob>();
                                                               admob->readyAt = c.aoaReadyAt;
                                                               ads = admob.get();
                                                               return admob;
                                                           }});
    adsObject->AddComponent<QuorvaneFoundation::Ads::AdsMediationController>();
    QuorvaneFoundation::Ads::AdsMediationFactory::Reset();

    engine::GameObject* screen = scene.CreateObject("Loading");
    screen->SetActive(false);
    auto* loading = screen->AddComponent<RecordingLoading>();
    loading->samples = &samples;
    loading->doneFrame = &doneFrame;
    loading->sliderAtDone = &sliderAtDone;
    loading->gameSceneName = kTestGameScene;
    loading->sliderLoad = scene.CreateObject("sliderLoad", screen)->AddComponent<engine::Image>();
    loading->debug = scene.CreateObject("debug", screen);
    loading->showAppOpenController = screen->AddComponent<ShowAoaController>();
    screen->SetActive(true);
    EXPECT_FALSE(loading->debug->activeSelf()) << "the debug panel is hidden when the screen is created";

    for (int frame = 0; frame < 60 * 8 && !builtAt; ++frame) scene.Step(kStep);
    ASSERT_TRUE(doneFrame);
    ASSERT_TRUE(builtAt) << "the game scene was never let in";
    EXPECT_EQ(SystemData::CountAppOpen(), c.appOpensBefore + 1);

    // The routine starts in frame 1 (the screen's Start); the bar moves seven frames later.
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(samples.front().frame, 1 + Loading::kStartupSteps);
    const std::int64_t firstFillFrame = samples.front().frame;

    // The normal fill grows 1/300 a frame; the quick fill far faster.
    std::size_t normal = samples.size();
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i].percent - samples[i - 1].percent > 1.5f / 300.0f) {
            normal = i;
            break;
        }
    }
    const int normalFrames = static_cast<int>(normal);
    const double leftAt = normalFrames * kStep;
    EXPECT_EQ(normalFrames % 3 == 0 || !c.quickFill, true) << "left on a frame that was not a third one";
    EXPECT_GE(leftAt, c.leaveAfter - 1e-6);
    EXPECT_LT(leftAt, c.leaveAfter + 3 * kStep + 1e-6) << "not left at the first third frame after " << c.leaveAfter;

    const std::int64_t doneAfter = *doneFrame - firstFillFrame + 1;  // frames the bar took
    if (c.quickFill) {
        // 0.75 s of quick fill (the boundary frame may fall either side).
        EXPECT_NEAR(static_cast<double>(doneAfter - normalFrames), 0.75 / kStep, 1.0);
        EXPECT_GE(samples.back().percent, 0.999f);
    } else {
        EXPECT_EQ(normal, samples.size()) << "no quick fill after a full normal fill";
        EXPECT_NEAR(static_cast<double>(doneAfter), 5.0 / kStep, 1.0);
    }
    EXPECT_FLOAT_EQ(sliderAtDone, 1.0f) << "the bar is full when loading is done";
    EXPECT_EQ(ads->shows, c.aoaReadyAt ? 1 : 0);
    // `loading` went with the loading scene.
    // Let in at the end of the frame the bar was done in (the advert, if any,
    // closing at once), never before.
    EXPECT_EQ(*builtAt, *doneFrame);
}

// Frames 1..7 are the steps, so the bar's own clock starts at frame 8: an
// advert ready at 3 s of process time is seen about 7 frames into the 3 s
// mark of the bar's clock.
constexpr TimingCase kTimingCases[] = {
    {"FirstStartLeavesAtTheMinimum", 0, std::nullopt, 3, 2.0, true},
    {"SecondStartWithoutAdvertFillsFiveSeconds", 1, std::nullopt, 3, 5.0, false},
    {"AdvertReadyAtThreeSeconds", 1, 3.0, 3, 3.0 - 7 * kStep, true},
    {"FirstStartWaitsForTheGameScene", 0, std::nullopt, 200, 200 * kStep - 7 * kStep, true},
};

INSTANTIATE_TEST_SUITE_P(Loading, LoadingTiming, ::testing::ValuesIn(kTimingCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
}  // namespace loading_timing_test
