// Random play on every built-in level: taps on vehicles, slots, bare ground
// and the HUD's booster buttons (sort, shuffle, VIP, with boosters granted)
// through the real input path, with random waits, and the play's
// bookkeeping checked after every frame, the seats left per colour against
// the passengers left per colour among it. When a play ends (won, or out of
// space and given up) the scene must be back where it started: no routine
// of that play left running and every vehicle and passenger back in its
// pool. Then the next play starts in the same scene, so leaks add up.
//
// It plays on a phone's screen (1080 x 1920 at 420 dpi) with the HUD's
// bottom banner up, and before every tap checks that every vehicle standing
// in the lot shows above the booster bar and the banner, so each one can
// still be tapped.
//
// Seeded per level: a failure names the level, the seed and the tap, and
// replays exactly.

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "GamePlayFixture.h"
#include "data/SystemData.h"
#include "engine/BoxCollider.h"
#include "engine/ParticleSystem.h"
#include "engine/ui/CanvasMapping.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/BaseEmojiController.h"
#include "gameplay/Helicopter.h"
#include "kit/ads/AdmobAdsMediation.h"
#include "kit/ads/AdsMediationController.h"
#include "kit/ads/AdsMediationFactory.h"
#include "kit/common/QVNMainThreadDispatcher.h"
#include "game/EventDispatcher.h"
#include "game/RandomSeeds.h"
#include "level/ConveyorBelt.h"
#include "level/PoolManager.h"
#include "level/TimedObject.h"
#include "platform/admob/AdPlaceholders.h"
#include "platform/admob/BannerView.h"
#include "platform/admob/MobileAds.h"
#include "ui/kit/BaseBox.h"

namespace monkey_test {
namespace {

#ifdef CURBSIDE_SANITIZED
constexpr int kTaps = 150;
#else
constexpr int kTaps = 2000;
#endif
constexpr std::uint32_t kSeed = 20261223;
// Sort, shuffle and VIP.
constexpr int kBoosterKinds = 3;

}  // namespace

class MonkeyTest : public GamePlayFixture, public ::testing::WithParamInterface<int> {
protected:
    // Steps one frame and checks the play after it; false once a check failed.
    bool Frame() {
        Step();
        CheckPlay();
        return !HasFailure();
    }

    bool Frames(int n) {
        for (int i = 0; i < n; ++i)
            if (!Frame()) return false;
        return true;
    }

    bool Tap(glm::vec2 screen) {
        engine::Input::PointerMoved(screen);
        engine::Input::PointerPressed(screen);
        if (!Frame()) return false;
        engine::Input::PointerReleased(screen);
        return Frame();
    }

    // The lowest screen height (pixels from the bottom) a tap point may
    // have: above the shown booster bar and every banner on screen.
    float ClearOfHudAndBanner() {
        float clear = 0;
        if (!boosters_) {
            scene.ForEachObject([this](engine::GameObject& o) {
                if (!boosters_ && o.name() == "Boosters" && o.parent() && o.parent()->name() == "GameCanvas")
                    boosters_ = &o;
            });
        }
        if (boosters_ && boosters_->activeInHierarchy()) {
            const engine::Rect bar = engine::CanvasMapping::Current().ToScreenRect(
                boosters_->GetComponent<engine::RectTransform>()->canvasRect());
            clear = std::max(clear, bar.y + bar.height);
        }
        for (const auto& view : platform::admob::BannerView::LiveViews()) {
            if (!view->IsVisible() || !view->IsLoaded() || view->IsMediumRectangle()) continue;
            const engine::Rect banner = platform::admob::AdPlaceholders::PanelRect(*view);
            clear = std::max(clear, banner.y + banner.height);
            ++bannerChecks_;
        }
        return clear;
    }

    // Every vehicle that stands in the lot (its collider on, not yet parked)
    // can be tapped: its tap point is on screen above the HUD and the banner.
    void CheckVehiclesTappable() {
        if (!GameController::Instance || !play().isPlay) return;
        const float clear = ClearOfHudAndBanner();
        for (const BusMovement* v : Gather().vehicles) {
            if (!v->boxCollider || !v->boxCollider->enabled() || v->IsEnteredParkingLot()) continue;
            const glm::vec3 s = engine::Camera::main()->WorldToScreenPoint(v->transform().position());
            EXPECT_GT(s.y, clear) << v->gameObject().Path() << " stands under the booster bar or the banner (tap "
                                  << tap_ << ")";
            EXPECT_LT(s.y, static_cast<float>(engine::Screen::height())) << v->gameObject().Path() << " is off screen";
        }
    }

