#include "level/PoolManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

PoolManager::~PoolManager() {
    if (Instance == this) Instance = nullptr;
}

void PoolManager::Awake() { Instance = this; }

void PoolManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void PoolManager::Start() { StartCoroutine(WarmUp()); }

const std::string* PoolManager::TemplateOf(PoolType poolType) const {
    for (const auto& [type, baseObj] : dicKeys)
        if (type == poolType) return &baseObj;
    return nullptr;
}

PoolObject& PoolManager::PoolFor(const std::string& baseObj) {
    std::unique_ptr<PoolObject>& pool = dicPools[baseObj];
    if (!pool) pool = std::make_unique<PoolObject>(baseObj, 0);
    return *pool;
}

engine::GameObject* PoolManager::GetObjectFromPool(PoolType poolType) {
    const std::string* baseObj = TemplateOf(poolType);
    if (!baseObj) {
        engine::Log::Errorf("PoolManager: no template for pool type {}", static_cast<int>(poolType));
        return nullptr;
    }
    return PoolFor(*baseObj).GetObject();
}

bool PoolManager::Reserve(PoolType poolType, std::size_t count) {
    const std::string* baseObj = TemplateOf(poolType);
    if (!baseObj) {
        engine::Log::Errorf("PoolManager: no template for pool type {}", static_cast<int>(poolType));
        return false;
    }
    return PoolFor(*baseObj).Reserve(count);
}

// Spreads the cost of the first copies over frames before play needs them:
// one idle copy per kind per frame until each pool holds kWarmUpCount.
// Copies are made idle directly, because taking an object and deactivating
// it again would hand back the same instance on every other pass.
engine::Routine PoolManager::WarmUp() {
    for (std::size_t k = 0; k < dicKeys.size(); ++k) {
        const std::string baseObj = dicKeys[k].second;  // dicKeys may change while we wait
        for (int pass = 0; pass < kWarmUpCount; ++pass) {
            PoolObject& pool = PoolFor(baseObj);
            if (pool.stack.size() >= static_cast<std::size_t>(kWarmUpCount)) break;
            if (!pool.AddIdleInstance()) break;  // unknown prefab: logged once, skip the kind
            co_await engine::NextFrame{};
        }
    }
}
