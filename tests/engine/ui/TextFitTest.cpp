/*
 * Checks how text is wrapped, shrunk and cut to fit a box, and that a Text widget reuses its
 * layout while nothing has changed. A fake measure with simple widths replaces a real font, so the
 * expected line breaks and sizes can be worked out by hand. The table cases run Fit directly; the
 * widget test goes through Fitted and watches the number of width measurements.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/TextFit.h"
#include "engine/ui/TextMeasure.h"

namespace text_fit_test {
namespace {

// Every character (UTF-8 sequence) is half the pixel size wide; a line is
// the pixel size high. Counts calls so caching can be seen.
class FixedWidth : public engine::TextMeasure {
public:
    float Width(std::string_view line, int pixelSize) override {
        ++calls;
        float chars = 0;
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the two bytes of "é"
        // count as one character.
        for (unsigned char c : line) chars += (c & 0xC0) != 0x80 ? 1.0f : 0.0f;
        return chars * 0.5f * static_cast<float>(pixelSize);
    }
    float LineHeight(int pixelSize) override { return static_cast<float>(pixelSize); }
    int calls = 0;
};

// A fitted line holds only an offset and a length, so the text passed here must be the one that
// was fitted. The ellipsis is a flag on the line, not part of the text, and is added here for
// comparison.
std::vector<std::string> Lines(const engine::TextFit& fit, std::string_view text) {
    std::vector<std::string> out;
    for (const engine::TextLine& l : fit.lines())
        out.push_back(std::string(text.substr(l.begin, l.length)) + (l.ellipsis ? "…" : ""));
    return out;
}

struct FitCase {
    // Also becomes part of the generated test's name, so it must be unique and contain no spaces.
    const char* name;
    const char* text;
    float width, height;
    int maxSize, minSize;
    int expectedSize;
    std::vector<std::string> expectedLines;
    bool cut;
};

class TextFitCases : public ::testing::TestWithParam<FitCase> {};

// In the shrinking case eight characters need 32 px at size 8 but 28 px at size 7, so 7 is the
// largest size that fits in 30. In the last case five characters fit in 25 px, and the ellipsis
// takes one of those places, leaving four.
TEST_P(TextFitCases, WrapsShrinksAndCutsWithinTheBox) {
    const FitCase& c = GetParam();
    FixedWidth measure;
    engine::TextFit fit;
    fit.Fit(c.text, c.width, c.height, c.maxSize, c.minSize, measure);
    EXPECT_EQ(fit.pixelSize(), c.expectedSize);
    EXPECT_EQ(Lines(fit, c.text), c.expectedLines);
    EXPECT_EQ(fit.cut(), c.cut);
    EXPECT_LE(fit.height(), c.height + 1e-3f);
    for (const engine::TextLine& l : fit.lines()) EXPECT_LE(l.width, c.width + 1e-3f) << c.text;
}

// At size 10 a character is 5 px wide and a line 10 px high.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFitCases,
    ::testing::Values(
        FitCase{"FitsOnOneLine", "LEVEL 12", 100, 10, 10, 5, 10, {"LEVEL 12"}, false},
        FitCase{"WrapsAtSpaces", "one two three", 40, 30, 10, 10, 10, {"one two", "three"}, false},
        FitCase{"KeepsLineBreaks", "a\n\nb", 100, 30, 10, 10, 10, {"a", "", "b"}, false},
        FitCase{"ShrinksToStayOnTheLines", "abcdefgh", 30, 10, 10, 5, 7, {"abcdefgh"}, false},
        FitCase{"BreaksAWordWiderThanTheLine", "abcdefghij", 25, 20, 10, 10, 10, {"abcde", "fghij"}, false},
        FitCase{"CutsWithAnEllipsisAtTheSmallestSize", "one two three four", 40, 20, 10, 10, 10,
                {"one two", "three…"}, true},
        FitCase{"CutsBetweenCharactersNotInsideThem", "ééééééééé", 25, 10, 10, 10, 10, {"éééé…"}, true}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(TextFit, EmptyTextAndEmptyBoxHaveNoLines) {
    FixedWidth measure;
    engine::TextFit fit;
    fit.Fit("", 100, 100, 10, 5, measure);
    EXPECT_TRUE(fit.lines().empty());
    // A box without width cannot hold even one character, so the result is no lines at all.
    fit.Fit("text", 0, 100, 10, 5, measure);
    EXPECT_TRUE(fit.lines().empty());
}

TEST(TextWidget, LaysOutAgainOnlyWhenTextSizeOrBoxChange) {
    FixedWidth measure;
    engine::Text label;
    label.SetFontSize(20);
    label.SetText("One space left!");
    // Font size 20 at scale 0.5 gives 10 pixels, and the 15 characters take 75 of the 200
    // available.
    const engine::TextFit& first = label.Fitted(measure, 200, 40, 0.5f);
    EXPECT_EQ(first.pixelSize(), 10);
    EXPECT_EQ(first.lines().size(), 1u);
    const int calls = measure.calls;
    label.Fitted(measure, 200, 40, 0.5f);
    // Setting equal text must not discard the stored layout, or the call count below would rise.
    label.SetText("One space left!");  // the same text
    label.Fitted(measure, 200, 40, 0.5f);
    EXPECT_EQ(measure.calls, calls) << "a steady frame measures nothing";

    label.SetText("Choose a vehicle");
    EXPECT_EQ(label.Fitted(measure, 200, 40, 0.5f).lines().size(), 1u);
    EXPECT_GT(measure.calls, calls);
    // The 16 characters need 80 px, so a width of 60 forces a break although the text has not
    // changed.
    EXPECT_EQ(label.Fitted(measure, 60, 40, 0.5f).lines().size(), 2u) << "a narrower box wraps";
    EXPECT_EQ(label.minFontSize(), 10) << "half the font size by default";
    label.SetMinFontSize(15);
    EXPECT_EQ(label.minFontSize(), 15);
}

}  // namespace
}  // namespace text_fit_test
