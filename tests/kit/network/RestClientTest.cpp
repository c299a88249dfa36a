// The kit's HTTP client against a service on loopback: the kit headers on
// every request, exactly one callback however the request ends, and the
// refusal to send the secret anywhere but over https or to this machine.
#include <gtest/gtest.h>

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "kit/config/QuorvaneAppSettingsLoader.h"
#include "kit/network/RestClient.h"
#include "kit/network/LoopbackService.h"

namespace rest_client_test {
namespace {

using network_test::LoopbackService;
using QuorvaneFoundation::Config::QuorvaneAppSettingsLoader;
using QuorvaneFoundation::Network::RestClient;

// Holds one client on its own game object and one loopback service per test. The settings and the
// device are process-wide, so SetUp fills them in and TearDown puts them back for the next test.
class RestClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        QuorvaneAppSettingsLoader::LoadAppSettings();
        // Set after the load, so whatever the load brings in cannot replace the secret that the
        // header checks compare against.
        QuorvaneAppSettingsLoader::AppSettings().AndroidAppSecret = "s3cret-value";
        engine::Device::Mutable().packageIdentifier = "com.example.parking";
        client_ = engine::GameObject::Create("QuorvaneSDK")->AddComponent<RestClient>();
    }
    void TearDown() override {
        engine::Device::Reset();
        QuorvaneAppSettingsLoader::Reset();
    }

    // Counts rather than flags, so a callback that fires twice shows as 2 instead of passing
    // unseen. The text is that of the last callback, whichever of the two it was.
    struct Outcome {
        int successes = 0;
        int errors = 0;
        std::string text;
    };
    // The callback keeps a reference to the Outcome, so the Outcome must outlive every moment at
    // which the request could still report.
    RestClient::Callback Success(Outcome& o) {
        return [&o](const std::string& t) { ++o.successes, o.text = t; };
    }
    RestClient::Callback Error(Outcome& o) {
        return [&o](const std::string& t) { ++o.errors, o.text = t; };
    }

    // Members are destroyed in reverse order, so the service goes before the scene. The client
    // pointer does not own anything: the component belongs to its game object.
    engine::Scene scene_;
    LoopbackService service_;
    RestClient* client_ = nullptr;
};

TEST_F(RestClientTest, EveryRequestCarriesTheKitHeadersAndEndsInOneCallback) {
    EXPECT_EQ(RestClient::Instance(), client_);
    service_.Answer("/list", {200, R"([{"id": 1}])"});
    service_.Answer("/empty", {200, ""});
    service_.Answer("/report", {201, "ok"});
    service_.Answer("/missing", {404, "nope"});

    Outcome list, empty, report, missing;
    client_->Get(service_.Url("/list"), Success(list), Error(list));
    client_->Get(service_.Url("/empty"), Success(empty), Error(empty));
    client_->Post(service_.Url("/report"), R"({"adId":12,"type":"click"})", Success(report), Error(report));
    client_->Get(service_.Url("/missing"), Success(missing), Error(missing));
    ASSERT_TRUE(LoopbackService::Settle(scene_));
    // Thirty more frames after everything has settled, so that a second callback arriving late
    // would raise a count above 1.
    for (int i = 0; i < 30; ++i) scene_.Step(scene_.fixedStep());

    EXPECT_EQ(list.successes, 1);
    EXPECT_EQ(list.errors, 0);
    EXPECT_EQ(list.text, R"([{"id": 1}])");
    EXPECT_EQ(empty.successes, 1);
    EXPECT_EQ(empty.text, "") << "no bytes is an empty text, not an error";
    EXPECT_EQ(report.successes, 1);
    EXPECT_EQ(missing.successes, 0);
    EXPECT_EQ(missing.errors, 1);
    EXPECT_NE(missing.text, "nope") << "the error callback gets the request's error, not the body";
    EXPECT_FALSE(missing.text.empty());

    const auto received = service_.received();
    ASSERT_EQ(received.size(), 4u);
    for (const auto& r : received) {
        // Names the request in the failure message, since the same three checks run for all four.
        // A missing header makes at() throw, which fails the test too.
        SCOPED_TRACE(r.path);
        EXPECT_EQ(r.headers.at("pn"), "com.example.parking");
        EXPECT_EQ(r.headers.at("p"), "1");
        EXPECT_EQ(r.headers.at("secret"), "s3cret-value");
    }
    // Looked up by path and not by position: the four requests are under way together, so their
    // order of arrival is not something to rely on.
    const auto post = std::find_if(received.begin(), received.end(), [](const auto& r) { return r.path == "/report"; });
    ASSERT_NE(post, received.end());
    EXPECT_EQ(post->method, "POST");
    EXPECT_EQ(post->headers.at("content-type"), "application/json");
    EXPECT_EQ(post->body, R"({"adId":12,"type":"click"})");
}

