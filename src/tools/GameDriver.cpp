#include "tools/GameDriver.h"

#include <cmath>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Trace.h"
#include "engine/ui/EventSystem.h"
#include "gameplay/BusMovement.h"
#include "gameplay/BusParking.h"
#include "gameplay/Clicker.h"
#include "gameplay/GameConstants.h"
#include "gameplay/GameController.h"
#include "gameplay/Passenger.h"
#include "tools/Autoplay.h"
#include "tools/LotExit.h"

// Autoplay keeps its tap recorder private; the driver is what presses.
class AutoplayDriverAccess {
public:
    static const Autoplay::TapRecorder& Recorder() { return Autoplay::s_recorder; }
};

namespace {
// A belt vehicle is tapped only this far inside the lot's side edges, so
// that its whole box stands on ground the exit rule treats as the lot.
constexpr float kBeltMargin = 1.0f;
}  // namespace

GameDriver::GameDriver(engine::Scene& scene) : scene_(scene) {
    popups_ = engine::Trace::Connect([this](const engine::Trace::Json& line) {
        if (line.value("type", "") == "popup" && line.value("action", "") == "show" &&
            line.value("name", "") == "PopupOutOfSpace")
            outOfSpace_ = true;
    });
    // The first error line of a play: the likeliest cause of a loss.
    errors_ = engine::Log::Connect([this](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error && firstError_.empty()) firstError_ = std::string(text);
    });
}

void GameDriver::Frame() { scene_.Step(scene_.fixedStep()); }

bool GameDriver::RunUntil(const std::function<bool()>& done, double seconds) {
    const long frames = std::lround(seconds / scene_.fixedStep());
    for (long i = 0; i < frames; ++i) {
        if (done()) return true;
        if (lost()) return false;
        Frame();
    }
    return done();
}

bool GameDriver::won() const {
    const GameController* gc = GameController::Instance;
    // Not the win popup: level 3 asks for a rating before it.
    return gc && gc->GetGamePlayData().pass && gc->GetGamePlayData().isEndGame;
}

std::string GameDriver::LostReason() const {
    std::string text = "out of space";
    if (!firstError_.empty()) text += " (first error: " + firstError_ + ")";
    return text;
}

bool GameDriver::Driving(const BusMovement& v) {
    // A drive to a slot turns the collider off; a bump keeps it on.
    return v.IsEnteredParkingLot() || (v.IsMove() && v.boxCollider && !v.boxCollider->enabled());
}

bool GameDriver::StandingStill(const BusMovement& v) {
    return v.gameObject().activeInHierarchy() && !v.IsMove() && !v.IsEnteredParkingLot() && v.boxCollider &&
           v.boxCollider->enabled();
}

// The tapped vehicle's sweep, as the vehicle makes it on a tap.
bool GameDriver::WayOutClear(const BusMovement& v) {
    const engine::Transform& t = v.transform();
    const glm::vec3 half = v.boxCollider->size() * t.lossyScale() * 0.5f;
    engine::RaycastHit hit;
    return !engine::Physics::BoxCast(t.position() + v.boxCollider->center(), half, t.forward(), hit, t.rotation(),
                                     BusMovement::kSweepDistance, GameLayer::Bus() | GameLayer::Obstacle());
}

// Looking components up on every object each frame would cost more than the
// frame itself, so the list is made again only when objects were made or
// destroyed (a pool grows; pools never destroy during a play).
const std::vector<BusMovement*>& GameDriver::Vehicles() const {
    std::size_t objects = 0;
    scene_.ForEachObject([&objects](engine::GameObject&) { ++objects; });
    if (objects != objectCount_) {
        objectCount_ = objects;
        vehicles_.clear();
        scene_.ForEachObject([this](engine::GameObject& o) {
            if (auto* v = o.GetComponent<BusMovement>()) vehicles_.push_back(v);
        });
    }
    return vehicles_;
}

