#pragma once
// The one list of the settings asset's fields, in the asset's order: the
// asset reader and writer, `curbside settings` and the tests all walk it, so
// a field is named in one place only.

#include <span>
#include <string_view>
#include <variant>

#include "kit/config/QuorvaneAppSettings.h"

namespace QuorvaneFoundation::Config {

struct QuorvaneAppSettingsField {
    using Text = std::string QuorvaneAppSettings::*;
    using Table = AdUnitDictionary QuorvaneAppSettings::*;
    using Flag = bool QuorvaneAppSettings::*;

    std::string_view name;
    std::variant<Text, Table, Flag> member;
    // Secrets, keys and tokens: never logged, masked where shown.
    bool secret = false;

    static std::span<const QuorvaneAppSettingsField> All();
    // Null when no field has that name.
    static const QuorvaneAppSettingsField* Find(std::string_view name);
};

}  // namespace QuorvaneFoundation::Config
