#include "engine/Tweens.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

enum class Kind : std::uint8_t { Position, LocalPosition, LocalScale, AnchoredPosition, SizeDelta, Color, Float };
enum class State : std::uint8_t { Free, Active, Dead };

constexpr std::uint8_t kAxisX = 1, kAxisY = 2, kAxisZ = 4, kAxisW = 8;
constexpr std::uint8_t kAxesXY = kAxisX | kAxisY, kAxesXYZ = kAxesXY | kAxisZ, kAxesAll = kAxesXYZ | kAxisW;

// Frame steps arrive as floats; summing them lands a hair short of round
// durations often enough that an exact comparison would end tweens a frame
// late now and then.
constexpr double kTimeSlack = 1e-5;

struct Slot {
    std::uint32_t generation = 1;
    State state = State::Free;
    Kind kind = Kind::Float;
    std::uint8_t axes = 0;
    bool unscaled = false;
    bool started = false;
    Ease ease = kDefaultEase;
    Scene* scene = nullptr;
    GameObject* object = nullptr;  // whose destruction kills the tween; null for Float
    const void* target = nullptr;  // what Kill(target) matches
    void* subject = nullptr;       // the Transform, RectTransform or Graphic written to
    glm::vec4 from{0.0f}, to{0.0f};
    double duration = 0, delay = 0, waited = 0, elapsed = 0;
    std::int64_t createdFrame = 0;
    std::function<void()> onComplete;
    std::function<void(float)> onValue;
};

struct SceneLink {
    Scene* scene;
    int hook;
};

struct Pool {
    // A deque, so a slot stays put while a callback makes new tweens.
    std::deque<Slot> slots;
    std::vector<std::uint32_t> free;
    std::vector<std::uint32_t> order;  // live and newly dead slots, in creation order
    std::vector<SceneLink> scenes;
    std::size_t active = 0;
    int busy = 0;  // user callbacks on the stack: slots must not be recycled
};

// Slots made with the pool: more tweens than this at once (a play has a few
// dozen) is what it takes for a new tween to allocate.
constexpr std::uint32_t kInitialSlots = 256;

// Never destroyed: scenes (and so tweens) may outlive static destruction.
Pool& P() {
    static Pool* pool = [] {
        auto* made = new Pool;
        made->slots.resize(kInitialSlots);
        made->free.reserve(kInitialSlots);
        made->order.reserve(kInitialSlots);
        // Handed out from the back, lowest index first.
        for (std::uint32_t i = kInitialSlots; i-- > 0;) made->free.push_back(i);
        return made;
    }();
    return *pool;
}

void Tick(Scene& scene);
void SceneGone(Scene* scene);

// Lives inside the scene's hook; the scene dropping its hooks is how the
// pool learns that the scene is gone.
struct SceneToken {
    explicit SceneToken(Scene* s) : scene(s) {}
    SceneToken(const SceneToken&) = delete;
    SceneToken& operator=(const SceneToken&) = delete;
    ~SceneToken() { SceneGone(scene); }
    Scene* scene;
};

// Put on every object a tween writes to. It is never enabled, so it costs
// nothing per frame; its destructor runs however the object goes away.
class TweenTargetGuard final : public Component {
public:
    TweenTargetGuard() { SetEnabled(false); }
    ~TweenTargetGuard() override;
};

void EnsureHooked(Scene& scene) {
    for (const SceneLink& link : P().scenes)
        if (link.scene == &scene) return;
    auto token = std::make_shared<SceneToken>(&scene);
    int id = scene.AddHook(Scene::Phase::LateUpdate, [token] { Tick(*token->scene); });
    P().scenes.push_back({&scene, id});
}

bool Matches(const Slot& s, std::uint32_t generation) { return s.state == State::Active && s.generation == generation; }

Slot* Find(std::uint32_t slot, std::uint32_t generation) {
    Pool& p = P();
    if (slot >= p.slots.size()) return nullptr;
    Slot& s = p.slots[slot];
    return Matches(s, generation) ? &s : nullptr;
}

glm::vec4 Read(const Slot& s) {
    switch (s.kind) {
        case Kind::Position: return glm::vec4(static_cast<Transform*>(s.subject)->position(), 0.0f);
        case Kind::LocalPosition: return glm::vec4(static_cast<Transform*>(s.subject)->localPosition(), 0.0f);
        case Kind::LocalScale: return glm::vec4(static_cast<Transform*>(s.subject)->localScale(), 0.0f);
        case Kind::AnchoredPosition:
            return glm::vec4(static_cast<RectTransform*>(s.subject)->anchoredPosition(), 0.0f, 0.0f);
        case Kind::SizeDelta: return glm::vec4(static_cast<RectTransform*>(s.subject)->sizeDelta(), 0.0f, 0.0f);
        case Kind::Color: return static_cast<Graphic*>(s.subject)->color();
        case Kind::Float: return s.from;
    }
    return s.from;
}

