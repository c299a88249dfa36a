#include "platform/firebase/ConfigValue.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string_view>

namespace platform::firebase {
namespace {

std::string Lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The whole text must be the number: "30s" is not 30.
template <typename T>
T ParseWhole(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return (ec == std::errc{} && ptr == end && !text.empty()) ? value : T{};
}

}  // namespace

bool ConfigValue::BooleanValue() const {
    static constexpr std::array<std::string_view, 6> kTrue = {"1", "true", "t", "yes", "y", "on"};
    std::string lowered = Lowered(text_);
    return std::find(kTrue.begin(), kTrue.end(), lowered) != kTrue.end();
}

std::int64_t ConfigValue::LongValue() const { return ParseWhole<std::int64_t>(text_); }

double ConfigValue::DoubleValue() const { return ParseWhole<double>(text_); }

}  // namespace platform::firebase
