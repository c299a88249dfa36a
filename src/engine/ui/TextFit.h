#pragma once
// Fits a text into a box, the way a label with best fit does: the largest
// pixel size from `maxPixelSize` down to `minPixelSize` at which the text,
// wrapped at spaces (and inside a word too long for a line), fits both the
// box's width and its height. Explicit line breaks are kept. When even the
// smallest size does not fit, the lines that fit are kept and the last one
// ends in an ellipsis, so nothing is ever drawn outside the box.
//
// Lines are kept as ranges into the caller's text; once its lists have grown
// to the longest text, fitting again allocates nothing.

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class TextMeasure;

struct TextLine {
    std::uint32_t begin = 0, length = 0;
    bool ellipsis = false;  // draw "…" after the range
    float width = 0;        // pixels, the ellipsis included
};

class TextFit {
public:
    static constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026

    TextFit() { lines_.reserve(8); }

    void Fit(std::string_view text, float boxWidth, float boxHeight, int maxPixelSize, int minPixelSize,
             TextMeasure& measure);

    int pixelSize() const { return pixelSize_; }
    float lineHeight() const { return lineHeight_; }
    const std::vector<TextLine>& lines() const { return lines_; }
    // Some of the text is left out (the last line ends in an ellipsis).
    bool cut() const { return cut_; }
    float height() const { return lineHeight_ * static_cast<float>(lines_.size()); }

private:
    // Wraps at one size; false as soon as the lines overflow `maxLines`.
    bool Wrap(std::string_view text, float boxWidth, int pixelSize, std::size_t maxLines, TextMeasure& measure);
    void CutLastLine(std::string_view text, float boxWidth, int pixelSize, TextMeasure& measure);

    std::vector<TextLine> lines_;
    int pixelSize_ = 0;
    float lineHeight_ = 0;
    bool cut_ = false;
    std::uint32_t wrapEnd_ = 0;  // where the last wrap stopped reading
};

}  // namespace engine
