/*
 * Puts one advert at a time on screen and steers it by elapsed unscaled time. Show builds or
 * creates the object, adds the component and calls Begin, which claims `s_current`, wires the
 * named widgets and pauses the game if asked; Update then adds up the time, grants the reward and
 * may close by itself. The close button and the timer both end in Finish, while OnDestroy covers a
 * teardown that Finish did not start. `finished_` tells those two ways out apart.
 */
#include "platform/standin/TestAdvert.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace platform::standin {
namespace {

TestAdvert::ViewBuilder& Builder() {
    static TestAdvert::ViewBuilder builder;
    return builder;
}

// The layout may nest its widgets as it likes; they are found by name.
engine::GameObject* FindDescendant(engine::GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    // Depth first, and the root's own name is not tested.
    for (std::size_t i = 0; i < root->childCount(); ++i) {
        engine::GameObject* child = root->GetChild(i);
        if (child->name() == name) return child;
        if (engine::GameObject* found = FindDescendant(child, name)) return found;
    }
    return nullptr;
}

void SetText(engine::GameObject* root, std::string_view child, std::string_view text) {
    engine::GameObject* object = FindDescendant(root, child);
    if (auto* label = object ? object->GetComponent<engine::Text>() : nullptr) label->SetText(text);
}

void TracePopup(std::string_view action) {
    if (!engine::Trace::Enabled()) return;
    engine::Trace::Emit("popup", {{"name", TestAdvert::kObjectName}, {"action", action}});
}

}  // namespace

void TestAdvert::SetViewBuilder(ViewBuilder builder) { Builder() = std::move(builder); }

bool TestAdvert::Show(TestAdvertRequest request) {
    if (!engine::Scene::Current()) return false;
    if (s_current) {
        engine::Log::Warningf("{} {} cannot show: another test advert is on screen", request.network,
                              request.format);
        return false;
    }
    engine::GameObject* view = Builder() ? Builder()() : nullptr;
    engine::GameObject* object = view ? view : engine::GameObject::Create(kObjectName);
    if (!object) return false;
    object->SetActive(true);
    auto* advert = object->AddComponent<TestAdvert>();
    // Must precede Begin, which looks up the widgets through `view_`; null makes it skip them.
    advert->view_ = view;
    advert->Begin(std::move(request));
    return true;
}

void TestAdvert::Begin(TestAdvertRequest request) {
    request_ = std::move(request);
    s_current = this;
    if (view_) {
        engine::GameObject* close = FindDescendant(view_, "Close");
        close_ = close ? close->GetComponent<engine::Button>() : nullptr;
        if (close_) close_->onClick.Add(engine::Delegate<void()>(this, &TestAdvert::Close));
        engine::GameObject* countdown = FindDescendant(view_, "countdown");
        countdown_ = countdown ? countdown->GetComponent<engine::Text>() : nullptr;
        SetText(view_, "network", request_.network);
        SetText(view_, "format", request_.format);
        SetText(view_, "placement",
                request_.placement.empty() ? std::string("no placement") : "placement: " + request_.placement);
    }
    TracePopup("show");
    if (request_.pauseGame) {
        // Kept so that a game running at 0.5 goes back to 0.5 and not to 1.
        timeScaleBefore_ = engine::Time::timeScale();
        engine::Time::SetTimeScale(0);
    }
    // The advert's own screen covers the game, as an activity of its own does.
    gameObject().scene().SendApplicationPause(true);
    Refresh();
}

// An interstitial with `closeDelay` 3 cannot close at 2.9 seconds but can at 3.0; a rewarded
// advert can at once.
bool TestAdvert::CanClose() const { return request_.rewarded || elapsed_ >= request_.closeDelay; }

void TestAdvert::Close() {
    if (finished_ || !CanClose()) return;
    Finish();
}

void TestAdvert::Update() {
    if (finished_) return;
    elapsed_ += engine::Time::unscaledDeltaTime();
    // Tested before the automatic close, so a frame that passes both times still earns the reward
    // first.
    if (request_.rewarded && !rewarded_ && elapsed_ >= request_.rewardAfter) {
        rewarded_ = true;
        if (request_.onRewarded) request_.onRewarded();
    }
    if (request_.autoClose >= 0 && elapsed_ >= request_.autoClose) {
        Finish();
        return;
    }
    Refresh();
}

void TestAdvert::Refresh() {
    if (close_) close_->gameObject().SetActive(CanClose());
    if (!countdown_) return;
    if (request_.rewarded) {
        // Rounded up: a reward after 5 seconds with 1.2 elapsed leaves 3.8 and shows 4, and the
        // last part of a second shows 1.
        const double left = std::ceil(request_.rewardAfter - elapsed_);
        countdown_->SetText(rewarded_ ? std::string("Reward earned") : fmt::format("Reward in {}", left));
    } else {
        const double left = std::ceil(request_.closeDelay - elapsed_);
        countdown_->SetText(CanClose() ? std::string() : fmt::format("Close in {}", left));
    }
}

void TestAdvert::Finish() {
    // Set first: OnDestroy, which follows from the Destroy below, then returns at once instead of
    // closing a second time.
    finished_ = true;
    if (s_current == this) s_current = nullptr;
    if (request_.pauseGame) engine::Time::SetTimeScale(timeScaleBefore_);
    gameObject().scene().SendApplicationPause(false);
    TracePopup("close");
    // Outside a frame the object goes at once, and this component with it.
    std::function<void()> onClosed = std::move(request_.onClosed);
    engine::GameObject::Destroy(&gameObject());
    // Comes last, since it may show the next advert: `s_current` is already free, and the next one
    // saves the restored time scale rather than this advert's 0.
    if (onClosed) onClosed();
}

void TestAdvert::OnDestroy() {
    if (finished_) return;
    // Torn down with its scene while on screen: the network still hears the
    // close, and the time scale comes back, but the scene hears nothing more.
    finished_ = true;
    if (s_current == this) s_current = nullptr;
    if (request_.pauseGame) engine::Time::SetTimeScale(timeScaleBefore_);
    if (request_.onClosed) request_.onClosed();
}

}  // namespace platform::standin
