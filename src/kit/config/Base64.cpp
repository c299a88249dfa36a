/*
 * Converts bytes to and from Base64 by feeding OpenSSL's block functions fixed-size pieces through
 * a stack buffer and joining the results. Decode first checks length, padding and alphabet itself,
 * then decodes, and finally cuts off the bytes the padding added. Empty input gives empty output,
 * not a failure.
 */
#include "kit/config/Base64.h"

#include <openssl/evp.h>

namespace QuorvaneFoundation::Config {
namespace {

// OpenSSL takes int lengths: long inputs go through in pieces whose sizes
// keep every piece but the last free of padding.
constexpr std::size_t kEncodeChunk = 3 * 1024;
constexpr std::size_t kDecodeChunk = 4 * 1024;

bool IsAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4 + 1);
    // 3072 input bytes become 4096 characters; the extra one holds the terminating NUL that
    // EVP_EncodeBlock writes and its return value leaves out.
    unsigned char out[kEncodeChunk / 3 * 4 + 1];
    for (std::size_t at = 0; at < bytes.size(); at += kEncodeChunk) {
        const std::string_view piece = bytes.substr(at, kEncodeChunk);
        const int written = EVP_EncodeBlock(out, reinterpret_cast<const unsigned char*>(piece.data()),
                                            static_cast<int>(piece.size()));
        text.append(reinterpret_cast<const char*>(out), static_cast<std::size_t>(written));
    }
    return text;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    // EVP_DecodeBlock skips leading and trailing whitespace, so it can't be relied on to refuse
    // it. An '=' before the counted padding fails here too.
    for (std::size_t i = 0; i + padding < text.size(); ++i)
        if (!IsAlphabet(text[i])) return std::nullopt;

    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    unsigned char out[kDecodeChunk / 4 * 3];
    for (std::size_t at = 0; at < text.size(); at += kDecodeChunk) {
        const std::string_view piece = text.substr(at, kDecodeChunk);
        const int written = EVP_DecodeBlock(out, reinterpret_cast<const unsigned char*>(piece.data()),
                                            static_cast<int>(piece.size()));
        if (written < 0) return std::nullopt;
        bytes.append(reinterpret_cast<const char*>(out), static_cast<std::size_t>(written));
    }
    // EVP_DecodeBlock counts the zero bytes that stand for the padding.
    bytes.resize(bytes.size() - padding);
    // "QQ==" decodes to three bytes with a padding of two, so one byte, "A", remains.
    return bytes;
}

}  // namespace QuorvaneFoundation::Config
