/*
 * Keeps one settings object in s_settings, filled on the first AppSettings call or by an explicit
 * load. The text goes from the resources through QuorvaneAppSettingsDocument::Read, and a failure
 * at either step ends in a default object.
 */
#include "kit/config/QuorvaneAppSettingsLoader.h"

#include <memory>
#include <optional>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "kit/common/QuorvaneConstants.h"
#include "kit/config/QuorvaneAppSettingsDocument.h"

namespace QuorvaneFoundation::Config {
namespace {

using Constants = Common::QuorvaneConstants;

std::unique_ptr<QuorvaneAppSettings> s_settings;

std::string MakeResourceName() {
    // The project folder "Assets/..." is the assets root here.
    std::string_view folder = Constants::QUORVANE_RESOURCES_PATH;
    constexpr std::string_view kProjectRoot = "Assets/";
    // "Assets/Kit" becomes "Kit"; a folder without the prefix is used whole.
    if (folder.starts_with(kProjectRoot)) folder.remove_prefix(kProjectRoot.size());
    return std::string(folder) + "/" + std::string(Constants::QUORVANE_APP_SETTINGS_NAME);
}

}  // namespace

const std::string& QuorvaneAppSettingsLoader::ResourceName() {
    static const std::string name = MakeResourceName();
    return name;
}

QuorvaneAppSettings& QuorvaneAppSettingsLoader::AppSettings() {
    if (!s_settings) LoadAppSettings();
    return *s_settings;
}

void QuorvaneAppSettingsLoader::LoadAppSettings() {
    std::optional<QuorvaneAppSettings> loaded;
    // This reason stands only if no text is found; when Read fails it puts its own in place.
    std::string why = "missing from the resources";
    if (std::optional<std::string> text = engine::Resources::LoadText(ResourceName()))
        loaded = QuorvaneAppSettingsDocument::Read(*text, ResourceName(), &why);
    if (!loaded) {
        engine::Log::Errorf(
            "The app settings \"{}\" are {}: every advert unit id, token and secret is empty, so adverts will not "
            "load this run",
            ResourceName(), why);
        // Held, so the readers work and the error is not repeated on every read.
        loaded.emplace();
    }
    // A reload replaces the object, so a reference from an earlier AppSettings call must not be
    // used after this or after Reset.
    s_settings = std::make_unique<QuorvaneAppSettings>(std::move(*loaded));
}

void QuorvaneAppSettingsLoader::Reset() { s_settings.reset(); }

}  // namespace QuorvaneFoundation::Config
