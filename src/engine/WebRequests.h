#pragma once
// The driver of every running WebRequest: one curl multi handle, advanced
// once per frame at the EarlyUpdate phase of each scene it is attached to.
// Sending a request attaches the current scene, so game code never calls
// this; loops without a frame (tools, tests) call Poll themselves.

#include <cstddef>
#include <memory>

namespace engine {

class Scene;
class WebRequest;

class WebRequests {
public:
    // Advances every running request without blocking and runs the
    // completions of those that ended, in the order they ended.
    static void Poll();
    // Blocks until there is network activity or `milliseconds` pass; runs no
    // completion. For loops with nothing else to do between polls.
    static void WaitForActivity(int milliseconds);
    static std::size_t RunningCount();
    // Makes `scene` poll at its EarlyUpdate phase; attaching twice is harmless.
    static void Attach(Scene& scene);
    static void AbortAll();

private:
    friend class WebRequest;
    static bool Start(std::shared_ptr<WebRequest> request);
    static void Stop(WebRequest& request);
};

}  // namespace engine