// Writes the tweened axes only, so an axis tween leaves the rest to others.
void Write(Slot& s, const glm::vec4& value) {
    if (s.kind == Kind::Float) {
        if (s.onValue) s.onValue(value.x);  // may kill or make tweens
        return;
    }
    glm::vec4 v = s.axes == kAxesAll ? value : Read(s);
    for (int a = 0; a < 4; ++a)
        if (s.axes & (1u << a)) v[a] = value[a];
    switch (s.kind) {
        case Kind::Position: static_cast<Transform*>(s.subject)->SetPosition(glm::vec3(v)); break;
        case Kind::LocalPosition: static_cast<Transform*>(s.subject)->SetLocalPosition(glm::vec3(v)); break;
        case Kind::LocalScale: static_cast<Transform*>(s.subject)->SetLocalScale(glm::vec3(v)); break;
        case Kind::AnchoredPosition: static_cast<RectTransform*>(s.subject)->SetAnchoredPosition(glm::vec2(v)); break;
        case Kind::SizeDelta: static_cast<RectTransform*>(s.subject)->SetSizeDelta(glm::vec2(v)); break;
        case Kind::Color: static_cast<Graphic*>(s.subject)->SetColor(v); break;
        case Kind::Float: break;
    }
}

void MarkDead(Slot& s) {
    s.state = State::Dead;
    ++s.generation;  // handles go stale at once
    --P().active;
}

// Jumps to the end and runs the completion, whose callback may do anything,
// including making a tween that lands in a fresh slot.
void Complete(std::uint32_t index) {
    Pool& p = P();
    Write(p.slots[index], p.slots[index].to);
    Slot& s = p.slots[index];
    if (s.state != State::Active) return;  // the last value's callback killed it
    std::function<void()> done = std::move(s.onComplete);
    s.onComplete = nullptr;
    MarkDead(s);
    if (done) done();
}

// Returns dead slots to the free list, once no callback can still be
// running out of one of them.
void Sweep() {
    Pool& p = P();
    if (p.busy > 0) return;
    std::size_t w = 0;
    for (std::uint32_t index : p.order) {
        Slot& s = p.slots[index];
        if (s.state == State::Active) {
            p.order[w++] = index;
        } else if (s.state == State::Dead) {
            s.state = State::Free;
            s.onComplete = nullptr;
            s.onValue = nullptr;
            s.subject = nullptr;
            s.object = nullptr;
            s.target = nullptr;
            p.free.push_back(index);
        }
    }
    p.order.resize(w);
}

template <typename Pick>
int KillWhere(Pick pick, bool complete) {
    Pool& p = P();
    ++p.busy;
    int killed = 0;
    for (std::size_t i = 0; i < p.order.size(); ++i) {
        std::uint32_t index = p.order[i];
        Slot& s = p.slots[index];
        if (s.state != State::Active || !pick(s)) continue;
        ++killed;
        if (complete) {
            Complete(index);
        } else {
            MarkDead(s);
        }
    }
    --p.busy;
    Sweep();
    return killed;
}

void Tick(Scene& scene) {
    Pool& p = P();
    const double scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    const std::int64_t frame = Time::frameCount();
    ++p.busy;
    // Tweens made by callbacks during this pass wait for the next frame.
    const std::size_t count = p.order.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t index = p.order[i];
        Slot& s = p.slots[index];
        if (s.state != State::Active || s.scene != &scene || s.createdFrame == frame) continue;
        double step = s.unscaled ? unscaled : scaled;
        if (!s.started) {
            s.waited += step;
            if (s.waited + kTimeSlack < s.delay) continue;
            step = std::max(0.0, s.waited - s.delay);
            s.started = true;
            s.from = Read(s);
        }
        s.elapsed += step;
        if (s.elapsed + kTimeSlack >= s.duration) {
            Complete(index);
            continue;
        }
        float f = EaseValue(s.ease, static_cast<float>(s.elapsed / s.duration));
        Write(s, s.from + (s.to - s.from) * f);
    }
    --p.busy;
    Sweep();
}

void SceneGone(Scene* scene) {
    Pool& p = P();
    std::erase_if(p.scenes, [scene](const SceneLink& l) { return l.scene == scene; });
    KillWhere([scene](const Slot& s) { return s.scene == scene; }, false);
}

TweenTargetGuard::~TweenTargetGuard() {
    GameObject* self = &gameObject();
    KillWhere([self](const Slot& s) { return s.object == self; }, false);
}

struct Made {
    std::uint32_t slot = UINT32_MAX, generation = 0;
};

Made Make(Kind kind, GameObject* object, const void* target, void* subject, const glm::vec4& to, float duration,
          std::uint8_t axes) {
    Scene* scene = object ? &object->scene() : Scene::Current();
    if (!scene) {
        Log::Error("A tween couldn't be started because there is no scene to run it");
        return {};
    }
    EnsureHooked(*scene);
    if (object) Tweens::Prepare(*object);

    Pool& p = P();
    std::uint32_t index;
    if (!p.free.empty()) {
        index = p.free.back();
        p.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(p.slots.size());
        p.slots.emplace_back();
    }
    Slot& s = p.slots[index];
    std::uint32_t generation = s.generation;
    s = Slot{};  // every field a previous use touched
    s.generation = generation;
    s.state = State::Active;
    s.kind = kind;
    s.axes = axes;
    s.scene = scene;
    s.object = object;
    s.target = target;
    s.subject = subject;
    s.to = to;
    s.duration = duration > 0.0f ? duration : 0.0;
    s.createdFrame = Time::frameCount();
    p.order.push_back(index);
    ++p.active;
    return {index, generation};
}

