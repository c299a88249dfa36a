#pragma once
// The scene: every object of the running game, and the frame loop that drives
// them.
//
// Lifecycle, written once and enforced here and in GameObject.cpp:
// - Awake runs once per component, the first time its object is active in the
//   hierarchy (at AddComponent on an active object, otherwise at the first
//   activation). Awake and OnEnable run component by component, in the order
//   the components were added; objects are visited parent first.
// - OnEnable runs each time a component becomes enabled on an active object;
//   OnDisable each time that ends (object deactivated, component disabled, or
//   destroyed). Deactivation visits parents first, too. Deactivating an object
//   stops the routines of all its components.
// - Start runs once, at the start of the first frame in which the component
//   is live, before any Update of that frame. A component that comes to life
//   during a frame gets Start (and its first Update) in the next frame.
// - OnDestroy runs for awoken components when their object is destroyed,
//   after OnDisable; children are destroyed before their parent.
//
// One frame, in order:
//   1. time advances by the clock's step
//   2. EarlyUpdate hooks (pointer input, web requests, main-thread queue)
//   3. Start of new components
//   4. Update of live components, in the order they came to life
//   5. routines whose wait has ended
//   6. LateUpdate hooks (tweens), then LateUpdate of live components
//   7. EndOfFrame hooks, then deferred destruction and scene loads
//
// Creating objects during a frame is allowed (they join from the next frame);
// destroying them is deferred to step 7, so no traversal sees a freed object.
// Outside a frame a Destroy happens at once, except from inside a lifecycle
// notice: then it waits until the outermost call that sent the notice
// (AddComponent, SetActive, SetParent, SetEnabled, Destroy) returns, because
// that call is still walking the object.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/Routine.h"
#include "engine/Time.h"

namespace engine {

class GameObject;
class Component;

class Scene {
public:
    enum class Phase { EarlyUpdate, LateUpdate, EndOfFrame };
    using Hook = std::function<void()>;
    using Builder = std::function<void(Scene&)>;

    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene that engine calls act on; the most recently made one.
    static Scene* Current() { return s_current; }

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    void Destroy(GameObject* object);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // One frame of `unscaledStep` seconds.
    void Step(double unscaledStep);
    // Frames on the fixed step until `seconds` of unscaled time have passed.
    void RunFor(double seconds);
    // Frames on the fixed step until `done` holds (checked after every frame);
    // false if `timeout` seconds passed first.
    bool RunUntil(const std::function<bool()>& done, double timeout);
    double fixedStep() const { return fixedStep_; }
    void SetFixedStep(double step) { fixedStep_ = step; }
    bool inFrame() const { return inFrame_; }

    RoutineRunner& routines() { return routines_; }

    // Returns an id for RemoveHook. Hooks run in the order added.
    int AddHook(Phase phase, Hook hook);
    void RemoveHook(int id);

    // Scenes by name: a builder fills the scene with its objects.
    static void RegisterBuilder(const std::string& name, Builder builder);
    static bool HasBuilder(const std::string& name);
    // Destroys every object not kept across loads, then runs the builder.
    // During a frame this happens at its end.
    bool LoadScene(const std::string& name);
    const std::string& activeSceneName() const { return activeName_; }
    // Loads `name` in the background: the load reaches its ready reading after
    // asyncLoadFrames() frames and the scene takes over at the end of the
    // first frame after that in which activation is allowed (the same
    // frame-end step as LoadScene). Null, with an error line, for an unknown
    // scene. Loads queue: a later one starts when the earlier is done.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Frames a background load takes before it is ready; at least 1.
    int asyncLoadFrames() const { return asyncLoadFrames_; }
    void SetAsyncLoadFrames(int frames) { asyncLoadFrames_ = frames < 1 ? 1 : frames; }

    // The application was paused or resumed: every live component hears it.
    void SendApplicationPause(bool paused);

    // Visits every object, parents before children; inactive ones included.
    void ForEachObject(const std::function<void(GameObject&)>& visit) const;
    std::size_t liveComponentCount() const { return liveCount_; }

private:
    friend class GameObject;
    friend class Component;

    void AddLive(Component& c);
    void RemoveLive(Component& c);
    void FlushDestroyed();
    void DestroyNow(GameObject* object);
    void Compact();
    void RunHooks(Phase phase);
    void PerformLoad(const std::string& name);
    void AdvanceAsyncLoads();
    // Brackets a call that sends lifecycle notices; see the top of this file.
    void BeginNotices() { ++noticeDepth_; }
    void EndNotices();
    class NoticeScope {
    public:
        explicit NoticeScope(Scene& scene) : scene_(scene) { scene_.BeginNotices(); }
        ~NoticeScope() { scene_.EndNotices(); }
        NoticeScope(const NoticeScope&) = delete;
        NoticeScope& operator=(const NoticeScope&) = delete;

    private:
        Scene& scene_;
    };

    struct HookEntry {
        int id;
        Phase phase;
        Hook hook;
    };

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> live_;  // nulls are removed at the end of a frame
    std::size_t liveCount_ = 0;
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<GameObject*> flushing_, doomed_;  // FlushDestroyed's lists, kept for their room
    std::vector<HookEntry> hooks_;
    int nextHookId_ = 1;
    std::string pendingLoad_;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
    int asyncLoadFrames_ = 3;
    std::string activeName_;
    RoutineRunner routines_;
    double fixedStep_ = 1.0 / 60.0;
    bool inFrame_ = false;
    int noticeDepth_ = 0;
    Scene* previous_ = nullptr;
    static inline Scene* s_current = nullptr;
};

}  // namespace engine
