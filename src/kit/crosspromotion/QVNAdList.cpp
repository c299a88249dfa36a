/*
 * Turns the JSON text of an advert list into QVNAd values, all or nothing. Parse checks the outer
 * array and hands each element to ReadAd, which reads the texts through ReadText. The first
 * failure travels back up as false, with its reason written into the caller's string on the way,
 * and the adverts read so far are dropped.
 */
#include "kit/crosspromotion/QVNAdList.h"

#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace QuorvaneFoundation::CrossPromotion {
namespace {

using Json = nlohmann::json;

// Returns false so that a check can record its reason and leave in one statement; a null `why`
// just skips the reason.
bool Fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

// False means a wrong type only: a missing or null member returns true and leaves `out` untouched.
bool ReadText(const Json& object, const char* name, std::string& out, std::size_t index, std::string* why) {
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) return Fail(why, fmt::format("advert {}: \"{}\" is not a text", index, name));
    out = it->get<std::string>();
    return true;
}

bool ReadAd(const Json& element, std::size_t index, QVNAd& ad, std::string* why) {
    if (!element.is_object()) return Fail(why, fmt::format("element {} is not an advert object", index));
    if (auto it = element.find("id"); it != element.end() && !it->is_null()) {
        // The unsigned case is compared as unsigned: 18446744073709551615 read as a signed 64-bit
        // number would become -1 and pass for a valid id. The second case takes the negative
        // numbers, and 5.0 fails both because it is held as floating point.
        const bool fits = (it->is_number_unsigned() &&
                           it->get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<std::int32_t>::max()}) ||
                          (it->is_number_integer() && !it->is_number_unsigned() &&
                           it->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                           it->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max());
        if (!fits) return Fail(why, fmt::format("advert {}: \"id\" is not a 32-bit whole number", index));
        ad.id = static_cast<std::int32_t>(it->get<std::int64_t>());
    }
    if (!ReadText(element, "title", ad.title, index, why) || !ReadText(element, "videoUrl", ad.videoUrl, index, why) ||
        !ReadText(element, "trackingUrl", ad.trackingUrl, index, why) ||
        !ReadText(element, "packageBundle", ad.packageBundle, index, why))
        return false;
    if (auto it = element.find("ctaTexts"); it != element.end() && !it->is_null()) {
        if (!it->is_array()) return Fail(why, fmt::format("advert {}: \"ctaTexts\" is not an array", index));
        for (const Json& text : *it) {
            if (!text.is_string()) return Fail(why, fmt::format("advert {}: \"ctaTexts\" holds a non-text", index));
            ad.ctaTexts.push_back(text.get<std::string>());
        }
    }
    return true;
}

}  // namespace

std::optional<std::vector<QVNAd>> QVNAdList::Parse(std::string_view text, std::string* why) {
    // The false turns exceptions off, so malformed text gives a discarded value to test for.
    const Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        Fail(why, "not JSON");
        return std::nullopt;
    }
    if (!document.is_array()) {
        Fail(why, "not a JSON array");
        return std::nullopt;
    }
    std::vector<QVNAd> ads;
    ads.reserve(document.size());
    for (std::size_t i = 0; i < document.size(); ++i) {
        QVNAd ad;
        if (!ReadAd(document[i], i, ad, why)) return std::nullopt;
        ads.push_back(std::move(ad));
    }
    return ads;
}

}  // namespace QuorvaneFoundation::CrossPromotion
