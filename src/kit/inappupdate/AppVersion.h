#pragma once
// A version text of two to four dot-separated whole numbers ("1.2",
// "1.3.0", "2.0.1.7"), compared part by part from the left. A missing part
// counts lower than any present one, so 1.2 is lower than 1.2.0.

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace QuorvaneFoundation::InAppUpdate {

class AppVersion {
public:
    // None for anything else: empty parts, signs, spaces, letters, a part
    // beyond 32 bits, fewer than two or more than four parts.
    static std::optional<AppVersion> Parse(std::string_view text);

    const std::vector<std::int32_t>& parts() const { return parts_; }

    friend std::strong_ordering operator<=>(const AppVersion& a, const AppVersion& b);
    friend bool operator==(const AppVersion& a, const AppVersion& b) { return a.parts_ == b.parts_; }

private:
    std::vector<std::int32_t> parts_;
};

}  // namespace QuorvaneFoundation::InAppUpdate
