#pragma once
// UTF-8 text to UTF-16 code units and back, strictly: the run-time document
// transform works on 16-bit character codes, while every text of the program
// is UTF-8. Anything that is not well-formed on either side (a truncated or
// overlong sequence, an encoded surrogate, an unpaired surrogate unit) is
// refused rather than replaced, so a wrong key can never pass for text.

#include <optional>
#include <string>
#include <string_view>

namespace QuorvaneFoundation::Config {

class Utf16Text {
public:
    static std::optional<std::u16string> FromUtf8(std::string_view text);
    static std::optional<std::string> ToUtf8(std::u16string_view units);
};

}  // namespace QuorvaneFoundation::Config
