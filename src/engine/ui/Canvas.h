#pragma once
// A layer of UI. Canvases are drawn (and hit) by sorting order, lowest first;
// canvases with the same order by their place in the hierarchy. A canvas
// nested in another belongs to its parent's layer unless it overrides the
// sorting, in which case it is a layer of its own with its own order.
//
// Every canvas is a screen canvas laid out on the reference canvas (see
// CanvasMapping); the render mode only records whether a UI camera was asked
// to draw it, which changes nothing in where it lands.

#include "engine/Component.h"

namespace engine {

class GameObject;
class RectTransform;

class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on) { overrideSorting_ = on; }

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
    GameObject* worldCamera() const { return worldCamera_; }
    void SetWorldCamera(GameObject* camera) { worldCamera_ = camera; }

    // A root canvas has no canvas above it.
    bool isRootCanvas() const;
    // The canvas whose layer this one draws in: itself when it is a root or
    // overrides the sorting, otherwise its parent's.
    const Canvas& layerCanvas() const;
    // The order the layer is drawn at.
    int effectiveSortingOrder() const { return layerCanvas().sortingOrder_; }

    RectTransform& rectTransform();

    void Awake() override;

private:
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    GameObject* worldCamera_ = nullptr;
};

}  // namespace engine
