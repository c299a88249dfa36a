#pragma once
// The settings asset as JSON text: one member per field, named and ordered as
// QuorvaneAppSettingsField lists them; texts as strings, native tables as
// objects (placement to unit id, in order), AdaptiveBannerEnabled as a yes/no.
//
// Reading is forgiving where it can be: an absent member leaves its field
// empty, unknown members draw one warning. A text that is not a JSON object
// gives nothing and says why in `error`, for the caller to report; members
// of the wrong type are left empty, named in one error line. Values never
// reach the log.

#include <optional>
#include <string>
#include <string_view>

#include "kit/config/QuorvaneAppSettings.h"

namespace QuorvaneFoundation::Config {

class QuorvaneAppSettingsDocument {
public:
    // `origin` names the text in messages (a resource name or a file).
    static std::optional<QuorvaneAppSettings> Read(std::string_view text, std::string_view origin,
                                                   std::string* error = nullptr);
    static std::string Write(const QuorvaneAppSettings& settings);
};

}  // namespace QuorvaneFoundation::Config
