/*
 * Downloads the run-time identifier document, undoes its XOR transform, hands it to the loaded
 * settings and caches the body as it came. The outer routine awaits FetchRuntimeData, which checks
 * the address, polls the request once a frame and passes a successful answer to
 * ApplyDownloadedDocument. DecodeCachedDocument is the way back from the cache, used when the
 * settings load their stored copy. Settings and cache change only after the whole document has
 * been accepted.
 */
#include "kit/config/QuorvaneAppSettingUtils.h"

#include <algorithm>
#include <memory>

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "kit/common/KitClock.h"
#include "kit/config/Base64.h"
#include "kit/config/JsonText.h"
#include "kit/config/QuorvaneAppSettingsLoader.h"
#include "kit/config/Utf16Text.h"
#include "kit/data/QVNData.h"

namespace QuorvaneFoundation::Config {
namespace {

using Data::QVNData;

// Aborts the request if the routine ends (or is stopped) while it runs, so a
// given-up request never finishes behind the caller's back.
class RequestRelease {
public:
    explicit RequestRelease(std::shared_ptr<engine::WebRequest> request) : request_(std::move(request)) {}
    ~RequestRelease() {
        // A request that was not sent or has already finished needs no abort, so the normal end of
        // the routine passes through here without effect.
        if (request_->isSent() && !request_->isDone()) request_->Abort();
    }
    RequestRelease(const RequestRelease&) = delete;
    RequestRelease& operator=(const RequestRelease&) = delete;

private:
    std::shared_ptr<engine::WebRequest> request_;
};

bool IsLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "[::1]") return true;
    // Dotted-quad 127.a.b.c exactly; other spellings are refused.
    if (!host.starts_with("127.")) return false;
    int parts = 0;
    std::size_t at = 0;
    while (at <= host.size()) {
        const std::size_t dot = std::min(host.find('.', at), host.size());
        const std::string_view part = host.substr(at, dot - at);
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), [](char c) {
                return c >= '0' && c <= '9';
            }))
            return false;
        // The check above leaves one to three digits, so std::stoi can neither throw nor overflow.
        if (std::stoi(std::string(part)) > 255) return false;
        ++parts;
        at = dot + 1;
    }
    return parts == 4;
}

}  // namespace

std::optional<std::string> QuorvaneAppSettingUtils::XorEncodeString(std::string_view data, std::string_view code) {
    std::optional<std::u16string> units = Utf16Text::FromUtf8(data);
    std::optional<std::u16string> key = Utf16Text::FromUtf8(code);
    // An empty key must be refused before the loop, where it would make the remainder a division
    // by zero.
    if (!units || !key || key->empty()) return std::nullopt;
    // The key repeats: with a three-unit key, unit 4 uses key unit 1. XOR is its own inverse, so
    // 0x41 under 0x4B gives 0x0A, and 0x0A under 0x4B gives 0x41 again.
    for (std::size_t i = 0; i < units->size(); ++i) (*units)[i] ^= (*key)[i % key->size()];
    return Utf16Text::ToUtf8(*units);
}

