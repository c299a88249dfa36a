#pragma once
// Cloud Messaging of the stand-in: a registration token once a token handler
// is attached (when one is configured), and messages that a tester or a test
// injects. Handlers are called on the services' own thread.

#include <functional>
#include <string>

namespace platform::firebase {

struct TokenReceivedEventArgs {
    std::string Token;
};

struct MessageReceivedEventArgs {
    std::string From;
    std::string Body;
};

class FirebaseMessaging {
public:
    using TokenHandler = std::function<void(const TokenReceivedEventArgs&)>;
    using MessageHandler = std::function<void(const MessageReceivedEventArgs&)>;

    static void AddTokenReceived(TokenHandler handler);
    static void AddMessageReceived(MessageHandler handler);
    // Delivers a message to every message handler, from the services' thread.
    static void SimulateIncomingMessage(MessageReceivedEventArgs message);
    // Drops every handler; for tests.
    static void Reset();
};

}  // namespace platform::firebase
