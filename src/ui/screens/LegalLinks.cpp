/*
 * Gives the terms and privacy addresses from a settings resource, read anew on each call, with
 * built-in defaults when the resource or a usable value is absent.
 */
#include "ui/screens/LegalLinks.h"

#include "engine/JsonFile.h"
#include "engine/Log.h"

namespace {

std::string Address(const char* key, const char* fallback) {
    std::optional<engine::JsonFile::Json> settings = engine::JsonFile::ReadResource(LegalLinks::kResource);
    if (!settings) return fallback;
    std::string url = engine::JsonFile::Value<std::string>(*settings, key, fallback, LegalLinks::kResource);
    if (LegalLinks::IsWebAddress(url)) return url;
    engine::Log::Errorf("{}: \"{}\" is not a web address; using {}", LegalLinks::kResource, key, fallback);
    return fallback;
}

}  // namespace

std::string LegalLinks::TermsUrl() { return Address("termsUrl", kDefaultTerms); }
std::string LegalLinks::PrivacyUrl() { return Address("privacyUrl", kDefaultPrivacy); }

bool LegalLinks::IsWebAddress(const std::string& url) {
    // Something must follow the scheme, so a bare prefix is refused. The match is case-sensitive.
    auto startsWith = [&](std::string_view prefix) { return url.rfind(prefix, 0) == 0 && url.size() > prefix.size(); };
    if (!startsWith("https://") && !startsWith("http://")) return false;
    // Refuses spaces, control characters, quotes and backslashes; the unsigned cast keeps bytes
    // above 127 from counting as negative and being refused too.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '\\') return false;
    return true;
}
