#pragma once
// A stand-in for the maker's web services on loopback: records every request
// it gets and answers each path as the test says (status, body, a delay in
// real seconds), while the test runs frames of a scene so the kit's requests
// advance through the engine's web-request driver.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "engine/Scene.h"
#include "engine/WebRequests.h"

namespace network_test {

struct Received {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

struct Answer {
    int status = 200;
    std::string body;
    double delaySeconds = 0;
};

class LoopbackService {
public:
    LoopbackService() {
        auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            network_test::Answer answer;
            std::string location;
            {
                std::lock_guard lock(mutex_);
                Received r{req.method, req.path, {}, req.body};
                for (const auto& [name, value] : req.headers) {
                    std::string lower = name;
                    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    r.headers[lower] = value;
                }
                received_.push_back(std::move(r));
                if (auto it = answers_.find(req.path); it != answers_.end()) answer = it->second;
                else answer.status = 404;
                if (auto it = redirects_.find(req.path); it != redirects_.end()) location = it->second;
            }
            if (answer.delaySeconds > 0) {
                std::unique_lock lock(mutex_);
                stopped_.wait_for(lock, std::chrono::duration<double>(answer.delaySeconds), [this] { return stopping_; });
            }
            res.status = answer.status;
            if (!location.empty()) res.set_header("Location", location);
            res.set_content(answer.body, "application/json");
        };
        server_.Get(".*", handle);
        server_.Post(".*", handle);
        // One request per connection, so stopping never waits out a kept-alive one.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackService() {
        engine::WebRequests::AbortAll();
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        stopped_.notify_all();
        server_.stop();
        thread_.join();
    }
    LoopbackService(const LoopbackService&) = delete;
    LoopbackService& operator=(const LoopbackService&) = delete;

    std::string Url(const std::string& path = {}) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    void Answer(const std::string& path, network_test::Answer answer) {
        std::lock_guard lock(mutex_);
        answers_[path] = std::move(answer);
    }
    // Answers `path` with a 302 to `location`.
    void Redirect(const std::string& path, const std::string& location) {
        Answer(path, {302, "", 0});
        std::lock_guard lock(mutex_);
        redirects_[path] = location;
    }
    std::vector<Received> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    int Count(const std::string& path) const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const Received& r : received_) n += r.path == path;
        return n;
    }

    // Runs frames until `done` holds or `realSeconds` of wall time pass.
    template <typename Pred>
    static bool RunUntil(engine::Scene& scene, Pred done, double realSeconds = 10) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine::WebRequests::WaitForActivity(5);
            scene.Step(scene.fixedStep());
        }
        return true;
    }
    // Runs a few frames (so requests started a frame later go out), then
    // until no request is running and every answer has been handed on.
    static bool Settle(engine::Scene& scene, double realSeconds = 10) {
        for (int i = 0; i < 3; ++i) scene.Step(scene.fixedStep());
        if (!RunUntil(scene, [] { return engine::WebRequests::RunningCount() == 0; }, realSeconds)) return false;
        for (int i = 0; i < 3; ++i) scene.Step(scene.fixedStep());
        // Answers can start further requests (a report after an advert arrived).
        return RunUntil(scene, [] { return engine::WebRequests::RunningCount() == 0; }, realSeconds);
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::vector<Received> received_;
    std::map<std::string, network_test::Answer> answers_;
    std::map<std::string, std::string> redirects_;
};

}  // namespace network_test