bool QuorvaneAppSettingUtils::IsPermittedRuntimeUrl(std::string_view url) {
    // Curl's own parser, so the host checked is the host curl would connect to.
    CURLU* parsed = curl_url();
    if (!parsed) return false;
    bool permitted = false;
    char* scheme = nullptr;
    char* host = nullptr;
    // The chain stops at the first failure and leaves the later pointers null, which curl_free
    // accepts. With flags 0 curl guesses no scheme, so an address without one is refused.
    if (curl_url_set(parsed, CURLUPART_URL, std::string(url).c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        const std::string_view s(scheme);
        permitted = s == "https" || (s == "http" && IsLoopbackHost(host));
    }
    // Curl allocated both strings, and the view above points into one of them, so they are freed
    // after the decision.
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(parsed);
    return permitted;
}

AdUnitDictionary QuorvaneAppSettingUtils::ParseAdUnitDictionary(const nlohmann::ordered_json& token) {
    AdUnitDictionary table;
    if (!token.is_object()) return table;
    for (const auto& member : token.items()) {
        std::optional<std::string> id = JsonText::Of(member.value());
        // Unusable members are skipped silently here; ReadTable in the settings rejects values
        // that are not texts before it calls this.
        if (member.key().empty() || !id || id->empty()) continue;
        table.Add(member.key(), std::move(*id));
    }
    return table;
}

std::optional<std::string> QuorvaneAppSettingUtils::DecodeCachedDocument(std::string_view cached,
                                                                        std::string_view runtimeCode,
                                                                        std::string* why) {
    // The reason is written just on failure, so a caller can pass the same string on to a later
    // step.
    std::optional<std::string> raw = Base64::Decode(cached);
    std::optional<std::string> document;
    if (!raw) {
        if (why) *why = "not Base64";
    } else if (runtimeCode.empty()) {
        if (why) *why = "no run-time code to read it with";
    } else if (!(document = XorEncodeString(*raw, runtimeCode))) {
        if (why) *why = "not text under the run-time code";
    }
    return document;
}

bool QuorvaneAppSettingUtils::ApplyDownloadedDocument(std::string_view body, std::string_view runtimeCode) {
    std::optional<std::string> document = XorEncodeString(body, runtimeCode);
    // Preset for a failed transform: the condition below then skips ParseAdSettings, which would
    // otherwise supply its own reason.
    std::string why = "not text under the run-time code";
    if (!document || !QuorvaneAppSettingsLoader::AppSettings().ParseAdSettings(*document, &why)) {
        engine::Log::Errorf(
            "The downloaded run-time advert identifiers are unreadable ({}); nothing is stored and the identifiers "
            "in force stay",
            why);
        return false;
    }
    // Local time, as the start-up compares it with local time.
    QVNData::SetLastSuccessLoadDynamicID(Common::KitClock::Now());
    // The body is still transformed, so reading the cache needs the code again.
    // LoadCachedDynamicID uses runtimeCodeAndroid, and a body downloaded under a different code
    // may be unreadable at that point.
    QVNData::SetRuntimeDynamicIDs(Base64::Encode(body));
    engine::Log::Info("Run-time advert identifiers loaded and cached");
    return true;
}

engine::Routine QuorvaneAppSettingUtils::LoadAndXorEncodeRuntimeDataCoroutine(std::string runtimeUrl,
                                                                             std::string runtimeCode,
                                                                             float timeoutSeconds) {
    if (runtimeUrl.empty() || runtimeCode.empty()) co_return;
    co_await FetchRuntimeData(std::move(runtimeUrl), std::move(runtimeCode), timeoutSeconds);
}

// The strings are taken by value because they must live in the coroutine frame across each
// suspension; a view could outlast the caller's text.
engine::Routine QuorvaneAppSettingUtils::FetchRuntimeData(std::string url, std::string runtimeCode,
                                                          float timeoutSeconds) {
    if (!IsPermittedRuntimeUrl(url)) {
        engine::Log::Warning(
            "The run-time advert identifiers address is neither https nor http on this machine; no request is made");
        co_return;
    }
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(url);
    // A time-out of 5 s gives curl 60 s, and one of 10 s gives it 100 s, which leaves room for
    // game time running slower than real time.
    request->SetTimeout(std::max(kTransportTimeoutSeconds, 10.0 * timeoutSeconds));
    // Declared before the send so that every later exit, including destruction of the suspended
    // routine, runs the abort check.
    RequestRelease release(request);
    if (!request->Send()) co_return;

    // Completion is checked before the time-out in every frame, so an answer
    // that is there when a frame looks is used even in the frame the time-out
    // is reached. The frame of the send counts no time.
    double elapsed = 0;
    for (;;) {
        co_await engine::NextFrame{};
        if (request->isDone()) break;
        // With a time-out of 1 s and frames of 0.4 s the sum goes 0.4, 0.8, 1.2, and the third
        // frame gives up.
        elapsed += engine::Time::deltaTime();
        if (elapsed >= timeoutSeconds) {
            engine::Log::Warningf(
                "The run-time advert identifiers did not come within {} s; the identifiers in force stay",
                timeoutSeconds);
            co_return;
        }
    }
    if (!request->succeeded()) {
        engine::Log::Warningf("The run-time advert identifiers could not be downloaded ({}); the identifiers in "
                              "force stay",
                              request->error());
        co_return;
    }
    ApplyDownloadedDocument(request->text(), runtimeCode);
}

}  // namespace QuorvaneFoundation::Config
