// The house-advert list against a cross-promotion service on loopback: one
// download for everyone waiting, the disk copy after a failed download, an
// empty list served to nobody, bad documents ignored without losing the good
// copy, the reports and the click-through address.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/JsonFile.h"
#include "engine/Log.h"
#include "kit/config/QuorvaneAppSettingsLoader.h"
#include "kit/crosspromotion/CrossPromotionAdManager.h"
#include "kit/network/LoopbackService.h"
#include "kit/network/RestClient.h"
#include "platform/adjust/StandInSettings.h"

namespace cross_promotion_ad_manager_test {
namespace {

namespace fs = std::filesystem;
using network_test::LoopbackService;
using QuorvaneFoundation::Config::QuorvaneAppSettingsLoader;
using QuorvaneFoundation::CrossPromotion::CrossPromotionAdManager;
using QuorvaneFoundation::CrossPromotion::QVNAd;
using QuorvaneFoundation::Network::RestClient;

constexpr const char* kAdsPath = "/v1/cross-promotion/ads";
constexpr const char* kReportPath = "/v1/cross-promotion/data";
// The first advert fills every member and the second leaves most out, so one body covers both full
// parsing and defaults.
constexpr const char* kTwoAds =
    R"([{"id": 7, "title": "Jam", "videoUrl": "https://v/7.mp4", "trackingUrl": "https://t/7?c=1",
         "packageBundle": "com.example.jam", "ctaTexts": ["Play", "Try"]},
        {"id": 8, "title": "Bus", "ctaTexts": []}])";
// Id 9 appears in no other document, so receiving it tells a test which body was served.
constexpr const char* kOneAd = R"([{"id": 9, "title": "Lot"}])";

QVNAd AdWithId(std::int32_t id) {
    QVNAd ad;
    ad.id = id;
    return ad;
}

// Reads in binary so that the comparison is byte for byte. A file that cannot be opened gives an
// empty string.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A receiver whose member operation is the callback, as a screen's would be.
struct Receiver {
    std::vector<QVNAd> got;
    void OnAd(const QVNAd& ad) { got.push_back(ad); }
    // The callback carries this object's address, so a Receiver has to outlive any request still
    // waiting on it. Two calls give equal callbacks, which is what lets RemovePendingListener find
    // the request from a newly made one.
    CrossPromotionAdManager::AdCallback Callback() { return {this, &Receiver::OnAd}; }
};

class CrossPromotionAdManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's directory.
        dataDir_ = fs::temp_directory_path() / ("cross-promotion-" + std::to_string(::getpid()));
        fs::remove_all(dataDir_);
        fs::create_directories(dataDir_);
        engine::Device::Mutable().persistentDataPath = dataDir_;
        engine::Device::Mutable().packageIdentifier = "com.quorvane.curbside";
        QuorvaneAppSettingsLoader::LoadAppSettings();
        // The trailing slash is deliberate input: the service must still see exactly kAdsPath,
        // without a doubled slash.
        QuorvaneAppSettingsLoader::AppSettings().crossPromotionBaseUrl = service_.Url() + "/";
        engine::GameObject::Create("QuorvaneSDK")->AddComponent<RestClient>();
        CrossPromotionAdManager::ResetInstance();
    }
    void TearDown() override {
        CrossPromotionAdManager::ResetInstance();
        // Drops the source a test installed. ByDefaultTheAdvertisingIdIsAdjusts installs none, so
        // it counts on this when it runs after another test in the same process.
        CrossPromotionAdManager::SetAdvertisingIdSource({});
        engine::Device::Reset();
        QuorvaneAppSettingsLoader::Reset();
        fs::remove_all(dataDir_);
    }

    static CrossPromotionAdManager& manager() { return CrossPromotionAdManager::Instance(); }
    fs::path CacheFile() const { return dataDir_ / "cross_promotion_ads.json"; }
    // The temporary stream closes at the end of the statement, so the copy is complete on disk
    // before the next line runs.
    void WriteCopy(const std::string& text) { std::ofstream(CacheFile(), std::ios::binary) << text; }
    // A failed assertion returns from this helper only; the calling test carries on with its own
    // checks.
    void Settle() { ASSERT_TRUE(LoopbackService::Settle(scene_)); }
    // Counts since the last log_.clear(), or since the fixture was built.
    int Warnings() const {
        int n = 0;
        for (const auto& w : log_) n += w.first == engine::LogLevel::Warning;
        return n;
    }

    engine::Scene scene_;
    LoopbackService service_;
    fs::path dataDir_;
    std::vector<std::pair<engine::LogLevel, std::string>> log_;
    // Declared after log_ so that it is connected once log_ exists and disconnected before log_ is
    // destroyed; the callback writes to log_ through this.
    engine::ScopedConnection sink_ = engine::Log::Connect(
        [this](engine::LogLevel level, std::string_view text) { log_.emplace_back(level, std::string(text)); });
};

