#pragma once
// The two native-overlay templates. The lower-case name is also the template
// identifier AdMob is asked for.

#include <cstdint>
#include <string_view>

namespace QuorvaneFoundation::Ads {

enum class NativeOverlaySize : std::int32_t { Small = 0, Medium = 1 };

// "small" or "medium".
constexpr std::string_view NativeOverlayTemplateName(NativeOverlaySize size) {
    return size == NativeOverlaySize::Medium ? "medium" : "small";
}

}  // namespace QuorvaneFoundation::Ads
