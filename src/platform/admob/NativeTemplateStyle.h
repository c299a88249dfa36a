#pragma once
// How a native overlay is drawn: the template ("small" or "medium"), the
// main background and the call-to-action button's colours and font.

#include <string>

#include <glm/vec4.hpp>

namespace platform::admob {

struct NativeTemplateTextStyle {
    glm::vec4 BackgroundColor{0, 0, 0, 0};
    glm::vec4 TextColor{1, 1, 1, 1};
    int FontSize = 16;
    bool Bold = false;
};

struct NativeTemplateStyle {
    std::string TemplateId;
    glm::vec4 MainBackgroundColor{1, 1, 1, 1};
    NativeTemplateTextStyle CallToActionText;
};

}  // namespace platform::admob
