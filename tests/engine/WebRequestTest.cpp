/*
 * Sends real HTTP requests to a small server on the loopback address and checks how they end.
 * SetUp starts the server on its own thread and collects error log lines; Drive then steps the
 * scene until a request is done, because results and completions arrive during frames. The tests
 * cover replies, headers, redirects, failures, aborting and requests whose caller has let go of
 * them. TearDown ends requests, handlers, server thread and log sink in that order.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/WebRequest.h"
#include "engine/WebRequests.h"

namespace web_request_test {
namespace {

using engine::LogLevel;
using engine::WebRequest;
using engine::WebRequests;
using Result = WebRequest::Result;

// A port nothing listens on: bound for a moment, then closed.
int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still zero from the initialiser, so the system picks a free one; getsockname
    // then reads back which it was.
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Reply", "yes");
            res.set_content("hello", "text/plain");
        });
        server_.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Got-Type", req.get_header_value("Content-Type"));
            res.set_header("X-Got-Kit", req.get_header_value("pn"));
            res.set_header("X-Got-Evil", req.get_header_value("Evil"));
            // Stays true once any request has carried the header, so a later request without it
            // cannot hide the first.
            seenEvil_ = seenEvil_ || req.has_header("Evil");
            res.set_content(req.body, "application/json");
        });
        // Holds its reply until TearDown sets release_, or for 10 s at most. The wait tests the
        // flag itself, so a release set before the handler gets here is not missed.
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, std::chrono::seconds(10), [this] { return release_; });
            res.set_content("late", "text/plain");
        });
        server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        // One request per connection, so stopping the server never waits out
        // an idle keep-alive connection.
        server_.set_keep_alive_max_count(1);
        // Binding comes before the thread starts, so the port is known here and Url can be built
        // without waiting for the server loop.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the loop runs is lost and leaves join() waiting forever.
        for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(server_.is_running());
        // Keeps errors alone, so the tests can count them without other log traffic getting in the
        // way.
        sink_ = engine::Log::AddSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors_.emplace_back(text);
        });
    }
    // The order matters. Requests are aborted while the objects their completions capture by
    // reference are no longer needed, then the slow handler is released so that stopping and
    // joining the server does not wait out its 10 s. The sink goes last because it writes to
    // errors_ until it is removed.
    void TearDown() override {
        WebRequests::AbortAll();
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
        engine::Log::RemoveSink(sink_);
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Runs frames until the request ends; the deadline only keeps a broken
    // build from hanging the suite.
    bool Drive(const WebRequest& request) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
            // Sleeps for up to 20 ms until there is network activity, so the loop does not spin;
            // the Step after it is what lets the request finish.
            WebRequests::WaitForActivity(20);
            scene_.Step(scene_.fixedStep());
        }
        // False when the deadline passed first; callers assert on it, so a stuck request fails the
        // test before its result is read.
        return request.isDone();
    }

    engine::Scene scene_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Guards release_, which TearDown sets on the test thread and the slow handler reads on a
    // server thread.
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    bool seenEvil_ = false;
    int sink_ = 0;
    std::vector<std::string> errors_;
};

TEST_F(WebRequestTest, AGetEndsInAFrameWithBodyStatusAndHeaders) {
    auto request = WebRequest::Get(Url("/hello"));
    int completions = 0;
    request->SetCompletion([&](WebRequest& r) {
        ++completions;
        EXPECT_TRUE(r.isDone());
    });
    ASSERT_TRUE(request->Send());
    EXPECT_FALSE(request->isDone()) << "sending never blocks on the network";

    ASSERT_TRUE(Drive(*request));
    EXPECT_EQ(request->result(), Result::Success);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "hello");
    EXPECT_EQ(request->error(), "");
    // The server sent X-Reply, so the lookup has to ignore case. A header that was not sent gives
    // nullopt, which callers can tell from an empty value.
    EXPECT_EQ(request->GetResponseHeader("x-reply"), "yes");
    EXPECT_EQ(request->GetResponseHeader("X-Absent"), std::nullopt);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(WebRequests::RunningCount(), 0u);
    // More frames after the end show that the completion is not repeated.
    scene_.RunFor(0.1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(WebRequestTest, APostCarriesItsBodyAndHeaders) {
    auto request = WebRequest::Post(Url("/echo"), R"({"adId":12})", "application/json");
    request->SetRequestHeader("pn", "com.example.game");
    request->SetRequestHeader("Evil", "x");
    request->SetRequestHeader("evil", "replaced");  // names compare without case
    request->SetTimeout(10);
    ASSERT_TRUE(request->Send());
    ASSERT_TRUE(Drive(*request));
    EXPECT_EQ(request->result(), Result::Success);
    EXPECT_EQ(request->text(), R"({"adId":12})");
    EXPECT_EQ(request->GetResponseHeader("X-Got-Type"), "application/json");
    EXPECT_EQ(request->GetResponseHeader("X-Got-Kit"), "com.example.game");
    // The second call differs from the first in case alone, so it replaces the value x instead of
    // adding another header.
    EXPECT_EQ(request->GetResponseHeader("X-Got-Evil"), "replaced");
}

TEST_F(WebRequestTest, AHeaderThatWouldForgeAnotherIsRefused) {
    auto request = WebRequest::Post(Url("/echo"), "{}");
    // A line break in a value would end this header on the wire and begin another named Evil. The
    // next call tries the same through the name. Both are refused with one error line each, and
    // the request itself can still be sent.
    request->SetRequestHeader("pn", "game\r\nEvil: 1");
    request->SetRequestHeader("Evil: 1\r\nX", "v");
    EXPECT_EQ(errors_.size(), 2u);
    ASSERT_TRUE(request->Send());
    ASSERT_TRUE(Drive(*request));
    EXPECT_FALSE(seenEvil_);
    // Empty rather than nullopt: the handler copies pn into this header, and a missing request
    // header reads as an empty string there.
    EXPECT_EQ(request->GetResponseHeader("X-Got-Kit"), "");
}

TEST_F(WebRequestTest, RedirectsAreFollowedOverHttpOnly) {
    auto followed = WebRequest::Get(Url("/redirect"));
    followed->Send();
    ASSERT_TRUE(Drive(*followed));
    EXPECT_EQ(followed->result(), Result::Success);
    EXPECT_EQ(followed->text(), "hello");
    EXPECT_EQ(followed->GetResponseHeader("X-Reply"), "yes") << "headers are those of the final response";
    // Location belongs to the redirect response, so finding it here would mean headers of the
    // earlier response were kept.
    EXPECT_FALSE(followed->GetResponseHeader("Location").has_value());
}

// ConnectionError covers requests that got no usable reply, and each logs one line. ProtocolError
// means the server did answer, here with 404, and logs nothing. The refused redirect is a
// ConnectionError that still reports 302, the status of the reply that did arrive.
TEST_F(WebRequestTest, FailuresEndTheRequestWithAClearErrorAndOneLogLine) {
    const struct {
        const char* name;
        std::string url;
        double timeout;
        Result result;
        long code;
        const char* errorMentions;
        std::size_t logLines;
    } cases[] = {
        {"closed port", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x", 5, Result::ConnectionError, 0,
         "connect", 1},
        {"time-out", Url("/slow"), 0.3, Result::ConnectionError, 0, "Timeout", 1},
        {"missing page", Url("/nothing-here"), 5, Result::ProtocolError, 404, "404", 0},
        {"local file", "file:///etc/hostname", 5, Result::ConnectionError, 0, "protocol", 1},
        {"redirect to a local file", Url("/to-file"), 5, Result::ConnectionError, 302, "protocol", 1},
        {"no address", "", 5, Result::ConnectionError, 0, "URL", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sink adds to one list for the whole test, so it is emptied to count this case's
        // lines alone.
        errors_.clear();
        bool completed = false;
        auto request = WebRequest::Get(c.url);
        request->SetTimeout(c.timeout);
        request->SetCompletion([&](WebRequest&) { completed = true; });
        // The return value is left aside because every case, even the empty address, must end
        // through Drive with its completion called.
        request->Send();
        ASSERT_TRUE(Drive(*request));
        EXPECT_TRUE(completed);
        EXPECT_EQ(request->result(), c.result);
        EXPECT_EQ(request->responseCode(), c.code);
        EXPECT_NE(request->error().find(c.errorMentions), std::string::npos) << request->error();
        EXPECT_EQ(errors_.size(), c.logLines);
    }
}

TEST_F(WebRequestTest, AnAbortedRequestEndsAtOnceWithoutItsCompletion) {
    auto request = WebRequest::Get(Url("/slow"));
    bool completed = false;
    request->SetCompletion([&](WebRequest&) { completed = true; });
    request->Send();
    scene_.RunFor(0.1);
    request->Abort();
    // Checked before any further frame: Abort has to settle the state itself, and the frames after
    // it show that the completion stays silent.
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), Result::Aborted);
    EXPECT_EQ(WebRequests::RunningCount(), 0u);
    scene_.RunFor(0.1);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(request->Send()) << "a request runs once";
}

TEST_F(WebRequestTest, TheDriverKeepsADroppedRequestAliveAndCompletionsMaySendMore) {
    std::vector<std::string> bodies;
    {
        auto first = WebRequest::Get(Url("/hello"));
        // The callback works on the request passed to it, since the caller's pointer is gone by
        // then. It also sends another request from inside the completion, which the driver must
        // accept while it is still finishing the first.
        first->SetCompletion([&](WebRequest& r) {
            bodies.push_back(r.text());
            auto second = WebRequest::Post(Url("/echo"), "second");
            second->SetCompletion([&](WebRequest& s) { bodies.push_back(s.text()); });
            second->Send();
        });
        first->Send();
    }
    // Neither request is reachable from here, so Drive cannot be used; the loop waits for both
    // replies to be recorded, under the same kind of deadline.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (bodies.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        WebRequests::WaitForActivity(20);
        scene_.Step(scene_.fixedStep());
    }
    EXPECT_EQ(bodies, (std::vector<std::string>{"hello", "second"}));
}

}  // namespace
}  // namespace web_request_test
