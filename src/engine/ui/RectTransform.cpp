/*
 * Keeps anchoredPosition_ and the Transform's localPosition in step, whichever of the two was
 * written. PushToTransform writes the layout out and remembers the result in pushedLocal_;
 * Reconcile takes an x or y that differs from it as an outside move. Reads reconcile too, so const
 * methods may write the Transform. Sizes and placements are worked out on demand by recursing up
 * the parents.
 */
#include "engine/ui/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasMapping.h"

namespace engine {

namespace {
// The root canvas covers the screen (see CanvasMapping).
glm::vec2 CanvasSize() { return CanvasMapping::Current().size; }
}

RectTransform* RectTransform::parentRect() const {
    GameObject* parent = gameObject().parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

bool RectTransform::IsRootCanvas() const {
    const Canvas* own = gameObject().GetComponent<Canvas>();
    if (!own) return false;
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

glm::vec2 RectTransform::size() const {
    if (IsRootCanvas()) return CanvasSize();
    RectTransform* parent = parentRect();
    glm::vec2 parentSize = parent ? parent->size() : CanvasSize();
    // Anchors are fractions of the parent: a parent 1000 wide, anchors 0.25 to 0.75 and sizeDelta
    // -20 give 1000 * 0.5 - 20 = 480. Equal anchors leave sizeDelta as the size.
    return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::rect() const {
    glm::vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

glm::vec2 RectTransform::AnchorReference() const {
    RectTransform* parent = parentRect();
    glm::vec2 parentSize = parent ? parent->size() : CanvasSize();
    glm::vec2 parentPivot = parent ? parent->pivot_ : glm::vec2(0.5f);
    // The pivot picks the point between stretched anchors: anchors 0 to 1, pivot 0.5 and a 1000
    // wide parent with pivot 0 give (0.5 - 0) * 1000 = 500.
    glm::vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return (anchor - parentPivot) * parentSize;
}

void RectTransform::PushToTransform() const {
    glm::vec2 local = AnchorReference() + anchoredPosition_;
    Transform& t = transform();
    glm::vec3 p = t.localPosition();
    if (p.x != local.x || p.y != local.y) t.SetLocalPosition({local.x, local.y, p.z});
    pushedLocal_ = local;
    pushed_ = true;
}

void RectTransform::Reconcile() const {
    glm::vec3 p = transform().localPosition();
    if (!pushed_) {
        // First look at this element: the Transform's position is all there
        // is, so the layout starts from it.
        anchoredPosition_ = glm::vec2(p) - AnchorReference();
    } else if (p.x != pushedLocal_.x || p.y != pushedLocal_.y) {
        // The Transform was written since the last push; its position wins and becomes the new
        // anchoredPosition.
        anchoredPosition_ = glm::vec2(p) - AnchorReference();
    }
    // Needed even when nothing was written: local is recomputed from the kept anchoredPosition, so
    // the element follows a parent that changed size.
    PushToTransform();
}

glm::vec2 RectTransform::anchoredPosition() const {
    Reconcile();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    anchoredPosition_ = v;
    PushToTransform();
}

// Changing the anchors or the pivot keeps anchoredPosition, as layout code
// expects, and so moves the element.
void RectTransform::SetAnchorMin(glm::vec2 v) {
    // Must come before the anchor changes, so that a position written to the Transform is
    // converted with the old anchors.
    Reconcile();
    anchorMin_ = v;
    PushToTransform();
}

void RectTransform::SetAnchorMax(glm::vec2 v) {
    Reconcile();
    anchorMax_ = v;
    PushToTransform();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    Reconcile();
    anchorMin_ = min;
    anchorMax_ = max;
    PushToTransform();
}

void RectTransform::SetPivot(glm::vec2 v) {
    Reconcile();
    pivot_ = v;
    PushToTransform();
}

void RectTransform::StretchToParent() {
    Reconcile();
    anchorMin_ = glm::vec2(0.0f);
    anchorMax_ = glm::vec2(1.0f);
    sizeDelta_ = glm::vec2(0.0f);
    anchoredPosition_ = glm::vec2(0.0f);
    PushToTransform();
}

RectTransform::Placement RectTransform::Place() const {
    glm::vec2 scale = glm::vec2(transform().localScale());
    if (IsRootCanvas()) {
        // The canvas itself is the frame of reference: its own Transform does
        // not move or scale it.
        return {pivot_ * CanvasSize(), glm::vec2(1.0f)};
    }
    Reconcile();
    glm::vec2 local = pushedLocal_;
    RectTransform* parent = parentRect();
    Placement base = parent ? parent->Place() : Placement{CanvasSize() * 0.5f, glm::vec2(1.0f)};
    // The element's own scale affects its size and children, not its own offset: base point 100,
    // base scale 2 and local 30 give 160.
    return {base.pivotPoint + base.scale * local, base.scale * scale};
}

Rect RectTransform::canvasRect() const {
    Placement place = Place();
    glm::vec2 s = size() * place.scale;
    glm::vec2 lo = place.pivotPoint - pivot_ * s;
    // A negative scale makes s negative and swaps the corners; FromMinMax puts them back in order.
    return Rect::FromMinMax(lo, lo + s);
}

}  // namespace engine
