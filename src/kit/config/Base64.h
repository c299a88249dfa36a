#pragma once
// Standard Base64 (RFC 4648 alphabet, '=' padding), as the cached run-time
// document is stored. The codec itself is OpenSSL's; this adds the strict
// reading the cache needs: no whitespace, no line breaks, padding only at
// the end, so a damaged cache is told apart from a good one.

#include <optional>
#include <string>
#include <string_view>

namespace QuorvaneFoundation::Config {

class Base64 {
public:
    static std::string Encode(std::string_view bytes);
    // Empty when the text is not exactly a Base64 encoding.
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace QuorvaneFoundation::Config
