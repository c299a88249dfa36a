/*
 * Plays the game scene by feeding it pointer input and stepping it, one decision at a time. Decide
 * lets any device fault that is due happen, then gives the turn to the advert on screen, else to
 * the board, else to a button, and ends by stepping the scene for a short while. The choices and
 * timings share one seeded generator, so adding, removing or reordering a draw changes everything
 * a seed does afterwards. Due times are held on the unscaled clock, and the counts grow as things
 * happen.
 */
#include "tools/soak/SoakBot.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasMapping.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/BusMovement.h"
#include "gameplay/GameConstants.h"
#include "gameplay/GameController.h"
#include "platform/standin/TestAdvert.h"
#include "tools/GameDriver.h"
#include "tools/StrategyPlayer.h"
#include "ui/screens/ShowRewardedController.h"

namespace {

// An object counts as within itself, so a hit on the button's own graphic passes just as a hit on
// its child label does.
bool IsWithin(const engine::GameObject* object, const engine::GameObject* ancestor) {
    for (; object; object = object->parent())
        if (object == ancestor) return true;
    return false;
}

// A rewarded-advert button carries its placement on itself or an ancestor.
bool IsRewardButton(const engine::GameObject& button) {
    for (const engine::GameObject* o = &button; o; o = o->parent())
        if (o->GetComponent<ShowRewardedController>()) return true;
    return false;
}

struct Pressable {
    engine::Button* button;
    glm::vec2 centre;
};

// Buttons a tap on their centre would press now: active, interactable and
// not covered, as a player's finger finds them.
std::vector<Pressable> PressableButtons(engine::Scene& scene) {
    std::vector<Pressable> found;
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events || !events->isActiveAndEnabled()) return found;
    // One buffer serves the whole walk, so it has to be emptied for each object.
    std::vector<engine::Button*> buttons;
    scene.ForEachObject([&](engine::GameObject& object) {
        if (!object.activeInHierarchy()) return;
        buttons.clear();
        object.GetComponents(buttons);
        for (engine::Button* b : buttons) {
            if (!b->IsInteractable()) continue;
            auto* rect = object.GetComponent<engine::RectTransform>();
            if (!rect) continue;
            // The raycast takes a screen point, so the rectangle is mapped from canvas to screen
            // space first.
            const glm::vec2 centre = engine::CanvasMapping::Current().ToScreenRect(rect->canvasRect()).center();
            engine::GameObject* hit = events->RaycastTopmost(centre);
            // When a popup lies over the button, the topmost hit belongs to the popup's own branch
            // and the button is left out.
            if (hit && IsWithin(hit, &object)) found.push_back({b, centre});
            break;
        }
    });
    return found;
}

bool InPlay() {
    const GameController* gc = GameController::Instance;
    return gc && gc->GetGamePlayData().isPlay && !gc->GetGamePlayData().isEndGame;
}

}  // namespace

SoakBot::SoakBot(engine::Scene& scene, SoakSettings settings, std::uint32_t seed, Pause pause)
    : scene_(scene), settings_(settings), random_(seed), pause_(std::move(pause)) {
    const double now = engine::Time::unscaledTime();
    // An interval of zero or less turns the fault off: the clock never reaches infinity, so
    // DeviceFaults needs no separate switch.
    nextOutage_ = settings_.outageEvery > 0 ? now + Exponential(settings_.outageEvery)
                                            : std::numeric_limits<double>::infinity();
    nextPause_ = settings_.pauseEvery > 0 ? now + Exponential(settings_.pauseEvery)
                                          : std::numeric_limits<double>::infinity();
    lastProgress_ = now;
}

// Reachability is set on the shared Device, not on the bot, so an outage still running would
// otherwise outlive it.
SoakBot::~SoakBot() {
    if (!online_) SetOnline(true);
}

// Turns an even draw into an exponential waiting time. Using 1 - Uniform() keeps zero out of the
// logarithm; with a mean of 60 s, a draw of 0.5 gives about 41.6 s.
double SoakBot::Exponential(double mean) { return -mean * std::log(1.0 - Uniform()); }

void SoakBot::SetOnline(bool online) {
    online_ = online;
    engine::Device::Mutable().internetReachability =
        online ? engine::NetworkReachability::ViaLocalAreaNetwork : engine::NetworkReachability::NotReachable;
    engine::Trace::Emit("network", {{"online", online}});
}

void SoakBot::DeviceFaults(double now) {
    if (!online_ && now >= outageEnds_) {
        SetOnline(true);
        // The next gap is timed from the reconnection, so outages cannot overlap.
        nextOutage_ = now + Exponential(settings_.outageEvery);
    } else if (online_ && now >= nextOutage_) {
        // Lasts 0.5 to 1.5 times the setting: 20 s gives 10 to 30 s, 20 on average.
        const double length = settings_.outageLength * (0.5 + Uniform());
        outageEnds_ = now + length;
        ++counts_.outages;
        counts_.secondsOffline += length;
        SetOnline(false);
    }
    // While an advert's own screen is up the game is already in the
    // background, as far as the phone tells it: leaving and coming back
    // returns to the advert, and the game hears of it only when it closes.
    if (now >= nextPause_ && !platform::standin::TestAdvert::Current()) {
        // A pause that falls due during an advert is not dropped: nextPause_ stays in the past, so
        // it happens at the first decision without one.
        const double away = settings_.pauseLength * Uniform();
        ++counts_.pauses;
        counts_.secondsAway += away;
        pause_(away);
        nextPause_ = now + Exponential(settings_.pauseEvery);
    }
}

