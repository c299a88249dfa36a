/*
 * Turns a text and a pixel box into a list of line ranges at one font size. Fit tries sizes from
 * the largest down and calls Wrap for each, which rebuilds the shared line list from scratch and
 * gives up once the height is used. The first size that wraps completely wins. If none does, Fit
 * wraps once more at the smallest size and CutLastLine shortens the last line of what that wrap
 * left behind.
 */
#include "engine/ui/TextFit.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/TextMeasure.h"

namespace engine {

namespace {

// The next UTF-8 character boundary after `at` (a continuation byte is 10xxxxxx).
std::size_t NextChar(std::string_view text, std::size_t at) {
    if (at >= text.size()) return text.size();
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    return at;
}

std::size_t PreviousChar(std::string_view text, std::size_t at) {
    if (at == 0) return 0;
    --at;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return at;
}

// The end of the word starting at `from`, held to `limit`. If `from` is itself a space the word is
// empty, so repeated spaces inside a line stay part of its range.
std::size_t WordEnd(std::string_view text, std::size_t from, std::size_t limit) {
    std::size_t space = text.find(' ', from);
    return space == std::string_view::npos || space > limit ? limit : space;
}

}  // namespace

// Splits at line breaks first, then fills lines greedily inside each paragraph. On false, lines_
// holds the first maxLines lines, which CutLastLine relies on.
bool TextFit::Wrap(std::string_view text, float boxWidth, int pixelSize, std::size_t maxLines, TextMeasure& measure) {
    lines_.clear();
    auto width = [&](std::size_t begin, std::size_t end) { return measure.Width(text.substr(begin, end - begin), pixelSize); };
    std::size_t paragraph = 0;
    while (true) {
        std::size_t paragraphEnd = text.find('\n', paragraph);
        if (paragraphEnd == std::string_view::npos) paragraphEnd = text.size();
        std::size_t lineBegin = paragraph;
        // Runs at least once, so an empty paragraph still yields an empty line: "a\n\nb" gives
        // three lines.
        do {
            // Whole words while they fit.
            std::size_t lineEnd = lineBegin, cursor = lineBegin;
            float lineWidth = 0;
            while (cursor < paragraphEnd) {
                const std::size_t wordEnd = WordEnd(text, cursor, paragraphEnd);
                // Measures the whole line so far instead of adding up word widths, so the spaces
                // between words count too.
                const float w = width(lineBegin, wordEnd);
                if (w > boxWidth) break;
                lineEnd = wordEnd;
                lineWidth = w;
                cursor = wordEnd + 1;
            }
            // A first word wider than the line is broken between characters
            // (one character at least, so the wrap always moves on).
            if (lineEnd == lineBegin && lineBegin < paragraphEnd) {
                const std::size_t wordEnd = WordEnd(text, lineBegin, paragraphEnd);
                lineEnd = NextChar(text, lineBegin);
                lineWidth = width(lineBegin, lineEnd);
                // NextChar stays at the text's end once there, so `next` alone might never pass
                // wordEnd; the test on lineEnd ends the loop.
                for (std::size_t next = NextChar(text, lineEnd); next <= wordEnd && lineEnd < wordEnd;
                     next = NextChar(text, next)) {
                    const float w = width(lineBegin, next);
                    if (w > boxWidth) break;
                    lineEnd = next;
                    lineWidth = w;
                }
                cursor = lineEnd;
            }
            // Tested only when another line is ready, so a text that needs exactly maxLines still
            // succeeds.
            if (lines_.size() == maxLines) {
                wrapEnd_ = static_cast<std::uint32_t>(lineBegin);
                return false;
            }
            lines_.push_back({static_cast<std::uint32_t>(lineBegin), static_cast<std::uint32_t>(lineEnd - lineBegin), false,
                              lineWidth});
            // The cursor may stand one past paragraphEnd after the last word, hence the limit.
            // Spaces at the break are then skipped, so a continued line does not start with one.
            lineBegin = std::min(cursor, paragraphEnd);
            while (lineBegin < paragraphEnd && text[lineBegin] == ' ') ++lineBegin;
        } while (lineBegin < paragraphEnd);
        if (paragraphEnd >= text.size()) break;
        paragraph = paragraphEnd + 1;
    }
    wrapEnd_ = static_cast<std::uint32_t>(text.size());
    return true;
}

// Drops characters from the end until the rest and the ellipsis fit together. With a box of 100,
// an ellipsis of 12 and a line of 95, it shortens the line to 88 or less. Spaces before the
// ellipsis are dropped as well.
void TextFit::CutLastLine(std::string_view text, float boxWidth, int pixelSize, TextMeasure& measure) {
    if (lines_.empty()) return;
    TextLine& last = lines_.back();
    const float ellipsisWidth = measure.Width(kEllipsis, pixelSize);
    std::size_t end = last.begin + last.length;
    float w = 0;
    while (true) {
        while (end > last.begin && text[end - 1] == ' ') --end;
        w = end > last.begin ? measure.Width(text.substr(last.begin, end - last.begin), pixelSize) : 0.0f;
        if (end <= last.begin || w + ellipsisWidth <= boxWidth) break;
        end = std::max<std::size_t>(PreviousChar(text, end), last.begin);
    }
    last.length = static_cast<std::uint32_t>(end - last.begin);
    last.ellipsis = true;
    last.width = w + ellipsisWidth;
}

void TextFit::Fit(std::string_view text, float boxWidth, float boxHeight, int maxPixelSize, int minPixelSize,
                  TextMeasure& measure) {
    lines_.clear();
    cut_ = false;
    // The upper limit is raised first because std::clamp needs its low bound not to exceed its
    // high one.
    maxPixelSize = std::max(maxPixelSize, 1);
    minPixelSize = std::clamp(minPixelSize, 1, maxPixelSize);
    pixelSize_ = maxPixelSize;
    lineHeight_ = measure.LineHeight(maxPixelSize);
    // No lines in this case, but the size and line height are already set to the largest size.
    if (text.empty() || boxWidth <= 0.0f || boxHeight <= 0.0f) return;

    // The small addition keeps rounding error from losing a line when the box is an exact multiple
    // of the line height. A box of 100 with lines of 30 gives 3.
    auto linesThatFit = [&](float lineHeight) {
        return lineHeight > 0.0f ? static_cast<std::size_t>(std::floor(boxHeight / lineHeight + 1e-3f)) : 1u;
    };
    // Sizes go down by about 5% a step: fine enough that the text is not
    // visibly smaller than it must be, few enough measurements for a long one.
    for (int size = maxPixelSize; size >= minPixelSize;) {
        const float lineHeight = measure.LineHeight(size);
        const std::size_t maxLines = linesThatFit(lineHeight);
        if (maxLines > 0 && Wrap(text, boxWidth, size, maxLines, measure)) {
            pixelSize_ = size;
            lineHeight_ = lineHeight;
            return;
        }
        // Must come before the step: the next line never goes below minPixelSize, so the loop
        // would otherwise repeat that size forever.
        if (size == minPixelSize) break;
        // From 100 the next sizes are 95 and 91; below 40 each step is one pixel.
        size = std::max(minPixelSize, size - std::max(1, size / 20));
    }

    // Too long even at the smallest size: the lines that fit, the last one
    // cut short with an ellipsis. A box lower than one line still shows one.
    pixelSize_ = minPixelSize;
    lineHeight_ = measure.LineHeight(minPixelSize);
    const std::size_t maxLines = std::max<std::size_t>(1, linesThatFit(lineHeight_));
    // Wrap can succeed here only when the box is lower than one line and the text needs just one.
    // It then stays whole, unless its single line is wider than the box.
    if (Wrap(text, boxWidth, minPixelSize, maxLines, measure) && lines_.back().width <= boxWidth) return;
    cut_ = true;
    CutLastLine(text, boxWidth, minPixelSize, measure);
}

}  // namespace engine