    bool TapGround(glm::vec3 world) {
        const glm::vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return Tap({s.x, s.y});
    }

    template <typename T>
    std::vector<T*> Active() {
        std::vector<T*> all;
        scene.ForEachObject([&all](engine::GameObject& o) {
            if (!o.activeInHierarchy()) return;
            if (auto* c = o.GetComponent<T>()) all.push_back(c);
        });
        return all;
    }

    // What is live in the scene. The checks run every frame, and looking
    // components up on every object is what would cost the most, so the
    // objects that carry them are found again only when objects were made
    // or destroyed (pools never destroy theirs during a play).
    struct Live {
        std::vector<const Passenger*> passengers;
        std::vector<const BusMovement*> vehicles;
        std::set<const LevelVehicle*> riding;
        std::vector<const ConveyorBelt*> belts;
        std::vector<const Garage*> garages;
    };
    Live Gather() {
        std::size_t objects = 0;
        scene.ForEachObject([&objects](engine::GameObject&) { ++objects; });
        if (objects != cachedObjects_) {
            cachedObjects_ = objects;
            passengers_.clear();
            vehicles_.clear();
            belts_.clear();
            garages_.clear();
            scene.ForEachObject([this](engine::GameObject& o) {
                if (auto* g = o.GetComponent<Garage>()) garages_.push_back(g);
                if (auto* p = o.GetComponent<Passenger>()) passengers_.push_back(p);
                if (auto* v = o.GetComponent<BusMovement>()) vehicles_.push_back(v);
                if (auto* b = o.GetComponent<ConveyorBelt>()) belts_.push_back(b);
            });
        }
        Live live;
        for (const Passenger* p : passengers_)
            if (p->gameObject().activeInHierarchy()) live.passengers.push_back(p);
        for (const BusMovement* v : vehicles_)
            if (v->gameObject().activeInHierarchy()) live.vehicles.push_back(v);
        for (const ConveyorBelt* b : belts_) {
            if (!b->gameObject().activeInHierarchy()) continue;
            live.riding.insert(b->carsShow.begin(), b->carsShow.end());
            live.belts.push_back(b);
        }
        for (const Garage* g : garages_)
            if (g->gameObject().activeInHierarchy()) live.garages.push_back(g);
        return live;
    }

