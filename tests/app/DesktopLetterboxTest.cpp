/*
 * Checks the geometry that places the game's picture in a window. ScreenFor picks the size of the
 * game screen from the window's shape, Fit centres a screen of that size in the output, and
 * ToScreen and ToOutput convert points between the two. Output points count y downwards from the
 * top, screen points upwards from the bottom.
 */
#include <gtest/gtest.h>

#include "app/desktop/Letterbox.h"

namespace desktop_letterbox_test {
namespace {

// An output size and the picture rectangle expected for it, in output pixels.
struct FitCase {
    int outputWidth, outputHeight;
    float x, y, width, height;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of FitCase.
// A failing case is then shown as "1200x960" instead of raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.outputWidth << "x" << c.outputHeight; }

class DesktopLetterboxFit : public ::testing::TestWithParam<FitCase> {};

// The scale is the smaller of the two ratios. For 1200 x 960 these are 1200 / 1080 = 1.11 and 960
// / 1920 = 0.5, so the picture is 540 x 960 and the spare 660 pixels are split into 330 on each
// side.
TEST_P(DesktopLetterboxFit, KeepsNineBySixteenCentred) {
    const FitCase c = GetParam();
    Letterbox box = Letterbox::Fit(c.outputWidth, c.outputHeight, 1080, 1920);
    EXPECT_FLOAT_EQ(box.x, c.x);
    EXPECT_FLOAT_EQ(box.y, c.y);
    EXPECT_FLOAT_EQ(box.width, c.width);
    EXPECT_FLOAT_EQ(box.height, c.height);
}

// The last case has a width of 0: the scale becomes 0, the picture has no size and its corner sits
// at the middle, y = 480, with finite numbers throughout.
INSTANTIATE_TEST_SUITE_P(Windows, DesktopLetterboxFit,
                         ::testing::Values(FitCase{540, 960, 0, 0, 540, 960},        // the default window
                                           FitCase{1080, 1920, 0, 0, 1080, 1920},    // the phone
                                           FitCase{1200, 960, 330, 0, 540, 960},     // wider: bars left and right
                                           FitCase{540, 1200, 0, 120, 540, 960},     // taller: bars above and below
                                           FitCase{0, 960, 0, 480, 0, 0}));          // a window shrunk to nothing

// The game's screen takes the window's shape from 9:21 to 3:4, so the
// picture fills the window; beyond that range the shape stops and bars show.
TEST(DesktopLetterbox, TheScreenTakesThePhoneShapedWindowsShape) {
    struct Case {
        const char* name;
        int outputWidth, outputHeight;
        glm::ivec2 screen;
        bool bars;
    };
    // At 400 x 1200 the shape stops at 1080 x 2520, which fits as about 400 x 933 and leaves bars
    // above and below. At 1920 x 1080 it stops at 1440 x 1920, fits as 810 x 1080 and leaves bars
    // at the sides.
    const Case cases[] = {
        {"9:16", 540, 960, {1080, 1920}, false},
        {"20:9 phone", 540, 1200, {1080, 2400}, false},
        {"21:9 phone", 900, 2100, {1080, 2520}, false},
        {"3:4 tablet", 1536, 2048, {1440, 1920}, false},
        {"taller than 21:9", 400, 1200, {1080, 2520}, true},
        {"landscape", 1920, 1080, {1440, 1920}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::ivec2 screen = Letterbox::ScreenFor(c.outputWidth, c.outputHeight);
        EXPECT_EQ(screen, c.screen);
        const Letterbox box = Letterbox::Fit(c.outputWidth, c.outputHeight, screen.x, screen.y);
        // The picture may fall short by up to one pixel before it counts as having bars, since the
        // screen size is in whole units and the fit can be off by a fraction.
        const bool bars = box.width < static_cast<float>(c.outputWidth) - 1.0f ||
                          box.height < static_cast<float>(c.outputHeight) - 1.0f;
        EXPECT_EQ(bars, c.bars) << box.x << "," << box.y << " " << box.width << "x" << box.height;
    }
}

TEST(DesktopLetterbox, MapsWindowPixelsToGameScreenWithOriginBottomLeft) {
    Letterbox box = Letterbox::Fit(1200, 960, 1080, 1920);
    struct Case {
        glm::vec2 output, screen;
    };
    // Three corners and the centre. The output corner (330, 960) is the picture's bottom left and
    // maps to (0, 0), while (870, 0) is its top right.
    for (Case c : {Case{{330, 960}, {0, 0}}, Case{{870, 0}, {1080, 1920}}, Case{{600, 480}, {540, 960}},
                   Case{{330, 0}, {0, 1920}}}) {
        SCOPED_TRACE(testing::Message() << c.output.x << "," << c.output.y);
        glm::vec2 s = box.ToScreen(c.output);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        // Going back must give the starting point, so the two conversions are held to be inverses
        // of each other.
        glm::vec2 back = box.ToOutput(s);
        EXPECT_NEAR(back.x, c.output.x, 1e-3f);
        EXPECT_NEAR(back.y, c.output.y, 1e-3f);
    }
    EXPECT_FALSE(box.Contains({100, 480}));
    EXPECT_TRUE(box.Contains({600, 480}));
}

}  // namespace
}  // namespace desktop_letterbox_test
