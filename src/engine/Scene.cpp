/*
 * Owns the object tree and drives the frames: Step runs hooks, Start, Update, routines and
 * LateUpdate, then frees what was destroyed and performs loads. A Destroy during a frame or a
 * lifecycle notice only marks, deactivates and queues the object; FlushDestroyed frees it later,
 * when the loops over objects are done. Components that leave play become nulls in live_ and
 * pendingStart_, so index loops stay valid until Compact closes the gaps in live_.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <cmath>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"

namespace engine {
namespace {
std::unordered_map<std::string, Scene::Builder>& Builders() {
    static std::unordered_map<std::string, Scene::Builder> builders;
    return builders;
}
}  // namespace

Scene::Scene() : previous_(s_current) {
    s_current = this;
    Time::Reset();
}

Scene::~Scene() {
    routines_.StopAll();
    // Tear down in reverse creation order, with the usual notices, so that
    // components can unregister from services that outlive them.
    BeginNotices();
    for (std::size_t i = roots_.size(); i-- > 0;) {
        if (i < roots_.size() && roots_[i]) DestroyNow(roots_[i].get());
    }
    EndNotices();
    roots_.clear();
    if (s_current == this) s_current = previous_;
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
    GameObject* raw = owned.get();
    raw->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(std::move(owned));
    raw->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    return raw;
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    if (inFrame_ || noticeDepth_ > 0) {
        // Deactivation is immediate, the memory is freed later. destroyed_ goes up before the
        // notices, so a second Destroy from within them returns at the top.
        object->destroyed_ = true;
        object->PropagateDeactivation();
        pendingDestroy_.push_back(object);
    } else {
        BeginNotices();
        DestroyNow(object);
        EndNotices();
    }
}

void Scene::EndNotices() {
    if (--noticeDepth_ > 0 || inFrame_) return;
    // Destruction sends notices of its own; whatever they destroy queues up
    // behind and is taken by the same loop.
    ++noticeDepth_;
    FlushDestroyed();
    --noticeDepth_;
}

namespace {
// OnDestroy for a subtree, children first (last child first).
void NotifyDestroyed(GameObject& o, RoutineRunner& routines) {
    for (std::size_t i = o.childCount(); i-- > 0;) NotifyDestroyed(*o.GetChild(i), routines);
    for (auto& c : o.components()) {
        routines.StopAllOf(c.get());
        c->NotifyDestroyedOnce();
    }
}
}  // namespace

void Scene::DestroyNow(GameObject* object) {
    object->destroyed_ = true;
    object->PropagateDeactivation();
    NotifyDestroyed(*object, routines_);
    // Looked up after the notices, since they may have changed the sibling list. The pointer is
    // taken out before the erase, so the object's destructor runs when the list is already
    // consistent.
    auto& siblings = object->parent_ ? object->parent_->children_ : roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [object](auto& p) { return p.get() == object; });
    if (it != siblings.end()) {
        std::unique_ptr<GameObject> doomed = std::move(*it);
        siblings.erase(it);
    }
}

void Scene::AddLive(Component& c) {
    c.liveIndex_ = static_cast<std::int32_t>(live_.size());
    live_.push_back(&c);
    ++liveCount_;
    if (!c.started_) pendingStart_.push_back(&c);
}

// Entries are nulled, not erased, because Step may be indexing both lists right now. liveCount_
// therefore gives the true number while live_.size() still includes the gaps.
void Scene::RemoveLive(Component& c) {
    if (c.liveIndex_ >= 0 && static_cast<std::size_t>(c.liveIndex_) < live_.size() && live_[c.liveIndex_] == &c)
        live_[c.liveIndex_] = nullptr;
    c.liveIndex_ = -1;
    --liveCount_;
    std::replace(pendingStart_.begin(), pendingStart_.end(), &c, static_cast<Component*>(nullptr));
}

// Closes the gaps in place and keeps the order: [a, null, b] becomes [a, b] and b's liveIndex_
// goes from 2 to 1. Must not run while a loop indexes live_.
void Scene::Compact() {
    std::size_t w = 0;
    for (std::size_t r = 0; r < live_.size(); ++r) {
        if (Component* c = live_[r]) {
            c->liveIndex_ = static_cast<std::int32_t>(w);
            live_[w++] = c;
        }
    }
    live_.resize(w);
}

void Scene::Step(double unscaledStep) {
    inFrame_ = true;
    Time::Advance(unscaledStep);
    Input::BeginFrame();
    RunHooks(Phase::EarlyUpdate);

    // Start: only those that were live when the frame began.
    std::size_t starting = pendingStart_.size();
    for (std::size_t i = 0; i < starting; ++i) {
        Component* c = pendingStart_[i];
        if (c && c->live_ && !c->started_) {
            // Set before the call: if Start disables and re-enables its component, AddLive must
            // not queue it again.
            c->started_ = true;
            c->Start();
        }
    }
    // Start calls may have appended entries, so only the handled front goes. With 3 handled and 2
    // added, those 2 wait for the next frame.
    pendingStart_.erase(pendingStart_.begin(), pendingStart_.begin() + static_cast<std::ptrdiff_t>(starting));

    std::size_t count = live_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = live_[i];
        // count includes components that came to life during the Start loop; started_ holds them
        // back until the next frame.
        if (c && c->started_) c->Update();
    }

    routines_.Tick();

    RunHooks(Phase::LateUpdate);
    count = live_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = live_[i];
        if (c && c->started_) c->LateUpdate();
    }

    RunHooks(Phase::EndOfFrame);
    // Runs before Compact because destruction can leave nulls in live_, and with inFrame_ still
    // set, so a Destroy from OnDestroy joins the queue.
    FlushDestroyed();
    Compact();
    inFrame_ = false;
    AdvanceAsyncLoads();
    if (!pendingLoad_.empty()) {
        std::string name = std::move(pendingLoad_);
        pendingLoad_.clear();
        PerformLoad(name);
    }
}

namespace {
// The queued objects still in the scene that no queued ancestor takes with
// it: a queued object's subtree goes with it, so the walk stops there.
void CollectDoomed(GameObject& o, std::vector<GameObject*>& out) {
    if (o.destroyed()) {
        out.push_back(&o);
        return;
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) CollectDoomed(*o.GetChild(i), out);
}
}  // namespace

void Scene::FlushDestroyed() {
    // Destroying may queue more (OnDestroy destroying others): loop until done.
    while (!pendingDestroy_.empty()) {
        // The swap leaves an empty queue for whatever this batch destroys, so flushing_ does not
        // change while it is walked.
        flushing_.swap(pendingDestroy_);
        // One walk of the scene for the whole batch. Its entries are only
        // compared, never followed: one may have gone with an object
        // destroyed earlier (queued from that object's OnDestroy).
        doomed_.clear();
        for (auto& root : roots_) CollectDoomed(*root, doomed_);
        std::sort(doomed_.begin(), doomed_.end());
        for (GameObject* o : flushing_)
            if (std::binary_search(doomed_.begin(), doomed_.end(), o)) DestroyNow(o);
        flushing_.clear();
    }
}

void Scene::RunFor(double seconds) {
    // Rounds to whole frames: at a step of 1/60, 0.5 s gives 30 frames and 0.02 s (1.2 steps)
    // gives 1.
    long frames = std::lround(seconds / fixedStep_);
    for (long i = 0; i < frames; ++i) Step(fixedStep_);
}

bool Scene::RunUntil(const std::function<bool()>& done, double timeout) {
    double end = Time::unscaledTime() + timeout;
    while (!done()) {
        // done is tested first, so success on the last frame beats the timeout. The tolerance
        // absorbs error from summing steps, which could otherwise cost an extra frame.
        if (Time::unscaledTime() >= end - 1e-9) return false;
        Step(fixedStep_);
    }
    return true;
}

int Scene::AddHook(Phase phase, Hook hook) {
    hooks_.push_back({nextHookId_, phase, std::move(hook)});
    return nextHookId_++;
}

void Scene::RemoveHook(int id) {
    std::erase_if(hooks_, [id](const HookEntry& h) { return h.id == id; });
}

void Scene::RunHooks(Phase phase) {
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].phase == phase) hooks_[i].hook();
    }
}

void Scene::RegisterBuilder(const std::string& name, Builder builder) { Builders()[name] = std::move(builder); }
bool Scene::HasBuilder(const std::string& name) { return Builders().count(name) != 0; }

bool Scene::LoadScene(const std::string& name) {
    if (!HasBuilder(name)) {
        Log::Errorf("Scene '{}' couldn't be loaded because it has not been registered", name);
        return false;
    }
    if (inFrame_) {
        // A later request in the same frame replaces this one; true means accepted, not yet
        // loaded.
        pendingLoad_ = name;
    } else {
        PerformLoad(name);
    }
    return true;
}

std::shared_ptr<AsyncOperation> Scene::LoadSceneAsync(const std::string& name) {
    if (!HasBuilder(name)) {
        Log::Errorf("Scene '{}' couldn't be loaded because it has not been registered", name);
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>(name);
    asyncLoads_.push_back(operation);
    return operation;
}

void Scene::AdvanceAsyncLoads() {
    if (asyncLoads_.empty()) return;
    // Only the front load moves; a plain LoadScene asked for in this frame
    // comes after it.
    std::shared_ptr<AsyncOperation> front = asyncLoads_.front();
    // With 3 frames, progress reads 1/3, 2/3, then all of kReadyProgress; the earliest takeover is
    // at the end of the fourth frame.
    if (front->framesLoaded_ < asyncLoadFrames_) {
        ++front->framesLoaded_;
        // Exactly the ready reading on the last frame: callers compare with it.
        front->progress_ = front->framesLoaded_ == asyncLoadFrames_
                               ? AsyncOperation::kReadyProgress
                               : AsyncOperation::kReadyProgress * static_cast<float>(front->framesLoaded_) /
                                     static_cast<float>(asyncLoadFrames_);
        return;
    }
    // A load held here also holds those queued behind it.
    if (!front->allowSceneActivation) return;
    // Dequeued before the builder runs, since that may queue loads itself; the local front keeps
    // the operation alive. done_ is set last, when the new scene stands.
    asyncLoads_.erase(asyncLoads_.begin());
    PerformLoad(front->sceneName_);
    front->progress_ = 1.0f;
    front->done_ = true;
}

void Scene::PerformLoad(const std::string& name) {
    BeginNotices();
    for (std::size_t i = roots_.size(); i-- > 0;) {
        // Only a root's persistent_ counts: a child marked so still goes with its root.
        if (i < roots_.size() && !roots_[i]->persistent_) DestroyNow(roots_[i].get());
    }
    EndNotices();
    activeName_ = name;
    Builders()[name](*this);
}

void Scene::SendApplicationPause(bool paused) {
    std::size_t count = live_.size();
    // Unlike Update, this also reaches components that have not started.
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = live_[i]) c->OnApplicationPause(paused);
}

// visit must not add objects to the tree or remove them: the walk holds iterators into the child
// lists.
void Scene::ForEachObject(const std::function<void(GameObject&)>& visit) const {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        visit(o);
        for (auto& c : o.children_) walk(*c);
    };
    for (auto& r : roots_) walk(*r);
}

}  // namespace engine
