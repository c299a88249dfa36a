#pragma once
// The run-time advert identifiers: the XOR transform of their document, the
// download that refreshes them and the native-table reader.
//
// The download runs as routines on a component the caller owns (the kit
// object): LoadAndXorEncodeRuntimeDataCoroutine is the whole load,
// FetchRuntimeData the request. The time-out counts game time, the scaled
// frame time, so a paused game (time scale 0) never gives up; curl's own
// limit is far longer and only stops a request that a paused game would
// otherwise hold for ever. A success parses the document into the loaded
// settings and then caches the body as downloaded (Base64) with the time.
//
// The document decides which advert units earn the revenue, so it is only
// fetched over https (http on a loopback address, for tests); any other
// address is refused with one warning and no request.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/Routine.h"
#include "kit/config/AdUnitDictionary.h"

namespace QuorvaneFoundation::Config {

class QuorvaneAppSettingUtils {
public:
    // Curl's own limit on a run-time request, in real seconds: a backstop,
    // never the time-out that decides.
    static constexpr double kTransportTimeoutSeconds = 60.0;

    // Each 16-bit character code of `data` exclusive-or the code's character
    // codes in turn; the same call decodes. Both are UTF-8 text. Empty when
    // the code is empty, either text is not UTF-8, or the result is not text
    // (an unpaired surrogate): a wrong code or a damaged document.
    static std::optional<std::string> XorEncodeString(std::string_view data, std::string_view code);

    // The outer load: no request when the address or the code is empty.
    static engine::Routine LoadAndXorEncodeRuntimeDataCoroutine(std::string runtimeUrl, std::string runtimeCode,
                                                                float timeoutSeconds);
    static engine::Routine FetchRuntimeData(std::string url, std::string runtimeCode, float timeoutSeconds);

    // One entry per member of an object, in document order, skipping members
    // whose name or text is empty (or whose value is not a text); anything
    // but an object gives an empty table.
    static AdUnitDictionary ParseAdUnitDictionary(const nlohmann::ordered_json& token);

    // https anywhere, or http to 127.0.0.0/8, localhost or [::1].
    static bool IsPermittedRuntimeUrl(std::string_view url);

    // The run-time document held by a cached copy (Base64 of the body as
    // downloaded): decoded, then transformed with the code. Empty, with the
    // reason in `why`, when the cache is not Base64 or not text under the code.
    static std::optional<std::string> DecodeCachedDocument(std::string_view cached, std::string_view runtimeCode,
                                                           std::string* why = nullptr);

    // What a successful download does with its body: transform, parse into
    // the loaded settings, then cache. False (with one error line, nothing
    // stored) for a body that does not transform into a run-time document.
    static bool ApplyDownloadedDocument(std::string_view body, std::string_view runtimeCode);
};

}  // namespace QuorvaneFoundation::Config
