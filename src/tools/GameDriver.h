#pragma once
// Drives the real game scene as a player's hand would, for the tools that
// play levels headless (autoplay, the strategy players): it steps frames on
// the fixed clock, says when the play has settled, which vehicles stand
// where a tap would send them to a slot, and taps one through the input
// path (a pointer press and release on a screen point that meets it).
//
//   GameDriver driver(scene);
//   driver.RunUntil([&] { return driver.Settled() && driver.FreeSlot(); }, 30.0);
//   for (BusMovement* v : driver.Leavable()) ...
//   driver.TapAt(*v, point);   // true when it drove off for a slot
//
// It watches the log and the trace from construction: the first error line
// and the out-of-space popup.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ScopedConnection.h"

namespace engine {
class Scene;
}
class BusMovement;

class GameDriver {
public:
    explicit GameDriver(engine::Scene& scene);
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    void Frame();
    // Steps frames until `done` holds (true) or `seconds` of game time pass
    // or the play is lost (false).
    bool RunUntil(const std::function<bool()>& done, double seconds);

    bool won() const;
    bool lost() const { return outOfSpace_; }
    // "out of space", with the first error the game logged if any.
    std::string LostReason() const;

    // Nothing the next tap depends on is under way: no drive, bump or
    // pull-out, no boarding, no head of the queue still walking up.
    bool Settled() const;
    bool FreeSlot() const;
    // The colour of the passenger at the head of the queue; -1 when none.
    int HeadColor() const;

    // Every vehicle of the scene, active or not.
    const std::vector<BusMovement*>& Vehicles() const;
    // Vehicles a tap would send to a slot now: standing still, their way out
    // clear by the game's own sweep, a belt's only while inside the lot, and
    // with a screen point that takes the tap.
    std::vector<BusMovement*> Leavable() const;

    static bool StandingStill(const BusMovement& v);
    static bool Driving(const BusMovement& v);
    static bool WayOutClear(const BusMovement& v);
    // A screen point whose ray meets this vehicle first and no UI.
    bool ScreenPointOn(const BusMovement& v, glm::vec2& point) const;

    // Presses and releases at `point` (told to the tap recorder first), then
    // reports whether `vehicle` drove off for a slot.
    bool TapAt(const BusMovement& vehicle, glm::vec2 point);

private:
    engine::Scene& scene_;
    bool outOfSpace_ = false;
    std::string firstError_;
    engine::ScopedConnection popups_;
    engine::ScopedConnection errors_;
    mutable std::size_t objectCount_ = 0;
    mutable std::vector<BusMovement*> vehicles_;
};