TEST_F(CrossPromotionAdManagerTest, TwoRequestsWhileNoListIsHeldShareOneDownload) {
    service_.Answer(kAdsPath, {200, kTwoAds});
    Receiver first, second;
    manager().RequestAd(first.Callback());
    manager().RequestAd(second.Callback());
    EXPECT_TRUE(manager().IsLoading());
    Settle();

    EXPECT_EQ(service_.Count(kAdsPath), 1);
    ASSERT_EQ(first.got.size(), 1u);
    ASSERT_EQ(second.got.size(), 1u);
    // The pick is random for each request, so the two receivers may hold different adverts.
    for (const QVNAd& ad : {first.got[0], second.got[0]}) EXPECT_TRUE(ad.id == 7 || ad.id == 8);
    EXPECT_FALSE(manager().IsLoading());
    EXPECT_EQ(manager().PendingCount(), 0u);
    EXPECT_EQ(ReadText(CacheFile()), kTwoAds) << "the body is kept as it came";

    const auto& ads = *manager().Ads();
    EXPECT_EQ(ads[0], (QVNAd{7, "Jam", "https://v/7.mp4", "https://t/7?c=1", "com.example.jam", {"Play", "Try"}}));
    EXPECT_EQ(ads[1], (QVNAd{8, "Bus", "", "", "", {}})) << "missing members keep their defaults";

    // Held now: served at once, with no new download; Initialize still makes its one.
    Receiver later;
    manager().RequestAd(later.Callback());
    // Checked without a Settle in between: a held list is served inside RequestAd itself.
    EXPECT_EQ(later.got.size(), 1u);
    manager().Initialize();
    // The second Initialize adds nothing. The total of 2 is the shared download plus the one from
    // the first Initialize, which goes out even though a list is already held.
    manager().Initialize();
    Settle();
    EXPECT_EQ(service_.Count(kAdsPath), 2);
}

