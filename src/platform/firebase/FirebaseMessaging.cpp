/*
 * Keeps the messaging handlers in one locked registry and calls them from work posted to the back
 * end. Adding a token handler also posts the configured token to it, while a simulated message
 * goes to the message handlers registered when its delivery runs.
 */
#include "platform/firebase/FirebaseMessaging.h"

#include <mutex>
#include <vector>

#include "platform/firebase/StandInSettings.h"
#include "platform/standin/StandInBackend.h"

namespace platform::firebase {
namespace {

struct Handlers {
    std::mutex mutex;
    std::vector<FirebaseMessaging::TokenHandler> token;
    std::vector<FirebaseMessaging::MessageHandler> message;
};

Handlers& State() {
    static Handlers handlers;
    return handlers;
}

}  // namespace

void FirebaseMessaging::AddTokenReceived(TokenHandler handler) {
    {
        std::lock_guard lock(State().mutex);
        State().token.push_back(handler);
    }
    auto& backend = standin::StandInBackend::Get();
    StandInSettings settings = StandInSettings::Current();
    if (settings.registrationToken.empty()) return;
    // The work carries its own copies of handler and token, so it needs neither the registry nor
    // its lock when it runs.
    backend.Post(settings.messagingLatency, [handler, token = settings.registrationToken] {
        handler(TokenReceivedEventArgs{token});
    });
}

void FirebaseMessaging::AddMessageReceived(MessageHandler handler) {
    std::lock_guard lock(State().mutex);
    State().message.push_back(std::move(handler));
}

void FirebaseMessaging::SimulateIncomingMessage(MessageReceivedEventArgs message) {
    auto& backend = standin::StandInBackend::Get();
    backend.Post(StandInSettings::Current().messagingLatency, [message = std::move(message)] {
        // Called from a copy with the lock released, so a handler may add handlers or call Reset
        // without deadlocking.
        std::vector<MessageHandler> handlers;
        {
            std::lock_guard lock(State().mutex);
            handlers = State().message;
        }
        for (const auto& h : handlers) h(message);
    });
}

void FirebaseMessaging::Reset() {
    std::lock_guard lock(State().mutex);
    State().token.clear();
    State().message.clear();
}

}  // namespace platform::firebase
