// The run-time identifier download against a server on loopback that holds
// its answer until the test lets it go, on the fixed clock: the time-out
// counts game time, completion wins over the time-out in the same frame, and
// only a good document is parsed and cached.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include <httplib.h>

#include "ConfigTestSupport.h"
#include "engine/Component.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/WebRequests.h"
#include "kit/common/KitClock.h"
#include "kit/config/Base64.h"
#include "kit/config/QuorvaneAppSettingUtils.h"
#include "kit/config/QuorvaneAppSettingsLoader.h"
#include "kit/data/QVNData.h"

namespace runtime_data_fetch_test {
namespace {

using config_test::LogLines;
using config_test::Transformed;
using engine::LogLevel;
using engine::WebRequests;
using QuorvaneFoundation::Common::KitClock;
using QuorvaneFoundation::Config::Base64;
using QuorvaneFoundation::Config::QuorvaneAppSettings;
using QuorvaneFoundation::Config::QuorvaneAppSettingsLoader;
using QuorvaneFoundation::Config::QuorvaneAppSettingUtils;
using QuorvaneFoundation::Data::QVNData;

// Outside ASCII on purpose, so the transform is tried with a key of multi-byte characters.
constexpr const char* kCode = "ключ-runtime-7";
constexpr const char* kDocument = R"({"admob": {"banner": "run-banner", "nativeAd": {"home": "run-home"}}})";
// In seconds of game time. At 60 frames a second it is reached in frame 180.
constexpr float kTimeout = 3.0f;
constexpr int kFramesPerSecond = 60;

// Has no behaviour of its own; it is there to own the coroutines the tests start.
class Host : public engine::Component {};

// Two sides work at once: the test's thread steps the scene and polls the requests, while the
// server answers on threads of its own. They share the atomic hit count and, under mutex_, the
// record of which answers may go.
class RuntimeDataFetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::Close();
        // 2026-12-20 03:14:49 UTC on a device at UTC+7.
        KitClock::SetSource([] { return std::int64_t{1797736489} * 1000; });
        engine::Device::Mutable().utcOffsetSeconds = 7 * 3600;
        // Loaded before the next lines change fields, so the tests start from the shipped asset
        // with these two values on top.
        QuorvaneAppSettingsLoader::LoadAppSettings();
        settings().runtimeCodeAndroid = kCode;
        settings().AdmobBannerIdDynamic = "earlier-banner";

