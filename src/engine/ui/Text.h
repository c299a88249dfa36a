#pragma once
// A text drawn in the graphic's colour inside the element's rectangle. The
// font size is in layout units of the reference canvas; the text wraps within
// the rectangle and shrinks as far as the minimum size when it must (best
// fit), and the alignment places the wrapped block inside the rectangle.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextFit.h"

namespace engine {

class TextMeasure;

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
public:
    // The face the text is drawn in: the game's bold one unless a layout
    // asks for the regular one.
    enum class Face { Bold, Regular };

    // The smallest size best fit goes to, as a share of the font size, when
    // the layout names none.
    static constexpr float kDefaultMinShare = 0.5f;

    const std::string& text() const { return text_; }
    // Assigned into the kept string: a label that changes often stops
    // allocating once it has held its longest text.
    void SetText(std::string_view text) {
        if (text == text_) return;
        text_.assign(text);
        ++revision_;
    }
    // Room for a text of `length` characters, for a label that will change
    // in play without allocating then.
    void ReserveText(std::size_t length) { text_.reserve(length); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) {
        fontSize_ = size > 0 ? size : 1;
        ++revision_;
    }
    // Zero means kDefaultMinShare of the font size.
    int minFontSize() const {
        return minFontSize_ > 0 ? std::min(minFontSize_, fontSize_)
                                : std::max(1, static_cast<int>(static_cast<float>(fontSize_) * kDefaultMinShare));
    }
    void SetMinFontSize(int size) {
        minFontSize_ = size > 0 ? size : 0;
        ++revision_;
    }
    Face face() const { return face_; }
    void SetFace(Face face) {
        if (face == face_) return;
        face_ = face;
        ++revision_;
    }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor anchor) { alignment_ = anchor; }

    // The text laid out in a box of `boxWidth` x `boxHeight` pixels, at
    // `pixelsPerUnit` pixels per layout unit. Kept until the text, its sizes
    // or the box change, so a steady frame measures nothing.
    const TextFit& Fitted(TextMeasure& measure, float boxWidth, float boxHeight, float pixelsPerUnit);

private:
    std::string text_;
    int fontSize_ = 40;
    int minFontSize_ = 0;
    Face face_ = Face::Bold;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;

    std::uint64_t revision_ = 1;
    struct FitKey {
        std::uint64_t revision = 0;
        float width = -1, height = -1, unit = -1;
        const TextMeasure* measure = nullptr;
        bool operator==(const FitKey&) const = default;
    } fitKey_;
    TextFit fit_;
};

}  // namespace engine
