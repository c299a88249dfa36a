#include "engine/ColliderTree.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {
namespace {

b2AABB GroundBounds(const Footprint& f) {
    const glm::vec2 extents = f.boundsExtents();
    b2AABB box;
    box.lowerBound.Set(f.center.x - extents.x, f.center.y - extents.y);
    box.upperBound.Set(f.center.x + extents.x, f.center.y + extents.y);
    return box;
}

// The newest change stamp along the parent chain: newer than a cached stamp
// exactly when some transform that places the collider changed since.
const Transform* ParentOf(const Transform& transform) {
    const GameObject* parent = transform.gameObject().parent();
    return parent ? &parent->transform() : nullptr;
}

// The newest change stamp along the parent chain: newer than a cached stamp
// exactly when some transform that places the collider changed since.
std::uint64_t ChainStamp(const Transform& transform) {
    std::uint64_t stamp = 0;
    for (const Transform* t = &transform; t; t = ParentOf(*t)) stamp = std::max(stamp, t->changeStamp());
    return stamp;
}

// Compares the bits, not the values: the cached numbers are reused only
// where the arithmetic would repeat exactly (-0 and 0 turn alike but not
// bit for bit).
template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

ColliderTree& ColliderTree::Instance() {
    // Never destroyed: colliders of objects that outlive main() (statics,
    // persistent scenes torn down late) still unregister safely.
    static ColliderTree* instance = new ColliderTree();
    return *instance;
}

void ColliderTree::Recompute(BoxCollider& collider) {
    // Written in place: a footprint made on the stack and then copied reaches
    // the cache through loads wider than the stores that wrote it, and each
    // such load waits for the stores to drain.
    collider.cached_ = collider.worldFootprint();
    const Transform& transform = collider.gameObject().transform();
    const Transform* parent = ParentOf(transform);
    Turn& turn = turns_[static_cast<std::size_t>(collider.slot_)];
    turn.parent = parent;
    turn.parentStamp = parent ? ChainStamp(*parent) : 0;
    turn.rotation = transform.localRotation();
    turn.scale = transform.localScale();
    turn.offset = transform.localRotation() * (transform.localScale() * collider.center());
    // As worldFootprint forms it.
    turn.halfHeight = std::fabs((0.5f * collider.size() * glm::abs(transform.lossyScale())).y);
    turn.groundExtents = collider.cached_.boundsExtents();
    turn.valid = true;
}

int ColliderTree::root() const {
    if (colliders_.empty()) return b2_nullNode;
    int root = colliders_.front()->proxy_;
    for (int up = NodeOf(tree_, root).parent; up != b2_nullNode; up = NodeOf(tree_, up).parent) root = up;
    return root;
}

const FlatTree& ColliderTree::flat() {
    if (!flatKnown_) {
        flat_.Build(tree_, root());
        flatKnown_ = true;
    }
    return flat_;
}

void ColliderTree::Add(BoxCollider& collider) {
    if (collider.proxy_ >= 0) return;
    collider.slot_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&collider);
    turns_.emplace_back();
    Recompute(collider);
    collider.cachedStamp_ = ChainStamp(collider.transform());
    collider.shapeChanged_ = false;
    collider.proxy_ = tree_.CreateProxy(GroundBounds(collider.cached_), &collider);
    flatKnown_ = false;
    if (colliders_.empty()) {
        heightMin_ = collider.cached_.yMin;
        heightMax_ = collider.cached_.yMax;
    }
    Widen(collider.cached_);
    Transform& transform = collider.transform();
    transform.AddCollidersBelow(1);
    collider.nextOnTransform_ = transform.colliders_;
    transform.colliders_ = &collider;
}

void ColliderTree::Remove(BoxCollider& collider) {
    if (collider.proxy_ < 0) return;
    tree_.DestroyProxy(collider.proxy_);
    flatKnown_ = false;
    collider.proxy_ = -1;
    // Swap-remove: the order of the list carries no meaning.
    BoxCollider* last = colliders_.back();
    colliders_[collider.slot_] = last;
    turns_[static_cast<std::size_t>(collider.slot_)] = turns_.back();
    last->slot_ = collider.slot_;
    colliders_.pop_back();
    turns_.pop_back();
    collider.slot_ = -1;
    Transform& transform = collider.transform();
    transform.AddCollidersBelow(-1);
    for (BoxCollider** link = &transform.colliders_; *link; link = &(*link)->nextOnTransform_) {
        if (*link == &collider) {
            *link = collider.nextOnTransform_;
            break;
        }
    }
    collider.nextOnTransform_ = nullptr;
    if (collider.shapeChanged_) std::erase(reshaped_, &collider);
    collider.shapeChanged_ = false;
}

void ColliderTree::ShapeChanged(BoxCollider& collider) {
    // A collider that is not live is made anew when it joins.
    if (collider.proxy_ < 0) return;
    turns_[static_cast<std::size_t>(collider.slot_)].valid = false;
    if (collider.shapeChanged_) return;
    collider.shapeChanged_ = true;
    reshaped_.push_back(&collider);
}

void ColliderTree::Moved(Transform& transform) { moved_.push_back(&transform); }

void ColliderTree::ForgetMoved(Transform& transform) { std::erase(moved_, &transform); }

