// The text codecs under the run-time document: the XOR transform over 16-bit
// character codes, strict UTF-8/UTF-16 conversion and the Base64 of the cache.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kit/config/Base64.h"
#include "kit/config/QuorvaneAppSettingUtils.h"
#include "kit/config/Utf16Text.h"

namespace runtime_document_codec_test {
namespace {

using QuorvaneFoundation::Config::Base64;
using QuorvaneFoundation::Config::QuorvaneAppSettingUtils;
using QuorvaneFoundation::Config::Utf16Text;

std::optional<std::string> Xor(std::string_view data, std::string_view code) {
    return QuorvaneAppSettingUtils::XorEncodeString(data, code);
}

// Throws std::bad_optional_access on text that is not UTF-8, which fails the test, so pass it only
// literals or output known to be valid.
std::u16string Units(std::string_view text) { return Utf16Text::FromUtf8(text).value(); }

struct XorCase {
    const char* text;
    const char* code;
};

TEST(XorEncodeString, TransformingTwiceGivesTheTextBack) {
    const XorCase cases[] = {
        {R"({"admob":{"banner":"ca-app-pub-1/2"}})", "k"},
        {"héllo – ключ 🎲 done", "secret"},
        {"ключ", "ключ"},  // equal characters give U+0000, which is still text
        {"🎲🎲🎲", "ab"},    // surrogate pairs stay pairs under ASCII key bits
        {"", "code"},
    };
    for (const XorCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<std::string> once = Xor(c.text, c.code);
        ASSERT_TRUE(once);
        // Length is counted in UTF-16 units, so 🎲 counts as two on both sides.
        EXPECT_EQ(Units(*once).size(), Units(c.text).size()) << "one output character per input character";
        // An empty text has nothing to transform and comes back empty, so the two can differ only
        // when there is text.
        if (*c.text) {
            EXPECT_NE(*once, c.text);
        }
        EXPECT_EQ(Xor(*once, c.code), c.text);
    }
}

TEST(XorEncodeString, ACodeOfOneCharacterChangesEveryCharacterBySameBits) {
    const std::string text = "héllo 🎲 ключ";
    std::optional<std::string> out = Xor(text, "Z");
    ASSERT_TRUE(out);
    const std::u16string in = Units(text), changed = Units(*out);
    ASSERT_EQ(in.size(), changed.size());
    // XOR undoes itself: x ^ (x ^ 'Z') is 'Z' at every position. The die shows why surrogates
    // survive: D83C DFB2 becomes D866 DFE8, since 0x5A leaves the high bits that mark the halves
    // of a pair untouched.
    for (std::size_t i = 0; i < in.size(); ++i) EXPECT_EQ(in[i] ^ changed[i], u'Z') << "at " << i;
}

TEST(XorEncodeString, ACodeLongerThanTheTextUsesOnlyItsFirstCharacters) {
    // 'a' ^ 'x' is 0x61 ^ 0x78 = 0x19, and 'b' ^ 'y' is 0x62 ^ 0x79 = 0x1B.
    EXPECT_EQ(Xor("ab", "xyzzy-much-longer"), std::string("\x19\x1b"));
    EXPECT_EQ(Xor("ab", "xyzzy-much-longer"), Xor("ab", "xy"));
    // Non-ASCII code characters are 16-bit codes too: 'a' ^ U+043A.
    EXPECT_EQ(Units(Xor("a", "ключ").value()), std::u16string(1, char16_t(0x61 ^ 0x043A)));
}

TEST(XorEncodeString, RefusesWhatCannotBeText) {
    EXPECT_EQ(Xor("text", ""), std::nullopt) << "an empty code";
    EXPECT_EQ(Xor("\xC3", "k"), std::nullopt) << "data that is not UTF-8";
    EXPECT_EQ(Xor("text", "\xFF"), std::nullopt) << "a code that is not UTF-8";
    // U+E000 ^ U+3800 is 0xD800: a lone surrogate, so the code was wrong.
    EXPECT_EQ(Xor("\uE000", "\u3800"), std::nullopt);
    // The first unit is fine here, 'a' ^ 'a' = U+0000, and the second is the lone surrogate. One
    // bad unit refuses the whole result, and no partial text comes back.
    EXPECT_EQ(Xor("a\uE000", "a\u3800"), std::nullopt);
}

TEST(Utf16Text, RefusesMalformedUtf8AndLoneSurrogates) {
    // In order: a stray continuation byte, an overlong NUL, a cut-off euro sign, an encoded
    // surrogate U+D800, U+110000 just past the last code point, and a five-byte form after good
    // text.
    const char* bad[] = {"\x80", "\xC0\x80", "\xE2\x82", "\xED\xA0\x80", "\xF4\x90\x80\x80", "ok\xF8\x88\x80\x80\x80"};
    for (const char* text : bad) EXPECT_EQ(Utf16Text::FromUtf8(text), std::nullopt) << testing::PrintToString(text);

    EXPECT_EQ(Utf16Text::FromUtf8("a€🎲"), std::u16string(u"a€🎲"));
    EXPECT_EQ(Utf16Text::ToUtf8(u"a€🎲"), std::string("a€🎲"));
    // A high half without its low half, a low half with no high half before it, and a high half at
    // the very end. The arrays have no terminator, so the view is given its length of 2.
    const char16_t lone[][2] = {{0xD800, u'a'}, {0xDC00, u'a'}, {u'a', 0xDBFF}};
    for (const auto& units : lone)
        EXPECT_EQ(Utf16Text::ToUtf8(std::u16string_view(units, 2)), std::nullopt) << int(units[0]) << " " << int(units[1]);
}

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe", "//4="},
    };
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(Base64::Encode(bytes), text);
        EXPECT_EQ(Base64::Decode(text), std::string(bytes));
    }
    // Longer than one piece of the codec, every byte value, odd length.
    std::string bytes;
    // 7 and 256 share no factor, so any 256 steps in a row give every byte value once. 10001 is 3
    // * 3333 + 2, so the encoding also ends in one '='.
    for (int i = 0; i < 10001; ++i) bytes.push_back(static_cast<char>(i * 7));
    EXPECT_EQ(Base64::Decode(Base64::Encode(bytes)), bytes);
}

