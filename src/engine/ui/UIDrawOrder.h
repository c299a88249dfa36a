#pragma once
// The order in which UI graphics are drawn, back to front: canvas layers by
// sorting order (ties by hierarchy order), and inside a layer the hierarchy
// order, so later siblings and children are drawn over earlier ones. The
// renderer draws this list and the hit test walks it backwards, which keeps
// "what you see on top" and "what you tap" the same.

#include <vector>

namespace engine {

class Graphic;
class Scene;

class UIDrawOrder {
public:
    // Every enabled graphic on an active object under some canvas. `out` is
    // cleared first; keeping it between frames keeps this from allocating.
    static void Collect(const Scene& scene, std::vector<Graphic*>& out);
};

}  // namespace engine