        // Set before the server's thread starts and only read afterwards, so the handlers need no
        // lock for it.
        body_ = Transformed(kDocument, kCode);
        // Each address /ids/N holds its answer until answer N is let go.
        server_.Get(R"(/ids/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits_;
            const int answer = std::stoi(req.matches[1]);
            std::unique_lock lock(mutex_);
            // The condition is checked before waiting, so an answer released before its request
            // arrives is not held. The 20 s limit keeps a failed test from blocking the server for
            // good.
            released_.wait_for(lock, std::chrono::seconds(20),
                               [&] { return releaseAll_ || releasedAnswers_.count(answer) > 0; });
            res.set_content(body_, "text/plain; charset=utf-8");
        });
        server_.Get("/error", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            res.status = 500;
            // The body is a good document, so only the status can make the load refuse it.
            res.set_content(body_, "text/plain");
        });
        server_.Get("/junk", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            // Transformed under the right code, so it comes out readable and it is the parse that
            // fails.
            res.set_content(Transformed(R"(<html>not json</html>)", kCode), "text/html");
        });
        server_.set_keep_alive_max_count(1);
        // The system picks a free port, so runs side by side do not collide.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        // listen_after_bind blocks until the server is stopped, hence the thread.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(server_.is_running());
    }
    void TearDown() override {
        // The order matters: requests are dropped, held handlers are let go, and only then is the
        // server stopped and joined. With a handler still waiting, the join could take until its
        // 20 s are over.
        WebRequests::AbortAll();
        {
            std::lock_guard lock(mutex_);
            releaseAll_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
        // A test that fails while paused would otherwise leave time standing still for the next
        // one.
        engine::Time::SetTimeScale(1);
        engine::Prefs::Close();
        KitClock::SetSource({});
        engine::Device::Reset();
        QuorvaneAppSettingsLoader::Reset();
    }

    static QuorvaneAppSettings& settings() { return QuorvaneAppSettingsLoader::AppSettings(); }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    engine::RoutineHandle Load(const std::string& url, const std::string& code = kCode) {
        return host_->StartCoroutine(QuorvaneAppSettingUtils::LoadAndXorEncodeRuntimeDataCoroutine(url, code, kTimeout));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene_.Step(scene_.fixedStep());
    }
    void Release(int answer) {
        {
            std::lock_guard lock(mutex_);
            releasedAnswers_.insert(answer);
        }
        released_.notify_all();
    }
    // Lets the held answer go and waits (real time, no frame) until it is in,
    // so the next frame is the first to see it.
    void ReleaseAndReceive(int answer) {
        Release(answer);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The deadline is real time, as no frame passes here. Poll lets the client take in the
        // answer without stepping the scene, so the coroutine has not seen it yet.
        while (WebRequests::RunningCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            WebRequests::WaitForActivity(10);
            WebRequests::Poll();
        }
        ASSERT_EQ(WebRequests::RunningCount(), 0u);
    }
    // Checks all three traces a load could leave: the cached text, its time and the run-time id in
    // memory.
    bool StoredNothing() const {
        return !engine::Prefs::HasKey("qvn_DynamicIds") && !engine::Prefs::HasKey("qvn_last_success_load_dynamic_id") &&
               settings().AdmobBannerIdDynamic == "earlier-banner";
    }
    void ExpectUsed() {
        EXPECT_EQ(settings().AdmobBannerAdUnitId(), "run-banner");
        EXPECT_EQ(settings().GetAdmobNativeAdUnitForPlacement("home"), "run-home");
        EXPECT_EQ(QVNData::RuntimeDynamicIDs(), Base64::Encode(body_)) << "the body as downloaded, before the transform";
        // The kit clock's local time, in the invariant text.
        EXPECT_EQ(engine::Prefs::GetString("qvn_last_success_load_dynamic_id"), "12/20/2026 10:14:49");
    }

    std::string body_;
    engine::Scene scene_;
    // Declared after scene_, as members are built in that order and the object is created in the
    // current scene.
    Host* host_ = engine::GameObject::Create("kit")->AddComponent<Host>();
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> hits_{0};
    std::mutex mutex_;
    std::condition_variable released_;
    std::set<int> releasedAnswers_;
    bool releaseAll_ = false;
    LogLines log_;
};

struct TimingCase {
    const char* what;
    int pausedFrames;   // frames at time scale 0 before the game runs on
    int releaseAfter;   // game frames after the send; -1: never
    bool used;
};

TEST_F(RuntimeDataFetchTest, TheTimeOutCountsGameTimeAndCompletionIsCheckedFirst) {
    // One more frame follows each release. 174 frames are 2.9 s, so that answer is seen before the
    // limit. 179 frames and one more make 180, exactly 3 s, where the answer and the time-out meet
    // and the answer must win.
    const TimingCase cases[] = {
        {"answer at 2.9 s", 0, 174, true},
        {"answer in the frame the time-out is reached", 0, 179, true},
        {"no answer by 3 s", 0, -1, false},
        {"ten seconds paused, then an answer at 2.9 s", 600, 174, true},
    };
    int answer = 0;
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what a case that stored its document left behind, or StoredNothing() would fail
        // in the next.
        engine::Prefs::DeleteAll();
        settings().AdmobBannerIdDynamic = "earlier-banner";
        settings().AdmobNativeIdsDynamic.Clear();
        log_.Clear();
        // A new number for each case: a released answer stays released, so using one again would
        // not hold the next request.
        ++answer;

        engine::RoutineHandle load = Load(Url("/ids/") + std::to_string(answer));
        ASSERT_EQ(WebRequests::RunningCount(), 1u);
        if (c.pausedFrames > 0) {
            engine::Time::SetTimeScale(0);
            Frames(c.pausedFrames);
            // 600 frames at 60 a second are 10 s, well past the 3 s limit, yet none of it counts
            // at time scale 0.
            EXPECT_TRUE(load.IsRunning()) << "a paused game never times out";
            EXPECT_EQ(WebRequests::RunningCount(), 1u);
            engine::Time::SetTimeScale(1);
        }
        // With no answer due this is 3 * 60 - 1 = 179 frames, so the single frame below is the one
        // that reaches the limit.
        const int before = c.releaseAfter < 0 ? static_cast<int>(kTimeout) * kFramesPerSecond - 1 : c.releaseAfter;
        Frames(before);
        EXPECT_TRUE(load.IsRunning());
        EXPECT_TRUE(StoredNothing());
        if (c.releaseAfter >= 0) ReleaseAndReceive(answer);
        Frames(1);
        EXPECT_FALSE(load.IsRunning());
        EXPECT_EQ(WebRequests::RunningCount(), 0u) << "a given-up request is released";
        if (c.used) {
            ExpectUsed();
            EXPECT_EQ(log_.Count(LogLevel::Warning) + log_.Count(LogLevel::Error), 0);
        } else {
            EXPECT_TRUE(StoredNothing());
            EXPECT_EQ(log_.Count(LogLevel::Warning), 1);
        }
        EXPECT_FALSE(log_.Mentions(kCode));
    }
}