void SoakBot::Decide() {
    ++counts_.decisions;
    const double now = engine::Time::unscaledTime();
    DeviceFaults(now);

    if (platform::standin::TestAdvert* advert = platform::standin::TestAdvert::Current()) {
        WatchAdvert(*advert);
        // Watching counts as progress, so a long advert is not taken for a stall.
        lastProgress_ = now;
    } else {
        // Forgotten once no advert is up, so a later one at the same address still gets its own
        // closing time.
        advert_ = nullptr;
        bool acted = false;
        // Starts as Blocked so that being out of play, or losing the button-rate draw, leads on to
        // PressButton. Only Busy leaves the turn without any action.
        Board board = Board::Blocked;
        if (InPlay() && Uniform() >= settings_.buttonRate) {
            board = TapVehicle();
            acted = board == Board::Tapped;
        }
        if (board == Board::Blocked) acted = PressButton();
        if (acted) lastProgress_ = now;
    }

    if (now - lastProgress_ > kStallSeconds) {
        ++counts_.stalls;
        engine::Trace::Emit("soak", {{"action", "stall"}, {"seconds", now - lastProgress_}});
        // Restarting the clock gives the reloaded scene a full kStallSeconds before another stall
        // can be counted.
        lastProgress_ = now;
        if (engine::Scene::HasBuilder(GameConstants::SCENE_NAME_GAME_PLAY))
            scene_.LoadScene(GameConstants::SCENE_NAME_GAME_PLAY);
    }
    // The extra fixed step makes time advance even when the gap draws zero. With a gap of 1 s and
    // a step of 0.02 s, 1 to 51 frames run.
    RunFrames(settings_.decisionGap * Uniform() + scene_.fixedStep());
}

void SoakBot::WatchAdvert(platform::standin::TestAdvert& advert) {
    if (advert_ != &advert) {
        // A new advert: how long this player looks at it.
        advert_ = &advert;
        const auto& request = advert.request();
        const double earliest = request.rewarded ? request.rewardAfter : request.closeDelay;
        // The factor 0.9 keeps the planned close short of the reward: for a reward after 30 s it
        // falls before 27 s.
        if (request.rewarded && Uniform() < settings_.earlyCloseRate) closeAt_ = 0.9 * earliest * Uniform();
        else closeAt_ = earliest + settings_.advertWatch * Uniform();
    }
    if (advert.Elapsed() < closeAt_) return;
    // Judged by the advert's state now, not by the plan: the reward may have been earned between
    // two decisions. An early close does not wait for CanClose; any other close is tried again
    // next decision.
    const bool early = advert.request().rewarded && !advert.Rewarded();
    if (!early && !advert.CanClose()) return;
    ++counts_.advertsClosed;
    if (early) ++counts_.earlyCloses;
    advert.Close();
    advert_ = nullptr;
}

SoakBot::Board SoakBot::TapVehicle() {
    GameDriver driver(scene_);
    if (!driver.FreeSlot()) return Board::Blocked;
    if (!driver.Settled()) return Board::Busy;
    std::vector<BusMovement*> leavable = driver.Leavable();
    if (leavable.empty()) return Board::Blocked;
    std::size_t pick = 0;
    if (Uniform() < settings_.mistakeRate) {
        pick = std::uniform_int_distribution<std::size_t>(0, leavable.size() - 1)(random_);
        ++counts_.mistakes;
    } else {
        std::vector<int> colours;
        colours.reserve(leavable.size());
        for (const BusMovement* v : leavable) colours.push_back(v->id);
        // The colours were gathered in the order of the vehicles, so the index fits both lists.
        pick = StrategyPlayer::Pick(StrategyPlayer::Strategy::Greedy, colours, driver.HeadColor(), random_);
    }
    glm::vec2 point;
    if (!driver.ScreenPointOn(*leavable[pick], point)) return Board::Blocked;
    ++counts_.vehicleTaps;
    driver.TapAt(*leavable[pick], point);
    return Board::Tapped;
}

bool SoakBot::PressButton() {
    std::vector<Pressable> buttons = PressableButtons(scene_);
    // The draw below needs a non-empty list, as size() - 1 would wrap round at zero.
    if (buttons.empty()) return false;
    const Pressable& chosen = buttons[std::uniform_int_distribution<std::size_t>(0, buttons.size() - 1)(random_)];
    ++counts_.buttonPresses;
    // Read before the tap, because Tap steps the scene and the button may not survive that.
    if (IsRewardButton(chosen.button->gameObject())) ++counts_.rewardButtonPresses;
    Tap(chosen.centre.x, chosen.centre.y);
    return true;
}

// Press and release are each followed by a step, so the scene runs one frame with the pointer down
// and one with it up.
void SoakBot::Tap(float x, float y) {
    const glm::vec2 point{x, y};
    engine::Input::PointerMoved(point);
    engine::Input::PointerPressed(point);
    scene_.Step(scene_.fixedStep());
    engine::Input::PointerReleased(point);
    scene_.Step(scene_.fixedStep());
}

void SoakBot::RunFrames(double seconds) {
    // Rounds to the nearest whole step; less than half a step runs nothing.
    const auto frames = static_cast<long>(std::lround(seconds / scene_.fixedStep()));
    for (long i = 0; i < frames; ++i) scene_.Step(scene_.fixedStep());
}
