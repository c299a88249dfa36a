#include "engine/ColliderTree.h"

#include <algorithm>

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {
namespace {

b2AABB GroundBounds(const Footprint& f) {
    b2AABB box;
    glm::vec2 lo = f.boundsMin(), hi = f.boundsMax();
    box.lowerBound.Set(lo.x, lo.y);
    box.upperBound.Set(hi.x, hi.y);
    return box;
}

// The newest change stamp along the parent chain: newer than a cached stamp
// exactly when some transform that places the collider changed since.
std::uint64_t ChainStamp(const Transform& transform) {
    std::uint64_t stamp = 0;
    for (const Transform* t = &transform; t; t = t->parent()) stamp = std::max(stamp, t->changeStamp());
    return stamp;
}

}  // namespace

ColliderTree& ColliderTree::Instance() {
    // Never destroyed: colliders of objects that outlive main() (statics,
    // persistent scenes torn down late) still unregister safely.
    static ColliderTree* instance = new ColliderTree();
    return *instance;
}

const Footprint& ColliderTree::FootprintOf(const BoxCollider& collider) { return collider.cached_; }

void ColliderTree::Add(BoxCollider& collider) {
    if (collider.proxy_ >= 0) return;
    collider.cached_ = collider.worldFootprint();
    collider.cachedStamp_ = ChainStamp(collider.transform());
    collider.shapeChanged_ = false;
    collider.proxy_ = tree_.CreateProxy(GroundBounds(collider.cached_), &collider);
    if (colliders_.empty()) {
        heightMin_ = collider.cached_.yMin;
        heightMax_ = collider.cached_.yMax;
    }
    Widen(collider.cached_);
    collider.slot_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&collider);
}

void ColliderTree::Remove(BoxCollider& collider) {
    if (collider.proxy_ < 0) return;
    tree_.DestroyProxy(collider.proxy_);
    collider.proxy_ = -1;
    // Swap-remove: the order of the list carries no meaning.
    BoxCollider* last = colliders_.back();
    colliders_[collider.slot_] = last;
    last->slot_ = collider.slot_;
    colliders_.pop_back();
    collider.slot_ = -1;
}

void ColliderTree::ShapeChanged(BoxCollider& collider) {
    if (collider.proxy_ < 0) return;
    collider.shapeChanged_ = true;
    shapesChanged_ = true;
}

void ColliderTree::Sync() {
    std::uint64_t changeCount = Transform::changeCount();
    if (changeCount == syncedChangeCount_ && !shapesChanged_) return;
    for (BoxCollider* collider : colliders_) {
        std::uint64_t stamp = ChainStamp(collider->transform());
        if (stamp > collider->cachedStamp_ || collider->shapeChanged_) Refresh(*collider, stamp);
    }
    syncedChangeCount_ = changeCount;
    shapesChanged_ = false;
}

void ColliderTree::Refresh(BoxCollider& collider, std::uint64_t stamp) {
    collider.cached_ = collider.worldFootprint();
    collider.cachedStamp_ = stamp;
    collider.shapeChanged_ = false;
    Widen(collider.cached_);
    // No predicted displacement: moving vehicles switch their colliders off,
    // so stretching the fat bounds ahead of them would only add candidates.
    tree_.MoveProxy(collider.proxy_, GroundBounds(collider.cached_), b2Vec2(0.0f, 0.0f));
}

void ColliderTree::Widen(const Footprint& footprint) {
    heightMin_ = std::min(heightMin_, footprint.yMin);
    heightMax_ = std::max(heightMax_, footprint.yMax);
}

}  // namespace engine
