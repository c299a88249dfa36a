#pragma once
// The layout of a UI element inside its parent's rectangle, in layout units
// of the reference canvas.
//
// The anchors are fractions of the parent rectangle; equal anchors pin the
// element to one point of the parent, apart anchors stretch it with the
// parent. `sizeDelta` is what the element adds to the anchored span, and
// `anchoredPosition` is the offset of the pivot from the anchor reference
// point (the anchors' span, interpolated by the pivot).
//
// The object's Transform carries the same placement (its local position is
// the pivot relative to the parent's pivot), so world-position code and
// position tweens work on UI objects too. Whichever of the two was written
// last wins: a moved Transform is read back into anchoredPosition the next
// time the layout is asked for. The element's local scale scales its
// rectangle about its pivot; rotation is not taken into account.
//
// A root canvas always spans the whole reference canvas; an element with no
// RectTransform above it is laid out in the reference canvas too.

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform : public Component {
public:
    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    glm::vec2 anchoredPosition() const;

    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v) { sizeDelta_ = v; }
    void SetAnchoredPosition(glm::vec2 v);
    // Fills the parent exactly: anchors at its corners, no offsets.
    void StretchToParent();

    // The element's own rectangle, relative to its pivot, before any scale.
    Rect rect() const;
    glm::vec2 size() const;
    // The element's rectangle in the root canvas's layout units (origin at
    // the canvas's lower-left corner), with every scale up the chain applied.
    Rect canvasRect() const;

    // The RectTransform of the parent object, if it has one.
    RectTransform* parentRect() const;

private:
    struct Placement {
        glm::vec2 pivotPoint{0.0f};  // canvas position of the pivot
        glm::vec2 scale{1.0f};       // accumulated local scale
    };

    bool IsRootCanvas() const;
    // The anchor reference point relative to the parent's pivot.
    glm::vec2 AnchorReference() const;
    // Adopts a Transform moved behind our back, then makes the Transform
    // agree with the layout (the parent may have been resized).
    void Reconcile() const;
    void PushToTransform() const;
    Placement Place() const;

    glm::vec2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    // Layout state that a read may have to bring up to date.
    mutable glm::vec2 anchoredPosition_{0.0f};
    mutable glm::vec2 pushedLocal_{0.0f};  // what we last wrote into the Transform
    mutable bool pushed_ = false;
};

}  // namespace engine
