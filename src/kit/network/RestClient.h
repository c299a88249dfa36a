#pragma once
// The kit's HTTP client, a component on the kit object. Every request carries
// the kit headers that identify the app to the maker's web services ("pn"
// the package id, "p" "1", "secret" the app secret of the settings asset),
// has a ten-second time-out and ends in exactly one of its two callbacks.
//
//   RestClient::Instance()->Get(url, [](const std::string& body) { ... },
//                                    [](const std::string& error) { ... });
//
// The secret must never travel in clear, so an address that is not https (or
// http to this machine, for tests) is refused: one warning, no request, and
// the error callback; for the same reason a redirect is followed only to an
// https address. The request runs as a routine of the component; if the
// component goes away first, the request is aborted and neither callback
// runs, since their owners may be gone too.

#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class WebRequest;
}

namespace QuorvaneFoundation::Network {

class RestClient final : public engine::Component {
public:
    using Callback = std::function<void(const std::string& text)>;

    static constexpr double kTimeoutSeconds = 10.0;

    // The client the kit object registered; null before start-up.
    static RestClient* Instance() { return s_instance; }

    // Curl's whole-request limit, real seconds. Tests shorten it.
    double timeoutSeconds = kTimeoutSeconds;

    void Awake() override;
    void OnDestroy() override;

    void Get(std::string url, Callback onSuccess, Callback onError);
    // `data` is sent as is (UTF-8) with "Content-Type" "application/json".
    void Post(std::string url, std::string data, Callback onSuccess, Callback onError);

private:
    void Send(std::shared_ptr<engine::WebRequest> request, Callback onSuccess, Callback onError);
    static engine::Routine SendRequest(std::shared_ptr<engine::WebRequest> request, Callback onSuccess,
                                       Callback onError);

    static inline RestClient* s_instance = nullptr;
};

}  // namespace QuorvaneFoundation::Network
