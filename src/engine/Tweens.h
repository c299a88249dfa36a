#pragma once
// Tweens: values that glide to a target over time, with an easing curve.
//
// - Every tween has a target (the transform, rectangle or graphic it moves)
//   and `Kill(target)` stops every tween of that target at once.
// - A tween starts from the value its property has when it starts (after
//   its delay) and ends exactly on the value it was given.
// - Tweens advance once per frame in the late phase of the frame loop
//   (after Update and routines), on game time or, when asked, unscaled time.
//   A tween made during a frame takes its first step in the next frame.
// - Destroying the object a tween moves kills the tween silently. A tween
//   goes on while its object is inactive, as the value is still the caller's.
// - Tween records are pooled: once the pool has grown to the peak number of
//   tweens alive at once, making tweens allocates nothing.

#include <cstddef>
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "engine/Tween.h"

namespace engine {

class Component;
class GameObject;
class Graphic;
class RectTransform;
class Transform;

class Tweens {
public:
    // World position.
    static Tween Move(Transform& target, const glm::vec3& to, float duration);
    static Tween LocalMove(Transform& target, const glm::vec3& to, float duration);
    static Tween Scale(Transform& target, const glm::vec3& to, float duration);
    static Tween Scale(Transform& target, float to, float duration) { return Scale(target, glm::vec3(to), duration); }

    static Tween AnchorPos(RectTransform& target, const glm::vec2& to, float duration);
    // One axis only; the other stays free for other code to move.
    static Tween AnchorPosX(RectTransform& target, float to, float duration);
    static Tween AnchorPosY(RectTransform& target, float to, float duration);
    static Tween SizeDelta(RectTransform& target, const glm::vec2& to, float duration);

    static Tween Color(Graphic& target, const glm::vec4& to, float duration);
    // Alpha only; red, green and blue stay as they are.
    static Tween Fade(Graphic& target, float toAlpha, float duration);

    // Any float, handed to `onValue` each step. `target` only names the tween
    // for Kill and may be anything; nothing watches its lifetime, so kill the
    // tween before whatever `onValue` touches goes away.
    static Tween Float(const void* target, float from, float to, float duration,
                       std::function<void(float)> onValue);

    // Readies an object for tweens ahead of time: an object's first tween
    // otherwise attaches the watch that kills its tweens when it goes away.
    static void Prepare(GameObject& object);

    // Kill every tween of a target; returns how many there were. `complete`
    // first jumps each to its end value and runs its completion.
    static int Kill(const Transform& target, bool complete = false);
    static int Kill(const Component& target, bool complete = false);
    static int KillTarget(const void* target, bool complete = false);
    static int KillAll(bool complete = false);

    // Tweens waiting or moving.
    static std::size_t ActiveCount();
    // Tween records held by the pool, busy or free.
    static std::size_t PoolSize();

    // Engine only: a handle to a pooled record.
    static Tween Wrap(std::uint32_t slot, std::uint32_t generation);
};

}  // namespace engine