TEST_F(CrossPromotionAdManagerTest, AFailedDownloadIsServedFromTheDiskCopy) {
    WriteCopy(kTwoAds);
    service_.Answer(kAdsPath, {500, "down"});
    std::set<int> seen;
    // With a fair pick of two, the chance that 40 rounds show only one id is 2 / 2^40, about two
    // in a million million, so the check below does not flicker.
    for (int i = 0; i < 40; ++i) {
        // A held list would be served directly, so each round starts from a new instance to go
        // through the failed download and the disk copy again.
        CrossPromotionAdManager::ResetInstance();
        Receiver r;
        manager().RequestAd(r.Callback());
        Settle();
        ASSERT_EQ(r.got.size(), 1u);
        seen.insert(r.got[0].id);
    }
    EXPECT_EQ(seen, (std::set<int>{7, 8})) << "either of the two, at random";
    EXPECT_EQ(ReadText(CacheFile()), kTwoAds) << "a failed download leaves the copy alone";
    // A failed request is ordinary and stays quiet, unlike a body that arrives but cannot be read,
    // which warns.
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(CrossPromotionAdManagerTest, AnEmptyListServesNobodyAndIsNotAskedForAgain) {
    service_.Answer(kAdsPath, {200, "[]"});
    Receiver waiting;
    manager().RequestAd(waiting.Callback());
    Settle();
    EXPECT_TRUE(waiting.got.empty());
    EXPECT_EQ(manager().PendingCount(), 0u) << "dropped without a call";

    Receiver later;
    manager().RequestAd(later.Callback());
    // An empty list still counts as held, so this request is neither queued nor the cause of a
    // second download.
    EXPECT_TRUE(later.got.empty());
    EXPECT_FALSE(manager().IsLoading());
    Settle();
    EXPECT_EQ(service_.Count(kAdsPath), 1);
}

TEST_F(CrossPromotionAdManagerTest, WithoutAListOrACopyRequestsWaitForTheNextDownload) {
    service_.Answer(kAdsPath, {500, ""});
    Receiver r;
    manager().RequestAd(r.Callback());
    Settle();
    EXPECT_FALSE(manager().IsLoading());
    // Unlike after an empty list, the request is kept: no answer is not the same as an answer with
    // no adverts. Ads() shows the difference by having no value.
    EXPECT_EQ(manager().PendingCount(), 1u);
    EXPECT_FALSE(manager().Ads().has_value());

    // A withdrawn request is never served.
    Receiver gone;
    manager().RequestAd(gone.Callback());
    // Withdrawing removes only the listener. The download its request started still runs, which
    // makes the second one counted below.
    manager().RemovePendingListener(gone.Callback());
    Settle();
    EXPECT_EQ(service_.Count(kAdsPath), 2) << "the next request tries again";

    service_.Answer(kAdsPath, {200, kOneAd});
    Receiver third;
    manager().RequestAd(third.Callback());
    Settle();
    // The first request has waited through two failed downloads and is served by the third,
    // together with the one that started it.
    EXPECT_EQ(r.got.size(), 1u);
    EXPECT_EQ(third.got.size(), 1u);
    EXPECT_TRUE(gone.got.empty());
}

TEST_F(CrossPromotionAdManagerTest, ADocumentThatIsNotAListIsIgnoredAndTheNextGoodOneReplacesABadCopy) {
    // Each body breaks one rule: not JSON, an object instead of a list, one bad entry among good
    // ones, an id given as text, an id of 2^32 that does not fit 32 bits, a label that is not
    // text, and an empty body. One bad entry refuses the whole list.
    const char* bad[] = {
        "<html>busy</html>", R"({"array": []})", R"([{"id": 1}, "two"])", R"([{"id": "12"}])",
        R"([{"id": 4294967296}])", R"([{"ctaTexts": [1]}])", "",
    };
    for (const char* body : bad) {
        SCOPED_TRACE(body);
        CrossPromotionAdManager::ResetInstance();
        WriteCopy(kOneAd);
        // Exactly one warning is expected for each body, so those of earlier rounds have to go
        // first.
        log_.clear();
        service_.Answer(kAdsPath, {200, body});
        Receiver r;
        manager().RequestAd(r.Callback());
        Settle();
        EXPECT_EQ(Warnings(), 1);
        EXPECT_FALSE(manager().IsLoading()) << "cleared, so a later request can try again";
        ASSERT_EQ(r.got.size(), 1u) << "the good disk copy serves";
        EXPECT_EQ(r.got[0].id, 9);
        EXPECT_EQ(ReadText(CacheFile()), kOneAd) << "never overwritten by a bad body";
    }

    // A corrupt copy and a bad download: nobody is served, nothing is lost.
    CrossPromotionAdManager::ResetInstance();
    WriteCopy(R"([{"id": 9, "title": "Lo)");
    log_.clear();
    // The service still gives the last answer of the loop, status 200 with an empty body, so both
    // sources fail here.
    Receiver r;
    manager().RequestAd(r.Callback());
    Settle();
    EXPECT_EQ(Warnings(), 2) << "one for the body, one for the copy";
    EXPECT_TRUE(r.got.empty());
    EXPECT_FALSE(manager().IsLoading());

    service_.Answer(kAdsPath, {200, kTwoAds});
    // The same receiver is now queued twice, once from the failed round. Requests are not merged
    // by receiver, so it gets two adverts.
    manager().RequestAd(r.Callback());
    Settle();
    EXPECT_EQ(r.got.size(), 2u) << "the waiting request and the new one";
    EXPECT_EQ(ReadText(CacheFile()), kTwoAds);
}

TEST_F(CrossPromotionAdManagerTest, AProcessKilledWhileWritingTheCopyLeavesTheOldCopyWhole) {
    WriteCopy(kOneAd);
    // 64 MiB of spaces inside brackets is a valid empty list, large enough that the kill can land
    // in mid-write. If it had replaced the copy, id 9 would no longer be served.
    const std::string huge = "[" + std::string(64 * 1024 * 1024, ' ') + "]";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child has to end in _exit. Returning would run the rest of the test and TearDown in the
    // child too, deleting the directory the parent is still checking.
    if (child == 0) {
        engine::JsonFile::WriteText(CacheFile(), huge);
        ::_exit(0);
    }
    // Kill it once the new copy is partly written.
    const fs::path temporary = CacheFile().string() + ".tmp-" + std::to_string(child);
    std::error_code ec;
    // Waits until at least one byte is written, since a kill before that would prove nothing. The
    // limit is 20000 sleeps of 100 microseconds, at least two seconds, so a writer that never
    // starts cannot hang the test.
    for (int i = 0; i < 20000 && !(fs::exists(temporary, ec) && fs::file_size(temporary, ec) > 0); ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Holds only if a signal ended the child; a writer that finished leaves through _exit and
    // fails here.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer finished before it could be killed";
    // A killed process cannot clean up after itself, so the test removes the partial file.
    fs::remove(temporary, ec);

    EXPECT_EQ(ReadText(CacheFile()), kOneAd);
    service_.Answer(kAdsPath, {500, ""});
    Receiver r;
    manager().RequestAd(r.Callback());
    Settle();
    ASSERT_EQ(r.got.size(), 1u);
    EXPECT_EQ(r.got[0].id, 9);
}

TEST_F(CrossPromotionAdManagerTest, ReportsCarryTheAdvertisingIdAndTheDeviceInOrder) {
    engine::Device::Mutable().operatingSystem = "Android OS 14 / API-34";
    engine::Device::Mutable().appVersion = "1.2.0";
    engine::Device::Mutable().deviceModel = "Pixel 8";
    // The failing status also shows that a report is not sent again: exactly two requests are
    // expected below.
    service_.Answer(kReportPath, {500, "ignored"});

    CrossPromotionAdManager::SetAdvertisingIdSource(
        [](CrossPromotionAdManager::AdvertisingIdAnswer answer) { answer("38400000-8cf0-11bd-b23e-10b96e40000d"); });
    manager().ReportImpression(AdWithId(12), "home");
    manager().ReportClick(AdWithId(12), "win");
    Settle();
    // The two reports travel side by side, so they may arrive in either order.
    auto received = service_.received();
    ASSERT_EQ(received.size(), 2u);
    // Puts the impression first, so the checks below can use fixed positions.
    if (received[0].body.find(R"("type":"click")") != std::string::npos) std::swap(received[0], received[1]);
    EXPECT_EQ(received[0].method, "POST");
    // Compares the whole body, so member order and the absence of spaces are part of what is
    // checked.
    EXPECT_EQ(received[0].body,
              R"({"adId":12,"type":"impression","advertisingId":"38400000-8cf0-11bd-b23e-10b96e40000d",)"
              R"("osVersion":"Android OS 14 / API-34","appVersion":"1.2.0","deviceModel":"Pixel 8","placement":"home"})");
    EXPECT_NE(received[1].body.find(R"("type":"click")"), std::string::npos);
    EXPECT_NE(received[1].body.find(R"("placement":"win")"), std::string::npos);
}

TEST_F(CrossPromotionAdManagerTest, ByDefaultTheAdvertisingIdIsAdjusts) {
    service_.Answer(kReportPath, {200, ""});
    manager().ReportClick(AdWithId(4), "home");
    // Waits for the report itself, so received()[0] exists when it is read below.
    ASSERT_TRUE(LoopbackService::RunUntil(scene_, [&] { return service_.Count(kReportPath) == 1; }));
    const std::string id = platform::adjust::StandInSettings::Current().googleAdId;
    // With an empty id the search below would match a report that carries no id at all.
    ASSERT_FALSE(id.empty());
    EXPECT_NE(service_.received()[0].body.find("\"advertisingId\":\"" + id + "\""), std::string::npos)
        << service_.received()[0].body;
}

TEST_F(CrossPromotionAdManagerTest, TheClickThroughAddressEscapesTheContextAsAForm) {
    QVNAd ad = AdWithId(12);
    ad.trackingUrl = "https://t.example/c?src=qvn";
    EXPECT_EQ(manager().GetContextTrackingUrl(ad, "home"),
              "https://t.example/c?src=qvn&adgroup=12%3bcom.quorvane.curbside%3bhome");
    // The three parts are joined with ';', escaped as %3b in lower case. A space becomes '+', é
    // becomes its two UTF-8 bytes %c3%a9, and '&' becomes %26 so that it cannot start another
    // parameter.
    EXPECT_EQ(manager().GetContextTrackingUrl(ad, "win popup/é&x"),
              "https://t.example/c?src=qvn&adgroup=12%3bcom.quorvane.curbside%3bwin+popup%2f%c3%a9%26x");
}

TEST_F(CrossPromotionAdManagerTest, AnEmptyServiceAddressContactsNobody) {
    QuorvaneAppSettingsLoader::AppSettings().crossPromotionBaseUrl = "";
    WriteCopy(kOneAd);
    Receiver r;
    // Both ways of starting a download are tried, and neither may send a request or log a warning.
    manager().Initialize();
    manager().RequestAd(r.Callback());
    Settle();
    EXPECT_TRUE(service_.received().empty());
    EXPECT_EQ(r.got.size(), 1u) << "the copy of an earlier run still serves";
    EXPECT_EQ(Warnings(), 0);
}

}  // namespace
}  // namespace cross_promotion_ad_manager_test
