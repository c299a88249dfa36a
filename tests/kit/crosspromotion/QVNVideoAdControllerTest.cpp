// House-advert elements against a cross-promotion service on loopback: what
// they show, when they play and report, and what a click does.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Trace.h"
#include "engine/VideoPlayer.h"
#include "engine/ui/Text.h"
#include "kit/config/QuorvaneAppSettingsLoader.h"
#include "kit/crosspromotion/CrossPromotionAdManager.h"
#include "kit/crosspromotion/QVNVideoAdController.h"
#include "kit/network/LoopbackService.h"
#include "kit/network/RestClient.h"

namespace qvn_video_ad_controller_test {
namespace {

namespace fs = std::filesystem;
using network_test::LoopbackService;
using QuorvaneFoundation::Config::QuorvaneAppSettingsLoader;
using QuorvaneFoundation::CrossPromotion::CrossPromotionAdManager;
using QuorvaneFoundation::CrossPromotion::QVNVideoAdController;

constexpr const char* kAdsPath = "/v1/cross-promotion/ads";
constexpr const char* kReportPath = "/v1/cross-promotion/data";

class QVNVideoAdControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir_ = fs::temp_directory_path() / ("house-advert-" + std::to_string(::getpid()));
        fs::remove_all(dataDir_);
        engine::Device::Mutable().persistentDataPath = dataDir_;
        QuorvaneAppSettingsLoader::LoadAppSettings();
        QuorvaneAppSettingsLoader::AppSettings().crossPromotionBaseUrl = service_.Url();
        engine::GameObject::Create("QuorvaneSDK")->AddComponent<QuorvaneFoundation::Network::RestClient>();
        CrossPromotionAdManager::ResetInstance();
        // A fixed id answered at once keeps the reports from depending on the platform's own
        // source.
        CrossPromotionAdManager::SetAdvertisingIdSource(
            [](CrossPromotionAdManager::AdvertisingIdAnswer answer) { answer("test-advertising-id"); });
    }
    void TearDown() override {
        CrossPromotionAdManager::ResetInstance();
        CrossPromotionAdManager::SetAdvertisingIdSource({});
        engine::Device::Reset();
        QuorvaneAppSettingsLoader::Reset();
        fs::remove_all(dataDir_);
    }

    // Plain pointers into the scene, which the test never frees. Once the object is destroyed none
    // of them may be followed.
    struct Element {
        engine::GameObject* object;
        QVNVideoAdController* controller;
        engine::VideoPlayer* player;
        engine::Text* title;
        engine::Text* cta;
        engine::GameObject* content;
    };
    // Builds an element as a scene file would and wires the controller's fields by hand. That is
    // in time because the controller asks for its advert only after Start, when the scene steps.
    // The name doubles as the placement, which is why it turns up at the end of the click-through
    // address.
    Element Make(const char* name, bool active = true) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetActive(active);
        engine::GameObject* content = engine::GameObject::Create("content", object);
        auto* title = engine::GameObject::Create("title", content)->AddComponent<engine::Text>();
        auto* cta = engine::GameObject::Create("cta", content)->AddComponent<engine::Text>();
        // A label of its own, so a test can tell a kept text from one the advert replaced.
        cta->SetText("Play");
        auto* player = object->AddComponent<engine::VideoPlayer>();
        auto* controller = object->AddComponent<QVNVideoAdController>();
        controller->_videoPlayer = player;
        controller->_txtTitle = title;
        controller->_txtCta = cta;
        controller->_content = content;
        controller->_placement = name;
        // Starts hidden, so finding it active later shows that the controller revealed it.
        content->SetActive(false);
        return {object, controller, player, title, cta, content};
    }
    void Settle() { ASSERT_TRUE(LoopbackService::Settle(scene_)); }
    // Counts the reports of one type by searching the bodies. The path check leaves out the list
    // downloads, which reach the same service.
    int Reports(const std::string& type) const {
        int n = 0;
        for (const auto& r : service_.received())
            n += r.path == kReportPath && r.body.find("\"type\":\"" + type + "\"") != std::string::npos;
        return n;
    }

    engine::Scene scene_;
    LoopbackService service_;
    fs::path dataDir_;
    std::vector<std::string> urlsOpened_;
    // Opened addresses are read from the engine's trace. Declared after urlsOpened_, so the
    // connection ends before the list it fills is destroyed.
    engine::ScopedConnection sink_ = engine::Trace::Connect([this](const engine::Trace::Json& line) {
        if (line["type"] == "url") urlsOpened_.push_back(line["url"].get<std::string>());
    });
};

