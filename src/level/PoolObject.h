#pragma once
// One pool: idle copies of one template, handed out last-returned-first.
//
// An instance goes back by being deactivated (its ReturnPoolObject pushes it
// on the active-to-inactive change), so the return path is one push and no
// search. Nothing else guards against a double push: only that change
// returns an object.
//
// Instances are scene objects and may be destroyed behind the pool's back (a
// scene load, a stray Destroy). Each instance's ReturnPoolObject takes itself
// out of the pool when it dies, and a pool that dies first cuts its instances
// loose, so neither side ever holds a dangling pointer.

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}
class ReturnPoolObject;

class PoolObject {
public:
    // `baseObj` names the prefab to copy. Makes `count` idle copies at once.
    PoolObject(std::string baseObj, int count);
    ~PoolObject();
    PoolObject(const PoolObject&) = delete;
    PoolObject& operator=(const PoolObject&) = delete;

    // The most recently returned idle instance (inactive), or a new copy with
    // the template's active state; null (logged) when the prefab is unknown.
    engine::GameObject* GetObject();
    void AddToPool(engine::GameObject* obj);
    // Makes one more idle copy; false when the prefab is unknown.
    bool AddIdleInstance();
    // Makes idle copies until the pool has made `count` in all (idle or in
    // use); false when the prefab is unknown.
    bool Reserve(std::size_t count);
    std::size_t InstanceCount() const { return members_.size(); }

    // Idle instances; the last one is handed out next.
    std::vector<engine::GameObject*> stack;
    std::string baseObj;

private:
    friend class ReturnPoolObject;

    engine::GameObject* CreateInstance(bool idle);
    void Forget(ReturnPoolObject& member);

    std::vector<ReturnPoolObject*> members_;  // every live instance this pool made
};