    // The play's bookkeeping, after any frame.
    void CheckPlay() {
        if (!GameController::Instance) return;
        const GamePlayData& d = play();
        SCOPED_TRACE(::testing::Message() << "frame " << engine::Time::frameCount() << ", tap " << tap_);
        EXPECT_GE(d.countPassengerMoveToBus, 0);
        EXPECT_GE(d.countParkingBusy, 0);
        EXPECT_GE(d.countBusInParking, 0);
        EXPECT_GE(d.carLeft, 0);
        if (!d.isPlay) return;
        const int open = static_cast<int>(play().Unlocked().size());
        EXPECT_LE(d.countParkingBusy, open + 1) << "busy slots beyond the open ones and the VIP slot";

        // Every passenger is in the line, on its way to a seat, seated, or
        // taken out of the line for the VIP vehicle and waiting for its turn
        // to be sent (they are sent one after another). One taken while it
        // still walked along the line walks on to its old place meanwhile,
        // so what tells the two apart is being sent to a seat, not walking.
        std::set<const Passenger*> line(d.queuePassenger.begin(), d.queuePassenger.end());
        EXPECT_EQ(line.size(), d.queuePassenger.size()) << "a passenger stands twice in the line";
        const Live live = Gather();
        const BusMovement* vip = d.parkingVip ? d.parkingVip->GetBusMovement() : nullptr;
        int boarding = 0;
        int waitingForVip = 0;
        for (const Passenger* p : live.passengers) {
            const bool inLine = line.contains(p);
            const bool seated = p->IsSeated();
            const bool walking = !inLine && !seated && p->IsBoarding();
            const bool waiting = !inLine && !seated && !p->IsBoarding() && vip;
            EXPECT_EQ(int(inLine) + int(seated) + int(walking) + int(waiting), 1)
                << p->gameObject().Path() << ": line " << inLine << ", seated " << seated << ", moving " << p->isMove;
            if (walking) {
                EXPECT_TRUE(p->isMove) << p->gameObject().Path() << " was sent to a seat and stands still";
                ++boarding;
            }
            if (inLine || seated) {
                EXPECT_FALSE(p->IsBoarding()) << p->gameObject().Path() << " is sent to a seat but stays in the line";
            }
            if (waiting) ++waitingForVip;
        }
        if (vip) {
            EXPECT_LE(waitingForVip, vip->maxSeat - vip->countPassenger) << "more wait for the VIP vehicle than it seats";
        }
        for (const Passenger* p : d.queuePassenger)
            EXPECT_TRUE(p->gameObject().activeInHierarchy()) << "an inactive passenger stands in the line";
        EXPECT_EQ(boarding, d.countPassengerMoveToBus) << "passengers on their way to a seat";

        // Every vehicle is in exactly one state.
        const std::set<const LevelVehicle*>& riding = live.riding;
        std::map<const BusMovement*, int> inSlots;
        for (const BusParking* s : play().Unlocked())
            if (s->GetBusMovement()) ++inSlots[s->GetBusMovement()];
        if (d.parkingVip && d.parkingVip->GetBusMovement()) ++inSlots[d.parkingVip->GetBusMovement()];
        for (const BusMovement* v : live.vehicles) {
            const bool collider = v->boxCollider && v->boxCollider->enabled();
            const bool entered = v->IsEnteredParkingLot();
            const bool moving = v->IsMove();
            const bool onBelt = riding.contains(v);
            const bool standing = !moving && !entered && collider && !onBelt;
            const bool lifted = !moving && !entered && !collider && Helicopter::Instance &&
                                Helicopter::Instance->IsWorking && Helicopter::Instance->bus == v;
            const bool carried = !moving && !entered && onBelt && !lifted;
            const bool bumping = moving && !entered && collider;
            const bool driving = moving && !entered && !collider;
            const bool parked = !moving && entered;
            const bool leaving = moving && entered;
            EXPECT_EQ(int(standing) + int(carried) + int(lifted) + int(bumping) + int(driving) + int(parked) +
                          int(leaving),
                      1)
                << v->gameObject().Path() << ": moving " << moving << ", entered " << entered << ", collider "
                << collider << ", on belt " << onBelt;
            if (parked) {
                EXPECT_EQ(inSlots[v], 1) << v->gameObject().Path() << " is parked but not in one slot";
            }
            EXPECT_LE(inSlots[v], 1) << v->gameObject().Path() << " sits in two slots";
            EXPECT_LE(Riders(*v), v->maxSeat) << v->gameObject().Path() << " carries more riders than seats";
        }
        CheckSeatsMatchTheLine(live, vip, waitingForVip);
    }

    // Every colour's unclaimed seats (on the vehicles about, in garages and
    // on belts, where a belt vehicle stands for its entry until it reaches
    // a slot) equal that colour's passengers still in the line. A boarding
    // of the wrong colour, or a line rebuilt wrong, makes the level
    // unwinnable and shows here at once.
    void CheckSeatsMatchTheLine(const Live& live, const BusMovement* vip, int waitingForVip) {
        static constexpr int kSeatsBySize[] = {4, 6, 10};
        std::map<int, int> seats;
        for (const Garage* g : live.garages)
            for (std::size_t i = static_cast<std::size_t>(g->countSpawnCar); i < g->cars.size(); ++i)
                seats[g->cars[i].carColor] += kSeatsBySize[g->cars[i].carSize];
        for (const ConveyorBelt* b : live.belts)
            for (std::size_t i = 0; i < b->carInfos.size(); ++i)
                if (!b->IsEmptied(static_cast<int>(i))) seats[b->carInfos[i].carColor] += kSeatsBySize[b->carInfos[i].carSize];
        for (const BusMovement* v : live.vehicles) {
            const bool onItsBelt = v->indexInConveyorBelt >= 0 && !v->isEnteredParkingLot;
            if (!onItsBelt && v->maxSeat > v->countPassenger) seats[v->id] += v->maxSeat - v->countPassenger;
        }
        std::erase_if(seats, [](const auto& kv) { return kv.second == 0; });
        std::map<int, int> line;
        for (int id : play().Colors()) ++line[id];
        if (vip && waitingForVip > 0) line[vip->id] += waitingForVip;
        EXPECT_EQ(seats, line) << "seats left per colour against passengers left per colour";
    }

