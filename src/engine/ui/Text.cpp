/*
 * Keeps one fitted layout and its key: revision, box, scale and measurer. Layout setters bump the
 * revision, so the wrapping runs again only after a change.
 */
#include "engine/ui/Text.h"

#include <cmath>

namespace engine {

const TextFit& Text::Fitted(TextMeasure& measure, float boxWidth, float boxHeight, float pixelsPerUnit) {
    const FitKey key{revision_, boxWidth, boxHeight, pixelsPerUnit, &measure};
    if (key == fitKey_) return fit_;
    fitKey_ = key;
    // At least 1 pixel: 40 units at 0.5 give 20.
    auto pixels = [pixelsPerUnit](int units) {
        return std::max(1, static_cast<int>(std::lround(static_cast<float>(units) * pixelsPerUnit)));
    };
    fit_.Fit(text_, boxWidth, boxHeight, pixels(fontSize_), pixels(minFontSize()), measure);
    return fit_;
}

}  // namespace engine
