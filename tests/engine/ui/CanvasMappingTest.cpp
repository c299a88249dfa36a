#include <gtest/gtest.h>

#include "engine/ui/CanvasMapping.h"

namespace {

using engine::CanvasMapping;

TEST(CanvasMapping, KeepsNineBySixteenAndCentresTheCanvas) {
    struct Case {
        const char* name;
        int width, height;
        float scale;
        glm::vec2 offset;
    };
    const Case cases[] = {
        {"reference screen", 1080, 1920, 1.0f, {0, 0}},
        {"same shape, half size", 540, 960, 0.5f, {0, 0}},
        {"wider: bars left and right", 1920, 1080, 0.5625f, {656.25f, 0}},
        {"tablet 3:4 is wider too", 1536, 2048, 2048.0f / 1920.0f, {192, 0}},
        {"taller phone: bars above and below", 1080, 2340, 1.0f, {0, 210}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasMapping m = CanvasMapping::ForScreen(c.width, c.height);
        EXPECT_FLOAT_EQ(m.scale, c.scale);
        EXPECT_NEAR(m.offset.x, c.offset.x, 1e-3f);
        EXPECT_NEAR(m.offset.y, c.offset.y, 1e-3f);
        // The canvas corners land inside the screen, touching it on the
        // constrained axis.
        glm::vec2 top = m.ToScreen({1080, 1920});
        EXPECT_LE(top.x, static_cast<float>(c.width) + 1e-3f);
        EXPECT_LE(top.y, static_cast<float>(c.height) + 1e-3f);
        EXPECT_TRUE(std::abs(top.x - static_cast<float>(c.width)) < 1e-3f ||
                    std::abs(top.y - static_cast<float>(c.height)) < 1e-3f);
        glm::vec2 p{123.5f, 1700.25f};
        glm::vec2 back = m.ToCanvas(m.ToScreen(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
}

TEST(CanvasMapping, AnEmptyScreenMapsNothingAndDoesNotDivideByZero) {
    CanvasMapping m = CanvasMapping::ForScreen(0, 0);
    EXPECT_EQ(m.scale, 0.0f);
    EXPECT_EQ(m.ToCanvas({10, 10}), glm::vec2(0.0f));
    EXPECT_EQ(m.screenRect().width, 0.0f);
}

}  // namespace