    // Passengers under a vehicle, hidden ones included.
    static int Riders(const BusMovement& v) {
        std::vector<Passenger*> riders;
        v.gameObject().GetComponentsInChildren<Passenger>(riders, true);
        return static_cast<int>(riders.size());
    }

    // Once a play has ended and its popups are gone.
    void CheckEnded(std::size_t routineBaseline) {
        SCOPED_TRACE(::testing::Message() << "after play " << plays_ << ", tap " << tap_);
        EXPECT_EQ(GameRoutines(), routineBaseline) << "routines left running by the play";
        EXPECT_TRUE(Active<BusMovement>().empty()) << "vehicles left out of their pool";
        EXPECT_TRUE(Active<Passenger>().empty()) << "passengers left out of their pool";
        EXPECT_FALSE(gc().isVipActivate) << "the VIP booster stays armed";
        EXPECT_FALSE(play().parkingVip && play().parkingVip->gameObject().activeSelf()) << "the VIP slot stays shown";
        EXPECT_FALSE(Helicopter::Instance && Helicopter::Instance->gameObject().activeSelf()) << "the helicopter flies on";
        EXPECT_FALSE(gc().fxSort && gc().fxSort->isPlaying()) << "the sort's effect loops on";
        EXPECT_FALSE(gc().fxShuffle && gc().fxShuffle->isPlaying()) << "the shuffle's effect loops on";
        if (const BaseEmojiController* emojis = BaseEmojiController::Instance) {
            EXPECT_EQ(emojis->queueEmojiHappy.size() + emojis->queueEmojiSad.size(), emojis->emojis.size())
                << "emojis not given back";
        }
        int riders = 0;
        scene.ForEachObject([&riders](engine::GameObject& o) {
            if (const auto* v = o.GetComponent<BusMovement>()) riders += Riders(*v);
        });
        EXPECT_EQ(riders, 0) << "passengers left in pooled vehicles";
        // Each instance sits once in its pool's idle stack.
        std::map<std::string, int> instances;
        scene.ForEachObject([&instances](engine::GameObject& o) {
            if (o.GetComponent<BusMovement>() || o.GetComponent<Passenger>()) ++instances[o.name()];
        });
        for (const auto& [name, count] : instances) {
            auto pool = PoolManager::Instance->dicPools.find(name);
            ASSERT_NE(pool, PoolManager::Instance->dicPools.end()) << name;
            const auto& stack = pool->second->stack;
            EXPECT_EQ(static_cast<int>(stack.size()), count) << "idle " << name << " instances";
            EXPECT_EQ(std::set<engine::GameObject*>(stack.begin(), stack.end()).size(), stack.size())
                << name << " returned twice";
        }
    }

    // Routines running, less the kit's own that it started through its
    // main-thread dispatcher (the banner's refresh timer goes on after a
    // play, as on a phone).
    std::size_t GameRoutines() {
        std::size_t kit = 0;
        if (auto* dispatcher = QuorvaneFoundation::Common::QVNMainThreadDispatcher::TryGetInstance())
            kit = scene.routines().RunningCountOf(dispatcher);
        return scene.routines().RunningCount() - kit;
    }

    std::vector<engine::GameObject*> OpenPopups() {
        std::vector<engine::GameObject*> open;
        // The HUD and the home screen are boxes too, and toasts close by
        // themselves; only the popups that stop the play count.
        scene.ForEachObject([&open](engine::GameObject& o) {
            if (!o.activeInHierarchy() || !o.GetComponent<GameDevelopmentKit::Scripts::BaseBox>()) return;
            if (o.name().starts_with("Popup") && o.name() != "PopupText") open.push_back(&o);
        });
        return open;
    }

    // Ends the play (a win has ended already; anything else is given up),
    // closes the popups and checks that the play left nothing behind.
    bool EndPlay(std::size_t routineBaseline) {
        if (play().isPlay) gc().CancelGame();
        if (!Frames(60) || !CloseAllPopups() || !WaitForEffects()) return false;
        CheckEnded(routineBaseline);
        ++plays_;
        return !HasFailure();
    }

