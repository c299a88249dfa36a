#pragma once
// A scene load that runs in the background while the current scene plays on.
//
//   std::shared_ptr<engine::AsyncOperation> op = scene.LoadSceneAsync("GamePlay");
//   op->allowSceneActivation = false;   // hold it back
//   ... op->progress() climbs to 0.9 and stays there while held ...
//   op->allowSceneActivation = true;    // let it in at the end of this frame
//
// The new scene's builder runs only at activation, so nothing of the new scene
// (its objects, their Awake, anything they post) exists while the load is held.

#include <string>

namespace engine {

class AsyncOperation {
public:
    // The reading a load reports when it is loaded and waits to be let in.
    static constexpr float kReadyProgress = 0.9f;

    explicit AsyncOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}

    // While false, the load stops at kReadyProgress.
    bool allowSceneActivation = true;

    // 0 to kReadyProgress while loading, 1 once the scene is in.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    const std::string& sceneName() const { return sceneName_; }

private:
    friend class Scene;
    std::string sceneName_;
    float progress_ = 0.0f;
    int framesLoaded_ = 0;
    bool done_ = false;
};

}  // namespace engine
