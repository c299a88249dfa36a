/*
 * Get and Post each build a request and pass it to Send, which checks the address, adds the
 * headers and time-out, and starts SendRequest. That routine polls the request once a frame and
 * then reports the body or the error text. Its guard aborts the transfer if the routine is
 * destroyed while waiting.
 */
#include "kit/network/RestClient.h"

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/WebRequest.h"
#include "kit/common/QDebug.h"
#include "kit/config/QuorvaneAppSettingUtils.h"
#include "kit/config/QuorvaneAppSettingsLoader.h"

namespace QuorvaneFoundation::Network {
namespace {

// Aborts the request when the routine is dropped unfinished (the component
// destroyed or deactivated), so curl does not keep running it for nobody.
struct AbortUnlessDone {
    std::shared_ptr<engine::WebRequest> request;
    ~AbortUnlessDone() {
        // The pointer is null once SendRequest has released a finished request, and then there is
        // nothing to abort.
        if (request && !request->isDone()) request->Abort();
    }
};

}  // namespace

void RestClient::Awake() { s_instance = this; }

void RestClient::OnDestroy() {
    // Clears the pointer only if no later client has taken it over.
    if (s_instance == this) s_instance = nullptr;
}

void RestClient::Get(std::string url, Callback onSuccess, Callback onError) {
    Send(engine::WebRequest::Get(std::move(url)), std::move(onSuccess), std::move(onError));
}

void RestClient::Post(std::string url, std::string data, Callback onSuccess, Callback onError) {
    Send(engine::WebRequest::Post(std::move(url), std::move(data), "application/json"), std::move(onSuccess),
         std::move(onError));
}

void RestClient::Send(std::shared_ptr<engine::WebRequest> request, Callback onSuccess, Callback onError) {
    // Tested before the headers are set, so a refused request never receives the secret. Here
    // onError runs inside the Get or Post call itself, before it returns.
    if (!Config::QuorvaneAppSettingUtils::IsPermittedRuntimeUrl(request->url())) {
        // The address is named: it is configuration, not a secret.
        Common::QDebug::LogWarning("RestClient: " + request->url() +
                                   " is neither https nor http on this machine; the request is not sent");
        if (onError) onError("refused: the address is neither https nor http on this machine");
        return;
    }
    request->SetRequestHeader("pn", engine::Device::facts().packageIdentifier);
    request->SetRequestHeader("p", "1");
    request->SetRequestHeader("secret", Config::QuorvaneAppSettingsLoader::AppSettings().AppSecret());
    request->SetTimeout(timeoutSeconds);
    request->SetSecureRedirectsOnly(true);
    StartCoroutine(SendRequest(std::move(request), std::move(onSuccess), std::move(onError)));
}

// Static and with parameters by value: the routine's frame owns the request and both callbacks and
// uses no field of the component.
engine::Routine RestClient::SendRequest(std::shared_ptr<engine::WebRequest> request, Callback onSuccess,
                                        Callback onError) {
    // A local of the routine, so its destructor also runs when the frame is destroyed at a
    // co_await.
    AbortUnlessDone guard{request};
    if (!request->Send()) {
        if (onError) onError("the request could not be sent");
        co_return;
    }
    while (!request->isDone()) co_await engine::NextFrame{};
    const bool succeeded = request->succeeded();
    // Copied out because the request is released before the callback gets the text.
    std::string text = succeeded ? request->text() : request->error();
    // Both the guard's reference and the parameter are dropped, so this routine does not keep the
    // finished request alive while a callback runs.
    guard.request.reset();
    request.reset();
    if (succeeded) {
        if (onSuccess) onSuccess(text);
    } else if (onError) {
        onError(text);
    }
}

}  // namespace QuorvaneFoundation::Network
