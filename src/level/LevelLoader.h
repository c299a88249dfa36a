#pragma once
// Brings the level object for a number into the scene and tears it down
// again. It holds at most one: loading while loaded tears the old one down
// first, with its destroy listeners, before the load listeners hear the new
// number. Level objects are prefabs named path + N ("Levels/Level7").

#include <any>
#include <string>

#include "engine/CallbackList.h"
#include "level/BaseLevelLoader.h"

class BaseLevelManager;

class LevelLoader : public BaseLevelLoader {
public:
    using Listener = engine::Delegate<void(const std::any&)>;

    std::string path = "Levels/Level";
    int level = 0;
    BaseLevelManager* levelObject = nullptr;
    engine::CallbackList<const std::any&> OnBeginLoad, OnFinishLoad, OnBeginDestroy, OnFinishDestroy;

    // Null (with an error line) when no level object exists for the number.
    BaseLevelManager* LoadLevel(int level);
    virtual void DestroyLevel();

    void RegisterListenerBeginLoad(const Listener& l) { OnBeginLoad.Add(l); }
    void RegisterListenerFinishLoad(const Listener& l) { OnFinishLoad.Add(l); }
    void RegisterListenerBeginDestroy(const Listener& l) { OnBeginDestroy.Add(l); }
    void RegisterListenerFinishDestroy(const Listener& l) { OnFinishDestroy.Add(l); }
    void RemoveListenerBeginLoad(const Listener& l) { OnBeginLoad.Remove(l); }
    void RemoveListenerFinishLoad(const Listener& l) { OnFinishLoad.Remove(l); }
    void RemoveListenerBeginDestroy(const Listener& l) { OnBeginDestroy.Remove(l); }
    void RemoveListenerFinishDestroy(const Listener& l) { OnFinishDestroy.Remove(l); }
};
