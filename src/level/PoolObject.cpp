#include "level/PoolObject.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Prefabs.h"
#include "level/ReturnPoolObject.h"

PoolObject::PoolObject(std::string baseObjName, int count) : baseObj(std::move(baseObjName)) {
    for (int i = 0; i < count; ++i)
        if (!AddIdleInstance()) return;  // unknown prefab, already logged; more tries would only repeat it
}

PoolObject::~PoolObject() {
    for (ReturnPoolObject* member : members_) member->poolObject = nullptr;
}

engine::GameObject* PoolObject::GetObject() {
    if (!stack.empty()) {
        engine::GameObject* idle = stack.back();
        stack.pop_back();
        return idle;
    }
    return CreateInstance(/*idle=*/false);
}

void PoolObject::AddToPool(engine::GameObject* obj) { stack.push_back(obj); }

bool PoolObject::AddIdleInstance() {
    engine::GameObject* copy = CreateInstance(/*idle=*/true);
    if (!copy) return false;
    AddToPool(copy);
    return true;
}

bool PoolObject::Reserve(std::size_t count) {
    while (members_.size() < count)
        if (!AddIdleInstance()) return false;
    return true;
}

engine::GameObject* PoolObject::CreateInstance(bool idle) {
    engine::GameObject* copy = engine::Prefabs::Instantiate(baseObj);
    if (!copy) return nullptr;
    // Deactivate before the return component exists, or the deactivation
    // itself would push the copy and the caller's push would add it twice.
    if (idle) copy->SetActive(false);
    auto* member = copy->AddComponent<ReturnPoolObject>();
    member->poolObject = this;
    members_.push_back(member);
    return copy;
}

void PoolObject::Forget(ReturnPoolObject& member) {
    std::erase(members_, &member);
    std::erase(stack, &member.gameObject());
}