    // A toast shown, or a touch or hit effect started, just before the end
    // keeps its own timer running; they belong to the screen, not to the play.
    bool WaitForEffects() {
        for (int frame = 0; frame < 600; ++frame) {
            bool showing = false;
            scene.ForEachObject([&showing](engine::GameObject& o) {
                if (showing || !o.activeInHierarchy()) return;
                showing = o.name() == "PopupText" || o.GetComponent<TimedObject>();
            });
            if (!showing) return true;
            if (!Frame()) return false;
        }
        ADD_FAILURE() << "a toast or an effect stays up for ten seconds";
        return false;
    }

    // Taps the centre of the shown widget of that name (a HUD booster, a
    // popup's buy button), if there is one.
    bool TapButton(const std::string& name) {
        engine::GameObject* button = nullptr;
        scene.ForEachObject([&](engine::GameObject& o) {
            if (!button && o.activeInHierarchy() && o.name() == name && o.GetComponent<engine::RectTransform>())
                button = &o;
        });
        if (!button) return true;
        const glm::vec2 centre = engine::CanvasMapping::Current()
                                     .ToScreenRect(button->GetComponent<engine::RectTransform>()->canvasRect())
                                     .center();
        return Tap(centre);
    }

    bool OutOfSpace() {
        for (engine::GameObject* o : OpenPopups())
            if (o->name() == "PopupOutOfSpace" || o->name() == "PopupContinue") return true;
        return false;
    }

    // Closes whatever popups are up (a close may open the next one, as out
    // of space opens the continue offer) and lets their animations end.
    bool CloseAllPopups() {
        for (int round = 0; round < 8; ++round) {
            std::vector<engine::GameObject*> open = OpenPopups();
            if (open.empty()) return true;
            for (engine::GameObject* o : open) o->GetComponent<GameDevelopmentKit::Scripts::BaseBox>()->Close();
            if (!Frames(30)) return false;
        }
        ADD_FAILURE() << "popups keep opening";
        return false;
    }

