/*
 * Finds a canvas's place among nested canvases by walking up the object tree on each call, so
 * reparenting needs no update here.
 */
#include "engine/ui/Canvas.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
const Canvas* ParentCanvas(const GameObject& object) {
    for (GameObject* p = object.parent(); p; p = p->parent())
        if (const Canvas* c = p->GetComponent<Canvas>()) return c;
    return nullptr;
}
}  // namespace

bool Canvas::isRootCanvas() const { return ParentCanvas(gameObject()) == nullptr; }

// With C inside B inside A and only B overriding the sorting, C resolves to B; with no override
// the walk ends at the root A.
const Canvas& Canvas::layerCanvas() const {
    const Canvas* c = this;
    while (!c->overrideSorting_) {
        const Canvas* parent = ParentCanvas(c->gameObject());
        if (!parent) break;
        c = parent;
    }
    return *c;
}

RectTransform& Canvas::rectTransform() {
    RectTransform* rt = gameObject().GetComponent<RectTransform>();
    return rt ? *rt : *gameObject().AddComponent<RectTransform>();
}

void Canvas::Awake() { rectTransform(); }

}  // namespace engine