TEST_F(RestClientTest, ASilentServerEndsInTheErrorCallbackOnceAtTheTimeOut) {
    client_->timeoutSeconds = 0.3;  // the ten seconds of a real run, shortened
    // The answer is held back 5 s, longer than the 0.3 s time-out and the 4 s wait below, so
    // within that wait only the time-out can end the request.
    service_.Answer("/slow", {200, "late", 5.0});
    Outcome slow;
    client_->Get(service_.Url("/slow"), Success(slow), Error(slow));
    // Waits for either callback, so a wrong success ends the wait as well and is then caught by
    // the counts.
    ASSERT_TRUE(LoopbackService::RunUntil(scene_, [&] { return slow.successes + slow.errors > 0; }, 4.0));
    for (int i = 0; i < 30; ++i) scene_.Step(scene_.fixedStep());
    EXPECT_EQ(slow.errors, 1);
    EXPECT_EQ(slow.successes, 0);
}

TEST_F(RestClientTest, AnAddressThatWouldCarryTheSecretInClearIsRefused) {
    std::vector<std::string> warnings;
    // The connection lasts as long as sink does. It is declared after the vector it writes to, so
    // it is gone before the vector is.
    auto sink = engine::Log::Connect([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(text);
    });
    // Three ways to be refused: plain http to another machine, a scheme other than http even
    // though the host is loopback, and a path with neither scheme nor host.
    for (const char* url : {"http://example.com/v1/cross-promotion/ads", "ftp://127.0.0.1/x", "/v1/cross-promotion/ads"}) {
        SCOPED_TRACE(url);
        warnings.clear();
        Outcome o;
        client_->Get(url, Success(o), Error(o));
        // No frame is stepped between Get and this check, so the error callback has to run inside
        // the Get call itself.
        EXPECT_EQ(o.errors, 1) << "refused at once, in the error callback";
        EXPECT_EQ(o.successes, 0);
        ASSERT_EQ(warnings.size(), 1u);
        // Searching for the first part of the secret also catches a warning that prints it cut
        // short.
        EXPECT_EQ(warnings[0].find("s3cret"), std::string::npos);
    }
    EXPECT_EQ(engine::WebRequests::RunningCount(), 0u);
    EXPECT_TRUE(service_.received().empty());
}

TEST_F(RestClientTest, ARedirectToAnAddressInClearIsNotFollowed) {
    // The target is a loopback address that Get accepts when asked directly, as the first test
    // shows. The error here therefore comes from the redirect and not from the host.
    service_.Redirect("/moved", service_.Url("/elsewhere"));
    service_.Answer("/elsewhere", {200, "[]"});
    Outcome o;
    client_->Get(service_.Url("/moved"), Success(o), Error(o));
    ASSERT_TRUE(LoopbackService::Settle(scene_));
    EXPECT_EQ(o.errors, 1);
    EXPECT_EQ(o.successes, 0);
    EXPECT_EQ(service_.Count("/elsewhere"), 0) << "the secret is never sent again to an http address";
}

TEST_F(RestClientTest, ARequestOfAClientThatIsDestroyedIsAbortedWithoutACallback) {
    service_.Answer("/slow", {200, "late", 2.0});
    Outcome o;
    client_->Get(service_.Url("/slow"), Success(o), Error(o));
    // Shows that the request really is in flight, so the zero further down is the work of the
    // destruction.
    EXPECT_EQ(engine::WebRequests::RunningCount(), 1u);
    // client_ must not be used after this. The one frame that follows lets the destruction take
    // effect, and it is far shorter than the 2 s the answer is held back.
    engine::GameObject::Destroy(&client_->gameObject());
    scene_.Step(scene_.fixedStep());
    EXPECT_EQ(RestClient::Instance(), nullptr);
    EXPECT_EQ(engine::WebRequests::RunningCount(), 0u);
    EXPECT_EQ(o.successes + o.errors, 0);
}

}  // namespace
}  // namespace rest_client_test
