#include "engine/ui/EventSystem.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/CanvasMapping.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawOrder.h"

namespace engine {

namespace {

template <typename Handler>
bool HasLiveHandler(const GameObject& object) {
    for (auto& c : object.components())
        if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return true;
    return false;
}

// The hit object itself or the nearest ancestor that handles the event.
template <typename Handler>
GameObject* FindHandlerObject(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent())
        if (HasLiveHandler<Handler>(*o)) return o;
    return nullptr;
}

// Handlers are gathered before any runs: a handler may add components or
// deactivate the object, and each one is asked again just before its turn.
template <typename Handler, typename Send>
void SendToHandlers(GameObject& object, Send send) {
    Handler* handlers[8];
    std::size_t count = 0;
    for (auto& c : object.components()) {
        if (count == std::size(handlers)) break;
        if (auto* h = dynamic_cast<Handler*>(c.get())) handlers[count++] = h;
    }
    for (std::size_t i = 0; i < count; ++i) {
        auto* component = dynamic_cast<Component*>(handlers[i]);
        if (component && component->isActiveAndEnabled()) send(*handlers[i]);
    }
}

}  // namespace

EventSystem::~EventSystem() {
    if (s_current == this) s_current = nullptr;
}

void EventSystem::Awake() {
    if (s_current && s_current != this) {
        Log::Warningf("There are 2 event systems in the scene ('{}' and '{}'); only the first one is used",
                      s_current->gameObject().name(), gameObject().name());
        inert_ = true;
        return;
    }
    s_current = this;
    // The game's screens hold a few hundred graphics at most; with this
    // room a hit test allocates nothing when a bigger popup opens.
    drawOrder_.reserve(kGraphicsReserved);
    hits_.reserve(kGraphicsReserved);
}

void EventSystem::OnEnable() {
    if (inert_) return;
    Scene& scene = gameObject().scene();
    pressHook_ = scene.AddHook(Scene::Phase::EarlyUpdate, [this] { ProcessPress(); });
    releaseHook_ = scene.AddHook(Scene::Phase::LateUpdate, [this] { ProcessRelease(); });
}

void EventSystem::OnDisable() {
    if (inert_) return;
    Scene& scene = gameObject().scene();
    scene.RemoveHook(pressHook_);
    scene.RemoveHook(releaseHook_);
    pressHook_ = releaseHook_ = 0;
    CancelPress();
}

void EventSystem::RaycastAll(glm::vec2 screenPos, std::vector<RaycastResult>& out) const {
    out.clear();
    CanvasMapping mapping = CanvasMapping::Current();
    if (!mapping.screenRect().Contains(screenPos)) return;  // in the letterbox
    glm::vec2 canvasPoint = mapping.ToCanvas(screenPos);
    UIDrawOrder::Collect(gameObject().scene(), drawOrder_);
    for (std::size_t i = drawOrder_.size(); i-- > 0;) {
        Graphic* g = drawOrder_[i];
        if (!g->raycastTarget()) continue;
        if (g->rectTransform().canvasRect().Contains(canvasPoint)) out.push_back({g, &g->gameObject()});
    }
}

GameObject* EventSystem::RaycastTopmost(glm::vec2 screenPos) const {
    RaycastAll(screenPos, hits_);
    return hits_.empty() ? nullptr : hits_.front().gameObject;
}

bool EventSystem::StillInScene(const GameObject* object) const {
    // Only addresses are compared: a pointer kept from an earlier frame may
    // refer to an object destroyed since, and must not be followed blindly.
    bool found = false;
    gameObject().scene().ForEachObject([&](GameObject& o) { found = found || (&o == object && !o.destroyed()); });
    return found;
}

void EventSystem::ProcessPress() {
    if (!Input::GetPointerDown()) return;
    if (pressed_) CancelPress();  // a down without an up in between: the old press is lost
    glm::vec2 position = Input::pointerDownPosition();
    GameObject* hit = RaycastTopmost(position);
    if (!hit) return;

    GameObject* downObject = FindHandlerObject<IPointerDownHandler>(hit);
    clickObject_ = FindHandlerObject<IPointerClickHandler>(hit);
    pressObject_ = downObject ? downObject : clickObject_;
    pressPosition_ = position;
    pressed_ = pressObject_ != nullptr;
    if (!downObject) return;

    PointerEventData data{position, position, hit, pressObject_};
    SendToHandlers<IPointerDownHandler>(*downObject, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::ProcessRelease() {
    if (!pressed_ || !Input::GetPointerUp()) return;
    pressed_ = false;
    glm::vec2 position = Input::pointerUpPosition();
    // The hit is taken before the up is sent, so an up that hides the element
    // does not steal its own click.
    GameObject* hit = RaycastTopmost(position);
    GameObject* clickAtRelease = hit ? FindHandlerObject<IPointerClickHandler>(hit) : nullptr;

    PointerEventData data{position, pressPosition_, hit, pressObject_};
    if (StillInScene(pressObject_))
        SendToHandlers<IPointerUpHandler>(*pressObject_, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (clickObject_ && clickAtRelease == clickObject_ && StillInScene(clickObject_))
        SendToHandlers<IPointerClickHandler>(*clickObject_, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    pressObject_ = clickObject_ = nullptr;
}

void EventSystem::CancelPress() {
    if (!pressed_) return;
    pressed_ = false;
    GameObject* target = pressObject_;
    pressObject_ = clickObject_ = nullptr;
    if (!StillInScene(target)) return;
    PointerEventData data{Input::pointerPosition(), pressPosition_, nullptr, target};
    SendToHandlers<IPointerUpHandler>(*target, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
}

}  // namespace engine
