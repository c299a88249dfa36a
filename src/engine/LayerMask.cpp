/*
 * Keeps one table of names indexed by layer, in which an empty string marks a free slot. Lookups
 * scan it from index 0, GetMask turns the indices found into bits, and AddLayer and SetLayerName
 * change the table while keeping each name in one slot at most.
 */
#include "engine/LayerMask.h"

#include <array>

#include "engine/Log.h"

namespace engine {
namespace {

using LayerNames = std::array<std::string, LayerMask::kLayerCount>;

LayerNames& Names() {
    static LayerNames names = [] {
        LayerNames n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Without this check an empty name would match the first free slot, 3 at start-up.
    if (name.empty()) return -1;
    const LayerNames& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warningf("LayerMask.GetMask: no layer named '{}'", name);
            continue;
        }
        // The shift is unsigned so that layer 31 can use the top bit. "Default" and "UI" give 1 |
        // 32 = 33.
        mask |= static_cast<int>(1u << layer);
    }
    return mask;
}

int LayerMask::AddLayer(std::string_view name) {
    if (name.empty()) {
        Log::Error("LayerMask.AddLayer: a layer needs a name");
        return -1;
    }
    // Registering a name again is harmless, built-in ones included: "UI" returns 5.
    if (int existing = NameToLayer(name); existing >= 0) return existing;
    LayerNames& names = Names();
    for (int i = kFirstUserLayer; i < kLayerCount; ++i) {
        if (names[i].empty()) {
            names[i] = std::string(name);
            return i;
        }
    }
    Log::Errorf("LayerMask.AddLayer: no free layer left for '{}'", name);
    return -1;
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount) return false;
    int existing = NameToLayer(name);
    // Giving a slot the name it already has is allowed.
    if (existing >= 0 && existing != layer) return false;
    Names()[layer] = std::string(name);
    return true;
}

}  // namespace engine