// Called for every collider that moved, hence short enough to be inlined
// into the walk over them; what happens rarely is left to Recompute and Place.
inline void ColliderTree::Refresh(BoxCollider& collider, std::uint64_t stamp) {
    // Most moves only carry a box along: then the turned offset of its
    // centre, its axes and its extents all stay as they were, and the new
    // centre is the same sum TransformPoint forms.
    Footprint& footprint = collider.cached_;
    const Transform& transform = collider.gameObject().transform();
    const Transform* parent = ParentOf(transform);
    const Turn& turn = turns_[static_cast<std::size_t>(collider.slot_)];
    if (turn.valid && turn.parent == parent && turn.parentStamp == (parent ? ChainStamp(*parent) : 0) &&
        SameBits(turn.rotation, transform.localRotation_) && SameBits(turn.scale, transform.localScale_)) {
        const glm::vec3 local = transform.localPosition_ + turn.offset;
        const glm::vec3 world = parent ? parent->TransformPoint(local) : local;
        footprint.center = {world.x, world.z};
        footprint.yMin = world.y - turn.halfHeight;
        footprint.yMax = world.y + turn.halfHeight;
    } else {
        Recompute(collider);
    }
    collider.cachedStamp_ = stamp;
    collider.shapeChanged_ = false;
    Widen(footprint);
    // Most moves stay inside the fat bounds the tree already holds. MoveProxy
    // then changes nothing unless those have grown too loose for the box (it
    // shrank): the same test here saves the call into the library. Written
    // without branches: both answers are wanted in nearly every frame.
    const glm::vec2 extents = turn.groundExtents;
    b2AABB bounds;
    bounds.lowerBound.Set(footprint.center.x - extents.x, footprint.center.y - extents.y);
    bounds.upperBound.Set(footprint.center.x + extents.x, footprint.center.y + extents.y);
    const b2AABB& fat = tree_.GetFatAABB(collider.proxy_);
    constexpr float kLoose = 5.0f * b2_aabbExtension;  // MoveProxy's own limit
#if defined(__SSE__)
    // Four lanes at once: the lower corner, then the upper corner negated
    // (exactly), so that both tests ask that no lane exceed its partner.
    const __m128 flip = _mm_setr_ps(1.0f, 1.0f, -1.0f, -1.0f);
    const __m128 box = _mm_mul_ps(
        _mm_setr_ps(bounds.lowerBound.x, bounds.lowerBound.y, bounds.upperBound.x, bounds.upperBound.y), flip);
    const __m128 held =
        _mm_mul_ps(_mm_setr_ps(fat.lowerBound.x, fat.lowerBound.y, fat.upperBound.x, fat.upperBound.y), flip);
    const bool inside = _mm_movemask_ps(_mm_cmple_ps(held, box)) == 0xF;
    const bool snug = _mm_movemask_ps(_mm_cmple_ps(_mm_sub_ps(box, _mm_set1_ps(kLoose)), held)) == 0xF;
#else
    const bool inside = (fat.lowerBound.x <= bounds.lowerBound.x) & (fat.lowerBound.y <= bounds.lowerBound.y) &
                        (bounds.upperBound.x <= fat.upperBound.x) & (bounds.upperBound.y <= fat.upperBound.y);
    const bool snug = (bounds.lowerBound.x - kLoose <= fat.lowerBound.x) &
                      (bounds.lowerBound.y - kLoose <= fat.lowerBound.y) &
                      (fat.upperBound.x <= bounds.upperBound.x + kLoose) &
                      (fat.upperBound.y <= bounds.upperBound.y + kLoose);
#endif
    if (!(inside & snug)) Place(collider, bounds);
}

void ColliderTree::Place(BoxCollider& collider, const b2AABB& bounds) {
    // No predicted displacement: moving vehicles switch their colliders off,
    // so stretching the fat bounds ahead of them would only add candidates.
    tree_.MoveProxy(collider.proxy_, bounds, b2Vec2(0.0f, 0.0f));
    flatKnown_ = false;
}

void ColliderTree::Sync() {
    // Taken off the list before the walk: refreshing reads world poses, which
    // changes nothing, so no transform can join the list meanwhile.
    for (Transform* transform : moved_) {
        transform->queued_ = false;
        RefreshUnder(*transform);
    }
    moved_.clear();
    for (BoxCollider* collider : reshaped_)
        if (collider->shapeChanged_) Refresh(*collider, ChainStamp(collider->transform()));
    reshaped_.clear();
}

void ColliderTree::RefreshUnder(Transform& transform) {
    if (transform.collidersBelow_ == 0) return;
    // A transform moved twice, or a parent and its child both moved, is
    // refreshed once: the stamp says whether it already was. Refreshing
    // stamps nothing, so one reading serves every collider here.
    const std::uint64_t stamp = ChainStamp(transform);
    int here = 0;
    for (BoxCollider* collider = transform.colliders_; collider; collider = collider->nextOnTransform_, ++here)
        if (stamp > collider->cachedStamp_) Refresh(*collider, stamp);
    if (here == transform.collidersBelow_) return;  // none further down
    for (const auto& child : transform.gameObject().children()) RefreshUnder(child->transform());
}

void ColliderTree::Widen(const Footprint& footprint) {
    heightMin_ = std::min(heightMin_, footprint.yMin);
    heightMax_ = std::max(heightMax_, footprint.yMax);
}

}  // namespace engine