bool GameDriver::Settled() const {
    const GameController* gc = GameController::Instance;
    if (!gc) return false;
    const GamePlayData& d = gc->GetGamePlayData();
    if (!d.isPlay || d.countPassengerMoveToBus != 0 || !gc->ListBusOut.empty()) return false;
    if (!d.queuePassenger.empty() && d.queuePassenger.front()->isMove) return false;
    for (const BusMovement* v : Vehicles())
        if (v->gameObject().activeInHierarchy() && v->IsMove()) return false;
    for (const BusParking* slot : d.Unlocked()) {
        // A full vehicle that has not begun to pull out yet.
        const BusMovement* v = slot->GetBusMovement();
        if (v && v->IsReady()) return false;
    }
    return true;
}

bool GameDriver::FreeSlot() const {
    const GameController* gc = GameController::Instance;
    if (!gc) return false;
    for (const BusParking* slot : gc->gamePlayData().Unlocked())
        if (!slot->ParkingSpaceIsTaken()) return true;
    return false;
}

int GameDriver::HeadColor() const {
    const GameController* gc = GameController::Instance;
    if (!gc || gc->gamePlayData().queuePassenger.empty()) return -1;
    return gc->gamePlayData().queuePassenger.front()->id;
}

std::vector<BusMovement*> GameDriver::Leavable() const {
    std::vector<BusMovement*> found;
    glm::vec2 point;
    for (BusMovement* v : Vehicles()) {
        if (!StandingStill(*v)) continue;
        if (v->indexInConveyorBelt >= 0) {
            const float x = v->transform().position().x;
            if (x < LotExit::kLeft + kBeltMargin || x > LotExit::kRight - kBeltMargin) continue;
        }
        if (WayOutClear(*v) && ScreenPointOn(*v, point)) found.push_back(v);
    }
    return found;
}

// The top face's centre usually, but a taller neighbour or a HUD button can
// cover it, so a few points across the face are tried.
bool GameDriver::ScreenPointOn(const BusMovement& v, glm::vec2& point) const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !v.boxCollider) return false;
    const engine::BoxCollider::Bounds b = v.boxCollider->bounds();
    const int mask = GameLayer::Bus() | GameLayer::ElementGame() | GameLayer::Obstacle();
    engine::EventSystem* events = engine::EventSystem::current();
    // Centre first, then outwards; the far half first, as it sits higher on
    // the screen, away from the booster bar.
    static constexpr float kAcross[] = {0.0f, 0.45f, -0.45f, 0.9f, -0.9f};
    static constexpr float kAlong[] = {0.0f, 0.45f, 0.9f, -0.45f, -0.9f};
    for (float sz : kAlong) {
        for (float sx : kAcross) {
            const glm::vec3 world{b.center.x + sx * b.extents.x, b.max().y, b.center.z + sz * b.extents.z};
            const glm::vec3 screen = camera->WorldToScreenPoint(world);
            const glm::vec2 p{screen.x, screen.y};
            if (screen.z <= 0 || p.x < 0 || p.y < 0 || p.x > static_cast<float>(engine::Screen::width()) ||
                p.y > static_cast<float>(engine::Screen::height()))
                continue;
            if (events && events->IsPointerOverUI(p)) continue;
            engine::RaycastHit hit;
            if (!engine::Physics::Raycast(camera->ScreenPointToRay(p), Clicker::kRayLength, mask, hit)) continue;
            if (!hit.collider || &hit.collider->gameObject() != &v.gameObject()) continue;
            point = p;
            return true;
        }
    }
    return false;
}

bool GameDriver::TapAt(const BusMovement& vehicle, glm::vec2 point) {
    if (const Autoplay::TapRecorder& record = AutoplayDriverAccess::Recorder()) record(point);
    engine::Input::PointerMoved(point);
    engine::Input::PointerPressed(point);
    Frame();
    engine::Input::PointerReleased(point);
    Frame();
    return Driving(vehicle);
}
