/*
 * Checks the conversion between screen pixels and canvas units, for several screen shapes and for
 * an empty screen. Each case builds a mapping with ForScreen, compares its scale and canvas size
 * with worked values, then sends the canvas corners and a sample point through ToScreen and
 * ToCanvas.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasMapping.h"

namespace canvas_mapping_test {
namespace {

using engine::CanvasMapping;

TEST(CanvasMapping, CoversTheScreenWithTheReferenceCanvasInside) {
    struct Case {
        const char* name;
        int width, height;
        float scale;
        glm::vec2 size;
    };
    // The expected scale is the smaller of width / 1080 and height / 1920. For 1536 x 2048 those
    // are 1.422 and 1.067, so 1.067 is taken and the canvas becomes 1536 / 1.067 = 1440 wide while
    // its height stays 1920.
    const Case cases[] = {
        {"reference screen", 1080, 1920, 1.0f, {1080, 1920}},
        {"same shape, half size", 540, 960, 0.5f, {1080, 1920}},
        {"taller phone: a taller canvas", 1080, 2340, 1.0f, {1080, 2340}},
        {"tablet 3:4: a wider canvas", 1536, 2048, 2048.0f / 1920.0f, {1440, 1920}},
        {"landscape: wider still", 1920, 1080, 0.5625f, {1920.0f / 0.5625f, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasMapping m = CanvasMapping::ForScreen(c.width, c.height);
        EXPECT_FLOAT_EQ(m.scale, c.scale);
        EXPECT_NEAR(m.size.x, c.size.x, 1e-2f);
        EXPECT_NEAR(m.size.y, c.size.y, 1e-2f);
        // No bars: the canvas's corners are the screen's, and the reference
        // canvas fits inside it.
        EXPECT_EQ(m.ToScreen({0, 0}), glm::vec2(0.0f));
        glm::vec2 top = m.ToScreen(m.size);
        EXPECT_NEAR(top.x, static_cast<float>(c.width), 1e-2f);
        EXPECT_NEAR(top.y, static_cast<float>(c.height), 1e-2f);
        EXPECT_GE(m.size.x, engine::kReferenceCanvasWidth - 1e-2f);
        EXPECT_GE(m.size.y, engine::kReferenceCanvasHeight - 1e-2f);
        glm::vec2 p{123.5f, 1700.25f};
        glm::vec2 back = m.ToCanvas(m.ToScreen(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
}

TEST(CanvasMapping, AnEmptyScreenMapsNothingAndDoesNotDivideByZero) {
    CanvasMapping m = CanvasMapping::ForScreen(0, 0);
    EXPECT_EQ(m.scale, 0.0f);
    // Dividing by the zero scale here would give infinity instead of the expected zero.
    EXPECT_EQ(m.ToCanvas({10, 10}), glm::vec2(0.0f));
    EXPECT_EQ(m.screenRect().width, 0.0f);
}

}  // namespace
}  // namespace canvas_mapping_test
