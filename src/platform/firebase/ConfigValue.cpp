/*
 * Reads configuration text as a boolean, an integer or a floating-point number. The member
 * readings pass their stored text to the static ones, which FirebaseRemoteConfig also uses
 * directly, so both routes give the same result for the same text.
 */
#include "platform/firebase/ConfigValue.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string_view>

namespace platform::firebase {
namespace {

// Compared letter by letter, so reading a flag makes no lowered copy.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
    // Only `text` is lowered, so `lower` must already be in lower case. The sizes are compared
    // first because this form of std::equal does not check where the second range ends.
    return text.size() == lower.size() &&
           std::equal(text.begin(), text.end(), lower.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// The whole text must be the number: "30s" is not 30.
template <typename T>
T ParseWhole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Read as an integer, "1.5" stops at the point and gives 0; a number too large for T sets ec
    // and gives 0 as well.
    return (ec == std::errc{} && ptr == end && !text.empty()) ? value : T{};
}

}  // namespace

bool ConfigValue::ReadBoolean(std::string_view text) {
    static constexpr std::array<std::string_view, 6> kTrue = {"1", "true", "t", "yes", "y", "on"};
    return std::any_of(kTrue.begin(), kTrue.end(), [text](std::string_view t) { return EqualsIgnoringCase(text, t); });
}

std::int64_t ConfigValue::ReadLong(std::string_view text) { return ParseWhole<std::int64_t>(text); }

double ConfigValue::ReadDouble(std::string_view text) { return ParseWhole<double>(text); }

bool ConfigValue::BooleanValue() const { return ReadBoolean(text_); }

std::int64_t ConfigValue::LongValue() const { return ReadLong(text_); }

double ConfigValue::DoubleValue() const { return ReadDouble(text_); }

}  // namespace platform::firebase
