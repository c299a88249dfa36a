#include "engine/ui/UIDrawOrder.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

struct Entry {
    int sortingOrder;
    std::size_t layer;  // layers are numbered in hierarchy order
    std::size_t sequence;  // hierarchy order of the graphic itself
    Graphic* graphic;
};

struct Collector {
    std::vector<Entry>& entries;
    std::size_t layers = 0;

    void Visit(const GameObject& object, bool insideLayer, int order, std::size_t layer) {
        if (!object.activeInHierarchy() || object.destroyed()) return;
        const Canvas* canvas = object.GetComponent<Canvas>();
        if (canvas && canvas->isActiveAndEnabled() && (!insideLayer || canvas->overrideSorting())) {
            insideLayer = true;
            order = canvas->sortingOrder();
            layer = layers++;
        }
        if (insideLayer) {
            for (auto& c : object.components()) {
                auto* g = dynamic_cast<Graphic*>(c.get());
                if (g && g->isActiveAndEnabled()) entries.push_back({order, layer, entries.size(), g});
            }
        }
        for (auto& child : object.children()) Visit(*child, insideLayer, order, layer);
    }
};

}  // namespace

void UIDrawOrder::Collect(const Scene& scene, std::vector<Graphic*>& out) {
    out.clear();
    static thread_local std::vector<Entry> entries = [] {
        std::vector<Entry> room;
        room.reserve(512);  // more graphics than the game's screens show at once
        return room;
    }();
    entries.clear();
    Collector collector{entries};
    for (auto& root : scene.roots()) collector.Visit(*root, false, 0, 0);

    // The sequence keeps hierarchy order inside a layer, even where a nested
    // layer's graphics came in between; a full key lets a plain sort do what
    // a stable one would without its scratch buffer.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.sequence < b.sequence;
    });
    out.reserve(entries.size());
    for (const Entry& e : entries) out.push_back(e.graphic);
}

}  // namespace engine
