#pragma once
// Layers by name. A layer is an index 0..31 stored on each GameObject; a mask
// has bit i set for layer i. The built-in names sit where the editor-made
// assets expect them (0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water", 5 "UI"); the game registers its own ("Bus", "ElementGame",
// "Obstacle") at start-up, and they take the first free slot from 8 on.
//
// The registry is process-wide and only grows: a mask computed once (the
// game keeps its masks in statics) stays valid for the life of the program.

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kFirstUserLayer = 8;

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Bits of every named layer; an unknown name adds no bit and logs a warning,
    // since a silently empty mask makes every query miss.
    static int GetMask(std::initializer_list<std::string_view> names);

    // The index of `name`, registering it in the first free user slot when it
    // is new; -1 (and an error line) when the name is empty or all slots are taken.
    static int AddLayer(std::string_view name);
    // Names a given slot, replacing what was there; false for a bad index or
    // a name already used by another slot.
    static bool SetLayerName(int layer, std::string_view name);
};

}  // namespace engine
