/*
 * Converts by hand between UTF-8 and UTF-16, one code point at a time, going through its number in
 * both directions. The two methods share no state, and each returns nothing at the first malformed
 * sequence, dropping what it had built so far. Empty input gives an empty text, not a failure.
 */
#include "kit/config/Utf16Text.h"

#include <cstdint>

namespace QuorvaneFoundation::Config {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::optional<std::u16string> Utf16Text::FromUtf8(std::string_view text) {
    std::u16string units;
    // Enough for any input, as no UTF-8 sequence gives more units than it has bytes.
    units.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t code = 0;
        char32_t smallest = 0;  // below this the sequence is overlong
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
            smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
            smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
            smallest = 0x10000;
        } else {
            // A continuation byte with no lead, or a byte from 0xF8 up, cannot start a sequence.
            return std::nullopt;
        }
        // Checked before the loop below reads ahead; i is below the size, so the subtraction
        // cannot wrap.
        if (text.size() - i < length) return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if (!IsContinuation(next)) return std::nullopt;
            code = (code << 6) | (next & 0x3F);
        }
        // The bytes C0 80 decode to 0, below 0x80, and are refused here. Leads F5 to F7 pass the
        // mask above but exceed 0x10FFFF.
        if (code < smallest || code > 0x10FFFF || IsHighSurrogate(code) || IsLowSurrogate(code)) return std::nullopt;
        if (code >= 0x10000) {
            code -= 0x10000;
            // U+1F600 less 0x10000 is 0xF600: the top ten bits, 0x3D, give D83D and the low ten,
            // 0x200, give DE00.
            units.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return units;
}

std::optional<std::string> Utf16Text::ToUtf8(std::u16string_view units) {
    std::string text;
    text.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        if (IsLowSurrogate(code)) return std::nullopt;
        if (IsHighSurrogate(code)) {
            // The end is tested first, so the next unit is read only if there is one.
            if (i + 1 == units.size() || !IsLowSurrogate(units[i + 1])) return std::nullopt;
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The ++i uses up the low half,
            // which the next round would otherwise refuse as unpaired.
            code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        if (code < 0x80) {
            text.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            text.push_back(static_cast<char>(0xC0 | (code >> 6)));
            text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            // U+20AC becomes E2 82 AC.
            text.push_back(static_cast<char>(0xE0 | (code >> 12)));
            text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            text.push_back(static_cast<char>(0xF0 | (code >> 18)));
            text.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return text;
}

}  // namespace QuorvaneFoundation::Config
