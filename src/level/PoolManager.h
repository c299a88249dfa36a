#pragma once
// The pools of the game scene, one per kind of object. Ask for an object,
// position it, activate it; give it back by deactivating it.
//
//   GameObject* bus = PoolManager::Instance->GetObjectFromPool(PoolType::Bus4);
//   bus->transform().SetPosition(p);
//   bus->SetActive(true);

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "level/PoolObject.h"
#include "level/PoolType.h"

namespace engine {
class GameObject;
}

class PoolManager : public engine::Component {
public:
    // Idle copies the warm-up leaves in each pool.
    static constexpr int kWarmUpCount = 10;

    // The manager of the game scene; set when it wakes, cleared when it dies.
    static inline PoolManager* Instance = nullptr;

    ~PoolManager() override;

    // Kind -> prefab name of its template, in warm-up order (asset-supplied).
    std::vector<std::pair<PoolType, std::string>> dicKeys;
    // Template -> its pool; a pool is made the first time its kind is asked for.
    std::map<std::string, std::unique_ptr<PoolObject>> dicPools;

    // Null (with a content error) for a kind without a template or whose
    // template cannot be built. A popped instance is inactive; a new one has
    // the template's active state. Activate it yourself after placing it.
    engine::GameObject* GetObjectFromPool(PoolType poolType);
    // Grows the kind's pool to `count` instances now (at a level's start),
    // so play never makes one; false (with a content error) as above.
    bool Reserve(PoolType poolType, std::size_t count);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    const std::string* TemplateOf(PoolType poolType) const;
    PoolObject& PoolFor(const std::string& baseObj);
    engine::Routine WarmUp();
};
