/*
 * Appends JSON strings and numbers to the end of a buffer the caller owns; what is already there
 * stays. Text is walked from the front: ASCII is escaped where JSON needs it, and SequenceLength
 * decides how many higher bytes are copied together or whether one is replaced. Commas, colons and
 * brackets are left to the caller.
 */
#include "platform/standin/JsonLine.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace platform::standin::JsonLine {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0 when it
// is broken (bad lead byte, missing or bad continuation, overlong form,
// surrogate, beyond U+10FFFF).
std::size_t SequenceLength(std::string_view s) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
    // tests below.
    const auto byte = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    // Reads the first byte unchecked, so `s` must not be empty; the loop in AppendString ensures
    // that.
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms; like stray
    // continuation bytes, they end in the 0 below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else {
        return 0;
    }
    // The size test has to come first, as it guards the read of the second byte. For ED A0 80 the
    // length is 3 and high is 0x9F, so A0 is refused as a surrogate.
    if (s.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

}  // namespace

void AppendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.front());
        if (c >= 0x80) {
            const std::size_t length = SequenceLength(text);
            if (length == 0) {
                out += kReplacement;
                // Drops only the bad byte, so what follows is examined afresh: in C3 41 the C3 is
                // replaced and the letter A is kept.
                text.remove_prefix(1);
            } else {
                out.append(text.substr(0, length));
                text.remove_prefix(length);
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
        text.remove_prefix(1);
    }
    out += '"';
}

void AppendValue(std::string& out, std::string_view text) { AppendString(out, text); }

void AppendValue(std::string& out, std::int64_t number) {
    // The longest value, the minimum of int64, takes 20 characters with its sign, so the
    // conversion cannot run out of room.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, static_cast<std::size_t>(result.ptr - digits));
}

void AppendValue(std::string& out, double number) {
    // JSON has no form for infinity or NaN, so they must be caught before the digits are made.
    if (!std::isfinite(number)) {
        out += "null";
        return;
    }
    // The library's own shortest round-trip form ("12.0", "1e+15"), so a
    // number reads exactly as a dumped document writes it.
    char digits[64];
    const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, static_cast<std::size_t>(end - digits));
}

}  // namespace platform::standin::JsonLine
