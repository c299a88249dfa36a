/*
 * Splits a version text at its dots, reads each part as a 32-bit number and orders two versions
 * through their vectors of parts.
 */
#include "kit/inappupdate/AppVersion.h"

#include <charconv>

namespace QuorvaneFoundation::InAppUpdate {

std::optional<AppVersion> AppVersion::Parse(std::string_view text) {
    AppVersion version;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string_view part = text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
        // An empty part means an empty text or a leading, trailing or doubled dot; the size test
        // stops a fifth part.
        if (part.empty() || version.parts_.size() == 4) return std::nullopt;
        // std::from_chars would accept a minus sign, so "1.-2" has to be refused here.
        for (char c : part)
            if (c < '0' || c > '9') return std::nullopt;
        std::int32_t value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // All digits can still overflow: 2147483648 is refused.
        if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
        version.parts_.push_back(value);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (version.parts_.size() < 2) return std::nullopt;
    return version;
}

std::strong_ordering operator<=>(const AppVersion& a, const AppVersion& b) {
    // Lexicographic order is exactly "part by part, a missing part lowest".
    return a.parts_ <=> b.parts_;
}

}  // namespace QuorvaneFoundation::InAppUpdate
