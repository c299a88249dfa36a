#include "engine/WebRequests.h"

#include <algorithm>
#include <vector>

#include <curl/curl.h>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/WebRequest.h"

namespace engine {
namespace {

struct Driver {
    CURLM* multi = nullptr;
    std::vector<std::shared_ptr<WebRequest>> running;
    std::vector<Scene*> scenes;
    bool polling = false;

    ~Driver() {
        // curl detaches an easy handle from its multi handle when the easy
        // handle is cleaned up, so the requests go first.
        running.clear();
        if (multi) curl_multi_cleanup(multi);
    }
};

Driver& D() {
    static Driver driver;
    return driver;
}

// Held by a scene's hook; the scene destroys its hooks when it goes, which
// tells the driver the scene is gone.
struct WebSceneToken {
    explicit WebSceneToken(Scene* s) : scene(s) {}
    WebSceneToken(const WebSceneToken&) = delete;
    WebSceneToken& operator=(const WebSceneToken&) = delete;
    ~WebSceneToken() { std::erase(D().scenes, scene); }
    Scene* scene;
};

}  // namespace

void WebRequests::Attach(Scene& scene) {
    Driver& d = D();
    if (std::find(d.scenes.begin(), d.scenes.end(), &scene) != d.scenes.end()) return;
    auto token = std::make_shared<WebSceneToken>(&scene);
    scene.AddHook(Scene::Phase::EarlyUpdate, [token] {
        (void)token;
        WebRequests::Poll();
    });
    d.scenes.push_back(&scene);
}

bool WebRequests::Start(std::shared_ptr<WebRequest> request) {
    Driver& d = D();
    if (!d.multi) d.multi = curl_multi_init();
    CURLMcode rc = d.multi ? curl_multi_add_handle(d.multi, static_cast<CURL*>(request->easy_)) : CURLM_OUT_OF_MEMORY;
    if (rc != CURLM_OK) {
        request->result_ = WebRequest::Result::ConnectionError;
        request->error_ = curl_multi_strerror(rc);
        std::string_view url = request->url();
        Log::Errorf("web request {} {} failed: {}", request->method(), url.substr(0, url.find_first_of("?#")),
                    request->error());
        return false;
    }
    d.running.push_back(std::move(request));
    if (Scene* scene = Scene::Current()) Attach(*scene);
    return true;
}

void WebRequests::Stop(WebRequest& request) {
    Driver& d = D();
    auto it = std::find_if(d.running.begin(), d.running.end(), [&](const auto& r) { return r.get() == &request; });
    if (it == d.running.end()) return;
    curl_multi_remove_handle(d.multi, static_cast<CURL*>(request.easy_));
    // Keep the request alive past the erase: the caller may hold only the
    // reference the driver had.
    std::shared_ptr<WebRequest> keep = std::move(*it);
    d.running.erase(it);
}

void WebRequests::Poll() {
    Driver& d = D();
    // A completion that polls (waiting on another request) must not re-enter
    // curl from inside its own callback chain.
    if (d.polling || !d.multi || d.running.empty()) return;
    d.polling = true;
    int stillRunning = 0;
    curl_multi_perform(d.multi, &stillRunning);

    std::vector<std::shared_ptr<WebRequest>> ended;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(d.multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        CURLcode code = message->data.result;
        auto it = std::find_if(d.running.begin(), d.running.end(),
                               [&](const auto& r) { return r->easy_ == static_cast<void*>(easy); });
        curl_multi_remove_handle(d.multi, easy);  // invalidates `message`
        if (it == d.running.end()) continue;
        std::shared_ptr<WebRequest> request = std::move(*it);
        d.running.erase(it);
        request->Finish(code);
        ended.push_back(std::move(request));
    }
    d.polling = false;

    // Completions run after curl is done with its state, so they may send new
    // requests or abort others freely.
    for (auto& request : ended) {
        WebRequest::Completion completion = std::move(request->completion_);
        request->completion_ = nullptr;
        if (completion) completion(*request);
    }
}

void WebRequests::WaitForActivity(int milliseconds) {
    Driver& d = D();
    if (!d.multi || d.running.empty()) return;
    curl_multi_poll(d.multi, nullptr, 0, milliseconds, nullptr);
}

std::size_t WebRequests::RunningCount() { return D().running.size(); }

void WebRequests::AbortAll() {
    std::vector<std::shared_ptr<WebRequest>> running = D().running;
    for (auto& request : running) request->Abort();
}

}  // namespace engine