TEST(Base64, RefusesAnythingButAnExactEncoding) {
    // Decoding is strict: missing padding, whitespace, '=' inside a group, a group of padding
    // alone and characters outside the alphabet each refuse the whole text.
    const char* bad[] = {"Zm9", "Zm9v\n", "Zm9v YmFy", "Zm=v", "Zm9v====", "===", "Zm9v!!!!", "Z===", "{\"admob\":1}"};
    for (const char* text : bad) EXPECT_EQ(Base64::Decode(text), std::nullopt) << text;
}

TEST(RuntimeUrl, OnlyHttpsOrHttpOnThisMachineIsFetched) {
    const std::pair<const char*, bool> cases[] = {
        {"https://ids.example.com/v1/runtime?app=curbside", true},
        {"HTTPS://ids.example.com/", true},
        {"http://127.0.0.1:8080/ids", true},
        {"http://127.3.2.1/ids", true},
        {"http://localhost:9/ids", true},
        {"http://[::1]:9/ids", true},
        {"http://ids.example.com/", false},
        {"http://10.0.0.1/ids", false},
        {"http://127.0.0.1@ids.example.com/", false},
        {"http://127.0.0.1.ids.example.com/", false},
        {"http://127.0.0.256/", false},
        {"ftp://127.0.0.1/ids", false},
        {"file:///etc/passwd", false},
        {"", false},
        {"not an address", false},
    };
    for (const auto& [url, permitted] : cases) EXPECT_EQ(QuorvaneAppSettingUtils::IsPermittedRuntimeUrl(url), permitted) << url;
}

}  // namespace
}  // namespace runtime_document_codec_test