TEST_F(QVNVideoAdControllerTest, TwoElementsShareOneDownloadAndEachPlaysAndReportsOnce) {
    service_.Answer(kAdsPath, {200, R"([{"id": 5, "title": "Jam", "videoUrl": "https://v/5.mp4",
                                          "trackingUrl": "https://t/5?x=1", "ctaTexts": ["Get it"]}])"});
    Element home = Make("home"), win = Make("win");
    Settle();
    EXPECT_EQ(service_.Count(kAdsPath), 1);
    for (const Element* e : {&home, &win}) {
        SCOPED_TRACE(e->object->name());
        EXPECT_TRUE(e->controller->videoLoaded());
        EXPECT_TRUE(e->content->activeSelf());
        EXPECT_EQ(e->title->text(), "Jam");
        EXPECT_EQ(e->cta->text(), "Get it");
        EXPECT_EQ(e->player->url(), "https://v/5.mp4");
        EXPECT_TRUE(e->player->isPlaying());
    }
    // One for each element: sharing a download does not merge the impressions.
    EXPECT_EQ(Reports("impression"), 2);

    // Hidden and shown again: the video resumes, the impression is not sent twice.
    home.object->SetActive(false);
    EXPECT_FALSE(home.player->isPlaying());
    home.object->SetActive(true);
    // Checked before the scene steps again, so playback has to resume as part of activation, not
    // in a later frame.
    EXPECT_TRUE(home.player->isPlaying());
    Settle();
    EXPECT_EQ(Reports("impression"), 2);

    win.controller->OnCtaClick();
    Settle();
    EXPECT_EQ(Reports("click"), 1);
    // The tracking address already has a query, so the context is added with '&': advert id 5, the
    // package and the placement, joined by escaped semicolons. SetUp names no package here, so the
    // expected one comes from the device's initial values.
    EXPECT_EQ(urlsOpened_, (std::vector<std::string>{"https://t/5?x=1&adgroup=5%3bcom.quorvane.curbside%3bwin"}));
}

TEST_F(QVNVideoAdControllerTest, AnElementDisabledBeforeItsAdvertShowsItWithoutPlayingAndReportsWhenEnabled) {
    service_.Answer(kAdsPath, {200, R"([{"id": 6, "title": "Bus", "videoUrl": "https://v/6.mp4"}])"});
    Element e = Make("home");
    scene_.Step(scene_.fixedStep());
    scene_.Step(scene_.fixedStep());  // the request goes out a frame after Start
    // The request is already on its way at this point, so the answer reaches an element that is
    // switched off.
    e.object->SetActive(false);
    Settle();
    EXPECT_TRUE(e.controller->videoLoaded());
    EXPECT_EQ(e.title->text(), "Bus");
    EXPECT_EQ(e.cta->text(), "Play") << "no label variants: the label keeps its text";
    EXPECT_FALSE(e.player->isPlaying());
    // An impression means the advert was on screen, so it is held back until the element is
    // enabled, although the texts are already filled in.
    EXPECT_EQ(Reports("impression"), 0);

    e.object->SetActive(true);
    EXPECT_TRUE(e.player->isPlaying());
    Settle();
    // A second round of off and on shows that the held-back impression is sent once, not on each
    // enable.
    e.object->SetActive(false);
    e.object->SetActive(true);
    Settle();
    EXPECT_EQ(Reports("impression"), 1);

    // No click-through address: a click does nothing at all.
    e.controller->OnCtaClick();
    Settle();
    // The click report is skipped as well, not just the opening of a page.
    EXPECT_EQ(Reports("click"), 0);
    EXPECT_TRUE(urlsOpened_.empty());
}

TEST_F(QVNVideoAdControllerTest, AnElementDestroyedWhileWaitingIsNeverServed) {
    // With no disk copy either, the failed download leaves the request waiting, which is the state
    // this test needs.
    service_.Answer(kAdsPath, {503, ""});
    Element e = Make("home");
    Settle();
    EXPECT_EQ(CrossPromotionAdManager::Instance().PendingCount(), 1u);
    // A request left behind would make a later download call into a destroyed controller. The
    // count is read after one more step, so the withdrawal may happen during that frame.
    engine::GameObject::Destroy(e.object);
    scene_.Step(scene_.fixedStep());
    EXPECT_EQ(CrossPromotionAdManager::Instance().PendingCount(), 0u);
}

TEST_F(QVNVideoAdControllerTest, AClickThroughThatIsNotAWebOrStorePageIsNotOpened) {
    service_.Answer(kAdsPath, {200, R"([{"id": 3, "trackingUrl": "file:///etc/passwd?"}])"});
    Element e = Make("home");
    Settle();
    // The advert does have an address, so the click gets past the empty check and is stopped by
    // the kind of address. Only the opening is checked here, not whether the click is reported.
    e.controller->OnCtaClick();
    Settle();
    EXPECT_TRUE(urlsOpened_.empty());
}

}  // namespace
}  // namespace qvn_video_ad_controller_test
