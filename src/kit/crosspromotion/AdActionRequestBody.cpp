/*
 * Builds the JSON text of one advert report, leaving quotes and escapes to the JSON library.
 */
#include "kit/crosspromotion/AdActionRequestBody.h"

#include <nlohmann/json.hpp>

namespace QuorvaneFoundation::CrossPromotion {

std::string AdActionRequestBody::ToJson() const {
    nlohmann::ordered_json body = {
        {"adId", adId},           {"type", type},
        {"advertisingId", advertisingId}, {"osVersion", osVersion},
        {"appVersion", appVersion}, {"deviceModel", deviceModel},
        {"placement", placement},
    };
    // The -1 keeps it on one line; false leaves non-ASCII characters as UTF-8.
    return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace QuorvaneFoundation::CrossPromotion
