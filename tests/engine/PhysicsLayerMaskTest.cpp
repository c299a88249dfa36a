/*
 * Checks the LayerMask table that ties layer names to slot numbers and slot numbers to mask bits.
 * The first test covers fixed slots, the second slots handed out by AddLayer, the third masks
 * built from names. Slots for game layers are taken from what AddLayer returns, so the tests do
 * not depend on which one registers a name first.
 */
#include <gtest/gtest.h>

#include "engine/LayerMask.h"

namespace physics_layer_mask_test {
namespace {

using engine::LayerMask;

TEST(LayerMask, BuiltInLayersSitWhereTheAssetsExpectThem) {
    struct Case {
        const char* name;
        int layer;
    };
    const Case cases[] = {{"Default", 0}, {"Ignore Raycast", 2}, {"UI", 5}, {"NoSuchLayer", -1}, {"", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer);
    }
    EXPECT_EQ(LayerMask::LayerToName(5), "UI");
    // A mask is an int with bits 0 to 31, so 32 is the first number past the end.
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
}

TEST(LayerMask, GameLayersRegisterOnceInUserSlots) {
    int bus = LayerMask::AddLayer("Bus");
    int element = LayerMask::AddLayer("ElementGame");
    int obstacle = LayerMask::AddLayer("Obstacle");
    for (int layer : {bus, element, obstacle}) {
        EXPECT_GE(layer, LayerMask::kFirstUserLayer);
        EXPECT_LT(layer, LayerMask::kLayerCount);
    }
    EXPECT_NE(bus, element);
    EXPECT_NE(element, obstacle);
    EXPECT_NE(bus, obstacle);
    EXPECT_EQ(LayerMask::AddLayer("Bus"), bus) << "registering again must not move a layer";
    EXPECT_EQ(LayerMask::NameToLayer("Obstacle"), obstacle);
    EXPECT_EQ(LayerMask::LayerToName(element), "ElementGame");
    EXPECT_EQ(LayerMask::AddLayer(""), -1);
    // The ternary picks a slot other than the one "Bus" holds, so the refusal is about the
    // duplicate name.
    EXPECT_FALSE(LayerMask::SetLayerName(bus + 1 == element ? obstacle : element, "Bus"))
        << "a name belongs to one slot";
}

TEST(LayerMask, MasksCombineTheNamedLayers) {
    int bus = LayerMask::AddLayer("Bus");
    int element = LayerMask::AddLayer("ElementGame");
    int obstacle = LayerMask::AddLayer("Obstacle");
    struct Case {
        const char* name;
        int mask;
        int expected;
    };
    const Case cases[] = {
        {"one", LayerMask::GetMask({"Bus"}), 1 << bus},
        {"the tap's three", LayerMask::GetMask({"Bus", "ElementGame", "Obstacle"}),
         (1 << bus) | (1 << element) | (1 << obstacle)},
        {"default", LayerMask::GetMask({"Default"}), 1},
        {"unknown names add nothing", LayerMask::GetMask({"Bus", "Nope"}), 1 << bus},
        {"none", LayerMask::GetMask({}), 0},
    };
    // An unknown name has to be skipped: NameToLayer gives -1 for it, and 1 << -1 is undefined.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.mask, c.expected);
    }
}

}  // namespace
}  // namespace physics_layer_mask_test
