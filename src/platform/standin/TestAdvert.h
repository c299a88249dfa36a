#pragma once
// The full-screen advert a simulated network shows: a "Test advert" screen
// above every popup that names the network, the format and the placement.
// An interstitial's close button appears after `closeDelay`; a rewarded
// advert counts down and earns its reward after `rewardAfter`, and closing it
// earlier forfeits the reward. The times are unscaled, since the game may be
// paused underneath.
//
// The screen is a UI layout ("Layouts/TestAdvert") built through the view
// builder the game installs, so the renderer draws it like any popup and
// scripts press its close button as "TestAdvert/Close". Without a builder
// (tests of a stand-in alone) the advert runs all the same with nothing to
// see, and Close ends it.
//
// While it shows, the game is paused when the network was asked to
// (`pauseGame`: the time scale goes to 0 and comes back), and the scene gets
// the application pause notices a phone sends when an advert's own screen
// covers the game. Everything here runs on the main thread; the callbacks
// too, so a network posts its own notifications from them.

#include <functional>
#include <string>

#include "engine/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace platform::standin {

struct TestAdvertRequest {
    std::string network;
    std::string format;  // as shown: "Interstitial", "Rewarded video", ...
    std::string placement;
    bool rewarded = false;
    double closeDelay = 3;    // interstitials: seconds until the close button shows
    double rewardAfter = 5;   // rewarded: seconds until the reward is earned
    double autoClose = -1;    // seconds until it closes itself; never when below 0
    bool pauseGame = false;
    std::function<void()> onRewarded;  // at most once, before onClosed
    std::function<void()> onClosed;    // exactly once
};

class TestAdvert final : public engine::Component {
public:
    static constexpr const char* kObjectName = "TestAdvert";
    static constexpr const char* kLayoutName = "TestAdvert";
    // Above every popup and the HUD.
    static constexpr int kSortingOrder = 30000;

    // Builds the screen's widgets; null when it cannot (the advert then
    // shows without a view). The root must be named kObjectName and may hold
    // texts "network", "format", "placement", "countdown" and a button "Close".
    using ViewBuilder = std::function<engine::GameObject*()>;
    static void SetViewBuilder(ViewBuilder builder);

    // False, with nothing called back, when there is no scene or another
    // test advert is on screen: the network reports a display failure.
    static bool Show(TestAdvertRequest request);
    static TestAdvert* Current() { return s_current; }

    // What the close button does: ends the advert now (a rewarded one not yet
    // earned is forfeited). Ignored while an interstitial's close button is
    // still hidden.
    void Close();
    bool CanClose() const;
    bool Rewarded() const { return rewarded_; }
    double Elapsed() const { return elapsed_; }
    const TestAdvertRequest& request() const { return request_; }

    void Update() override;
    void OnDestroy() override;

private:
    void Begin(TestAdvertRequest request);
    void Finish();
    void Refresh();

    TestAdvertRequest request_;
    double elapsed_ = 0;
    bool rewarded_ = false;
    bool finished_ = false;
    float timeScaleBefore_ = 1;
    engine::GameObject* view_ = nullptr;
    engine::Button* close_ = nullptr;
    engine::Text* countdown_ = nullptr;

    static inline TestAdvert* s_current = nullptr;
};

}  // namespace platform::standin