const void* TargetOf(const Component& c) { return &c; }

}  // namespace

// Tween ------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    if (Slot* s = Find(slot_, generation_)) s->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (Slot* s = Find(slot_, generation_); s && !s->started) s->delay = seconds > 0.0f ? seconds : 0.0;
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (Slot* s = Find(slot_, generation_)) s->unscaled = unscaled;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (Slot* s = Find(slot_, generation_)) s->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    std::uint32_t slot = slot_, generation = generation_;
    if (!Find(slot, generation)) return;
    KillWhere([&](const Slot& s) { return &s == &P().slots[slot] && s.generation == generation; }, complete);
}

bool Tween::IsActive() const { return Find(slot_, generation_) != nullptr; }

// Tweens -----------------------------------------------------------------------

Tween Tweens::Wrap(std::uint32_t slot, std::uint32_t generation) { return Tween(slot, generation); }

namespace {
Tween WrapMade(Made m) { return Tweens::Wrap(m.slot, m.generation); }
}  // namespace

Tween Tweens::Move(Transform& target, const glm::vec3& to, float duration) {
    return WrapMade(Make(Kind::Position, &target.gameObject(), &target, &target, glm::vec4(to, 0.0f), duration, kAxesXYZ));
}

Tween Tweens::LocalMove(Transform& target, const glm::vec3& to, float duration) {
    return WrapMade(Make(Kind::LocalPosition, &target.gameObject(), &target, &target, glm::vec4(to, 0.0f), duration, kAxesXYZ));
}

void Tweens::Prepare(GameObject& object) {
    if (!object.GetComponent<TweenTargetGuard>()) object.AddComponent<TweenTargetGuard>();
}

Tween Tweens::Scale(Transform& target, const glm::vec3& to, float duration) {
    return WrapMade(Make(Kind::LocalScale, &target.gameObject(), &target, &target, glm::vec4(to, 0.0f), duration, kAxesXYZ));
}

Tween Tweens::AnchorPos(RectTransform& target, const glm::vec2& to, float duration) {
    return WrapMade(Make(Kind::AnchoredPosition, &target.gameObject(), TargetOf(target), &target, glm::vec4(to, 0.0f, 0.0f),
                duration, kAxesXY));
}

Tween Tweens::AnchorPosX(RectTransform& target, float to, float duration) {
    return WrapMade(Make(Kind::AnchoredPosition, &target.gameObject(), TargetOf(target), &target, glm::vec4(to, 0, 0, 0),
                duration, kAxisX));
}

Tween Tweens::AnchorPosY(RectTransform& target, float to, float duration) {
    return WrapMade(Make(Kind::AnchoredPosition, &target.gameObject(), TargetOf(target), &target, glm::vec4(0, to, 0, 0),
                duration, kAxisY));
}

Tween Tweens::SizeDelta(RectTransform& target, const glm::vec2& to, float duration) {
    return WrapMade(Make(Kind::SizeDelta, &target.gameObject(), TargetOf(target), &target, glm::vec4(to, 0.0f, 0.0f),
                duration, kAxesXY));
}

Tween Tweens::Color(Graphic& target, const glm::vec4& to, float duration) {
    return WrapMade(Make(Kind::Color, &target.gameObject(), TargetOf(target), &target, to, duration, kAxesAll));
}

Tween Tweens::Fade(Graphic& target, float toAlpha, float duration) {
    return WrapMade(Make(Kind::Color, &target.gameObject(), TargetOf(target), &target, glm::vec4(0, 0, 0, toAlpha), duration,
                kAxisW));
}

Tween Tweens::Float(const void* target, float from, float to, float duration, std::function<void(float)> onValue) {
    Made made = Make(Kind::Float, nullptr, target, nullptr, glm::vec4(to, 0, 0, 0), duration, kAxisX);
    if (Slot* s = Find(made.slot, made.generation)) {
        s->from = glm::vec4(from, 0, 0, 0);
        s->onValue = std::move(onValue);
    }
    return Wrap(made.slot, made.generation);
}

int Tweens::Kill(const Transform& target, bool complete) { return KillTarget(&target, complete); }

int Tweens::Kill(const Component& target, bool complete) { return KillTarget(TargetOf(target), complete); }

int Tweens::KillTarget(const void* target, bool complete) {
    if (!target) return 0;
    return KillWhere([target](const Slot& s) { return s.target == target; }, complete);
}

int Tweens::KillAll(bool complete) {
    return KillWhere([](const Slot&) { return true; }, complete);
}

std::size_t Tweens::ActiveCount() { return P().active; }

std::size_t Tweens::PoolSize() { return P().slots.size(); }

}  // namespace engine