TEST_F(RuntimeDataFetchTest, AFailedRequestOrABadDocumentStoresNothing) {
    // A failed request is only a warning, while a body that arrives and cannot be used is an
    // error.
    const std::pair<const char*, LogLevel> cases[] = {{"/error", LogLevel::Warning}, {"/junk", LogLevel::Error}};
    for (const auto& [path, level] : cases) {
        SCOPED_TRACE(path);
        log_.Clear();
        engine::RoutineHandle load = Load(Url(path));
        ASSERT_TRUE(scene_.RunUntil([&] {
            // Waits for the network between frames. Frames cost almost no real time, so without it
            // 3 s of game time could pass before the server has answered.
            WebRequests::WaitForActivity(5);
            return !load.IsRunning();
        }, kTimeout));
        EXPECT_TRUE(StoredNothing());
        EXPECT_EQ(log_.Count(level), 1);
        EXPECT_EQ(log_.lines.size(), 1u);
    }
    // One hit for each path, so a failure is not tried again.
    EXPECT_EQ(hits_, 2);
}

TEST_F(RuntimeDataFetchTest, NoAddressNoCodeOrARefusedAddressMakesNoRequest) {
    // The first two rows lack an address or a code. The third has a scheme that is not HTTP. In
    // the last, the part before the @ is user information, so the real host is the name after it
    // and not loopback.
    const std::pair<std::string, std::string> cases[] = {
        {"", kCode},
        {Url("/ids/1"), ""},
        {"ftp://127.0.0.1:" + std::to_string(port_) + "/ids/1", kCode},
        {"http://127.0.0.1:" + std::to_string(port_) + "@ids.example.invalid/ids/1", kCode},
    };
    for (const auto& [url, code] : cases) {
        SCOPED_TRACE(url);
        engine::RoutineHandle load = Load(url, code);
        EXPECT_FALSE(load.IsRunning()) << "ends at once";
        EXPECT_EQ(WebRequests::RunningCount(), 0u);
    }
    // Gives a request started late the chance to show up in the hit count.
    Frames(10);
    EXPECT_EQ(hits_, 0);
    EXPECT_TRUE(StoredNothing());
    // Four rows but two warnings: a missing address or code ends the load without a word.
    EXPECT_EQ(log_.Count(LogLevel::Warning), 2) << "one for each refused address";
}

TEST_F(RuntimeDataFetchTest, StoppingTheLoadReleasesItsRequest) {
    engine::RoutineHandle load = Load(Url("/ids/1"));
    Frames(5);
    ASSERT_EQ(WebRequests::RunningCount(), 1u);
    host_->StopCoroutine(load);
    // Checked before any further frame, so stopping the coroutine must itself release the request.
    EXPECT_EQ(WebRequests::RunningCount(), 0u);
    // Lets the server answer after all, to show that a late answer to a stopped load is neither
    // parsed nor cached.
    Release(1);
    Frames(5);
    EXPECT_TRUE(StoredNothing());
}

}  // namespace
}  // namespace runtime_data_fetch_test
