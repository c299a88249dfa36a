// libFuzzer target for what the kit reads from outside about its advert
// identifiers: the run-time document parse, the cached copy's decode
// (Base64, then the XOR transform) and the settings asset reader. Any bytes
// go in; a crash, a sanitizer report or a broken invariant is a finding:
// the transform undoes itself, Base64 gives back what it encoded, a parsed
// native table holds no empty entry, and a read asset writes back to text
// that reads the same.
//
//   cmake --preset fuzz && cmake --build --preset fuzz
//   mkdir -p /tmp/ids-corpus
//   ./build-fuzz/bin/fuzz_runtime_document -runs=5000 -max_total_time=50 /tmp/ids-corpus \
//       assets/QuorvaneFoundation/Resources

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/Log.h"
#include "kit/config/Base64.h"
#include "kit/config/QuorvaneAppSettingUtils.h"
#include "kit/config/QuorvaneAppSettings.h"
#include "kit/config/QuorvaneAppSettingsDocument.h"

namespace {

using namespace QuorvaneFoundation::Config;

constexpr std::string_view kCode = "kłucz-🎲-7";

void Check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    QuorvaneAppSettings settings;
    settings.AndroidAdmobBannerId = "asset-banner";
    if (settings.ParseAdSettings(text)) {
        for (const auto& [placement, id] : settings.AdmobNativeIdsDynamic) Check(!placement.empty() && !id.empty());
        Check(!settings.AdmobBannerAdUnitId().empty());
    }

    if (std::optional<std::string> document = QuorvaneAppSettingUtils::DecodeCachedDocument(text, kCode)) {
        Check(QuorvaneAppSettingUtils::XorEncodeString(*document, kCode) == Base64::Decode(text));
        QuorvaneAppSettings cached;
        cached.ParseAdSettings(*document);
    }
    if (std::optional<std::string> once = QuorvaneAppSettingUtils::XorEncodeString(text, kCode))
        Check(QuorvaneAppSettingUtils::XorEncodeString(*once, kCode) == text);
    Check(Base64::Decode(Base64::Encode(text)) == text);

    if (std::optional<QuorvaneAppSettings> asset = QuorvaneAppSettingsDocument::Read(text, "fuzz")) {
        std::optional<QuorvaneAppSettings> again =
            QuorvaneAppSettingsDocument::Read(QuorvaneAppSettingsDocument::Write(*asset), "fuzz");
        Check(again && *again == *asset);
    }
    return 0;
}