    engine::GameObject* boosters_ = nullptr;
    int bannerChecks_ = 0;
    std::size_t cachedObjects_ = 0;
    std::vector<const Passenger*> passengers_;
    std::vector<const BusMovement*> vehicles_;
    std::vector<const ConveyorBelt*> belts_;
    std::vector<const Garage*> garages_;
    int tap_ = 0;
    int plays_ = 0;
};

TEST_P(MonkeyTest, RandomTapsKeepThePlayConsistent) {
    const int level = GetParam();
    const std::uint32_t seed = kSeed + static_cast<std::uint32_t>(level);
    SCOPED_TRACE(::testing::Message() << "level " << level << ", seed " << seed);
    std::mt19937 random(seed);
    RandomSeeds::SeedAll(seed);
    // Nothing here reads the trace, and building its lines costs more than
    // the frames themselves.
    engine::Trace::RemoveSink(traceSink);
    traceSink = 0;
    // Built-in levels: the overlay folder stays empty. The routines the
    // scene runs of its own accord start as it is built; the first frame
    // starts the play.
    engine::Prefs::SetInt("Level", level);
    // A phone's screen, so the banner takes a phone's share of it.
    struct PhoneScreen {
        int width = engine::Screen::width(), height = engine::Screen::height();
        float dpi = engine::Screen::dpi();
        PhoneScreen() { engine::Screen::Set(1080, 1920, 420.0f); }
        ~PhoneScreen() { engine::Screen::Set(width, height, dpi); }
    } phone;
    // The AdMob network as the app installs it, so the HUD's banner really
    // loads and shows (its stand-in answers from its worker); the primary
    // network fills nothing, so no full-screen advert breaks into the play.
    using QuorvaneFoundation::Ads::AdsMediationFactory;
    platform::admob::MobileAds::Reset();
    AdsMediationFactory::Install({
        .makePrimary = nullptr,
        .makeAdmob = [] { return std::make_unique<QuorvaneFoundation::Ads::AdmobAdsMediation>(); },
    });
    struct FactoryReset {
        ~FactoryReset() { AdsMediationFactory::Reset(); }
    } factoryReset;
    // The advert controller lives for the whole run (the kit object makes it
    // first, as the game starts); its availability watchdog is not the play's.
    QuorvaneFoundation::Ads::AdsMediationController::Instance();
    scene.Step(scene.fixedStep());
    scene.LoadScene("GamePlay");
    const std::size_t baseline = GameRoutines();
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(GameController::Instance);
    ASSERT_TRUE(play().isPlay);

    auto chance = [&random](double p) { return std::bernoulli_distribution(p)(random); };
    auto uniform = [&random](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };

    for (tap_ = 0; tap_ < kTaps && !HasFailure(); ++tap_) {
        // Now and then the player gives up at once, however young the play:
        // a replay in one go, or an end, checked, and a fresh start.
        if (play().isPlay && chance(0.005)) {
            gc().ReplayGame();
            ASSERT_TRUE(Frame());
            continue;
        }
        if (play().isEndGame || OutOfSpace() || chance(0.01)) {
            // Give up (or leave the win) and start the next play in the same scene.
            ASSERT_TRUE(EndPlay(baseline));
            engine::Prefs::SetInt("Level", level);
            GameDevelopmentKit::Scripts::EventDispatcher::Instance()->PostEvent(
                GameDevelopmentKit::Scripts::EventID::PlayGame, {});
            ASSERT_TRUE(Frame());
            ASSERT_TRUE(play().isPlay);
            continue;
        }
        // A booster or reward popup opened by a tap on the HUD: now and then
        // buy the booster with coins granted for it, otherwise dismiss it.
        if (!OpenPopups().empty()) {
            static const std::pair<const char*, const char*> kBuy[] = {{"PopupSort", "OnClickSortWithCoin"},
                                                                       {"PopupShuffle", "OnClickShuffleBusWithCoin"},
                                                                       {"PopupVipParking", "OnClickVipParkingWithCoin"}};
            for (const auto& [popup, buy] : kBuy) {
                const std::vector<engine::GameObject*> open = OpenPopups();
                const bool shown = std::any_of(open.begin(), open.end(), [&](auto* o) { return o->name() == popup; });
                if (shown && chance(0.5)) {
                    SystemData::SetCoin(SystemData::Coin() + 1000);
                    ASSERT_TRUE(Frames(30));  // let its fade end, so the tap lands
                    ASSERT_TRUE(TapButton(buy));
                }
            }
            ASSERT_TRUE(CloseAllPopups());
        }

        CheckVehiclesTappable();
        const double what = uniform(0, 1);
        if (what < 0.05) {
            // A booster at a random moment; most often there is one to spend.
            static const char* const kBoosters[] = {"OnClickSortBooster", "OnClickShuffleBooster", "OnClickVipParking"};
            const int which = std::uniform_int_distribution<int>(0, kBoosterKinds - 1)(random);
            const int granted = chance(0.8) ? 1 : 0;
            if (which == 0) SystemData::SetCountSortBooster(granted);
            if (which == 1) SystemData::SetCountShuffleBooster(granted);
            if (which == 2) SystemData::SetCountVipBooster(granted);
            ASSERT_TRUE(TapButton(kBoosters[which]));
        } else if (what < 0.6) {
            std::vector<BusMovement*> vehicles = Active<BusMovement>();
            if (!vehicles.empty()) {
                BusMovement* v = vehicles[std::uniform_int_distribution<std::size_t>(0, vehicles.size() - 1)(random)];
                ASSERT_TRUE(TapGround(v->transform().position()));
            }
        } else if (what < 0.75) {
            std::vector<BusParking*> slots = Active<BusParking>();
            if (!slots.empty()) {
                BusParking* s = slots[std::uniform_int_distribution<std::size_t>(0, slots.size() - 1)(random)];
                ASSERT_TRUE(TapGround(s->transform().position()));
            }
        } else {
            ASSERT_TRUE(TapGround({uniform(-9.0f, 9.0f), 0.0f, uniform(-13.5f, 7.1f)}));
        }
        // Mostly short waits, so taps land on moving things; now and then a
        // long one, so plays settle and reach their end.
        const double wait = chance(0.1) ? uniform(2.0f, 5.0f) : uniform(0.0f, 0.6f);
        ASSERT_TRUE(Frames(static_cast<int>(wait / scene.fixedStep())));
    }
    // The last play is ended too, so even a short run checks an end.
    ASSERT_TRUE(EndPlay(baseline));
    EXPECT_GT(bannerChecks_, 0) << "the HUD's banner never came up";
}

INSTANTIATE_TEST_SUITE_P(BuiltInLevels, MonkeyTest, ::testing::Range(1, 31),
                         [](const ::testing::TestParamInfo<int>& paramInfo) { return "Level" + std::to_string(paramInfo.param); });

}  // namespace monkey_test
