/*
 * Runs the two settings subcommands and turns their results into exit codes: 0 for done, 1 for a
 * document that cannot be read, applied or written, 2 for wrong words. Both start from a copy of
 * the asset settings in force. Import lays the platform documents over that copy and writes the
 * result out as one document. Show lays the cached run-time ids over it instead, then prints the
 * ids that win and the whole field table through the Shown helpers.
 */
#include "tools/SettingsCommands.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <variant>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/JsonDocument.h"
#include "engine/Prefs.h"
#include "kit/config/QuorvaneAppSettingUtils.h"
#include "kit/config/QuorvaneAppSettingsDocument.h"
#include "kit/config/QuorvaneAppSettingsField.h"
#include "kit/config/QuorvaneAppSettingsLoader.h"
#include "kit/data/QVNData.h"

namespace SettingsCommands {
namespace {

using QuorvaneFoundation::Config::AdUnitDictionary;
using QuorvaneFoundation::Config::QuorvaneAppSettings;
using QuorvaneFoundation::Config::QuorvaneAppSettingUtils;
using QuorvaneFoundation::Config::QuorvaneAppSettingsDocument;
using QuorvaneFoundation::Config::QuorvaneAppSettingsField;
using QuorvaneFoundation::Config::QuorvaneAppSettingsLoader;
using Json = nlohmann::ordered_json;

constexpr std::string_view kUsage =
    "usage: curbside settings import --android A.json [--ios I.json] [--out FILE]\n"
    "       curbside settings show\n";

// Returns nothing both for a file that cannot be opened and for text that is not JSON. The message
// is already on err by then, so the caller only has to stop.
std::optional<Json> ReadDocument(const std::filesystem::path& path, std::ostream& err) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        err << fmt::format("settings import: cannot read {}\n", path.string());
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    // The reader's message quotes the text near the fault, which may be a
    // token: the message names the file only.
    std::string why;
    std::optional<Json> document = engine::JsonDocument::ParseOrdered(text.str(), why);
    if (!document) err << fmt::format("settings import: {} is not JSON\n", path.string());
    return document;
}

int Import(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<std::filesystem::path> android, ios, output;
    // Starts at 1 because word 0 is the subcommand itself. A flag given twice keeps its last file.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::optional<std::filesystem::path>* target =
            a == "--android" ? &android : a == "--ios" ? &ios : a == "--out" ? &output : nullptr;
        // Two mistakes share this branch: target is null for an unknown word, and set for a known
        // flag that stands last with no file after it.
        if (!target || i + 1 >= args.size()) {
            err << (target ? fmt::format("settings import: {} needs a file\n", a)
                           : fmt::format("settings import: unknown word \"{}\"\n", a))
                << kUsage;
            return 2;
        }
        *target = args[++i];
    }
    if (!android) {
        err << "settings import: --android is required\n" << kUsage;
        return 2;
    }
    std::optional<Json> androidConfig = ReadDocument(*android, err);
    std::optional<Json> iosConfig;
    // The iOS document is read only if --ios was given and the Android one parsed, so the first
    // bad file ends the command with a single message.
    if (!androidConfig || (ios && !(iosConfig = ReadDocument(*ios, err)))) return 1;

    QuorvaneAppSettings settings = QuorvaneAppSettingsLoader::AppSettings();
    std::string error;
    // A null second document means no iOS configuration was given. A refusal returns here, before
    // the output file is opened, so an existing file keeps its content.
    if (!settings.LoadDynamicData(&*androidConfig, iosConfig ? &*iosConfig : nullptr, &error)) {
        err << fmt::format("settings import: {}; nothing written\n", error);
        return 1;
    }
    // The whole document is built in memory first, because opening the output below truncates it.
    const std::string document = QuorvaneAppSettingsDocument::Write(settings);
    if (!output) {
        out << document;
        return 0;
    }
    // Cleared so that the message below cannot report an error left over from an earlier call. If
    // it is still 0 after a failure, the plain fallback text is used.
    errno = 0;
    std::ofstream file(*output, std::ios::binary | std::ios::trunc);
    file << document;
    // Flushing brings buffered write errors out while they can still be reported. A failed open is
    // caught here as well, since the stream stays in its failed state.
    if (!file.flush()) {
        err << fmt::format("settings import: cannot write {}: {}\n", output->string(),
                           errno ? std::strerror(errno) : "the write failed");
        return 1;
    }
    out << fmt::format("settings import: wrote {}\n", output->string());
    return 0;
}

// An empty secret is shown as empty rather than masked, so the reader can tell a missing token
// from one that is set.
std::string Shown(const std::string& value, bool secret) {
    if (value.empty()) return "(empty)";
    return secret ? "(set, masked)" : value;
}

// Joins the entries on one line as placement=id pairs, for example "a=1, b=2".
std::string Shown(const AdUnitDictionary& table) {
    std::string text;
    for (const auto& [placement, id] : table) text += fmt::format("{}{}={}", text.empty() ? "" : ", ", placement, id);
    return text.empty() ? "(empty)" : text;
}

int Show(const std::filesystem::path& dataDir, std::ostream& out) {
    QuorvaneAppSettings settings = QuorvaneAppSettingsLoader::AppSettings();
    // The cache is read, never changed: an unreadable one is only reported.
    std::string cached;
    // The store is opened only where prefs.db already exists, and closed as soon as the cached
    // text has been copied out.
    if (!dataDir.empty() && std::filesystem::exists(dataDir / "prefs.db")) {
        engine::Prefs::Open(dataDir);
        cached = QuorvaneFoundation::Data::QVNData::RuntimeDynamicIDs();
        engine::Prefs::Close();
    }
    if (!cached.empty()) {
        std::string why;
        // Decoding and parsing share one reason string, and parsing runs only after decoding
        // succeeded. This has to come before the ids are printed, because they are read from the
        // settings it fills.
        std::optional<std::string> document =
            QuorvaneAppSettingUtils::DecodeCachedDocument(cached, settings.runtimeCodeAndroid, &why);
        if (document && settings.ParseAdSettings(*document, &why))
            out << "Cached run-time advert unit ids applied.\n";
        else
            out << fmt::format("The cached run-time advert unit ids are unreadable ({}); the asset's ids are shown.\n",
                               why);
    }

    out << "Effective advert unit ids (a run-time id wins when not empty):\n";
    const std::pair<std::string_view, const std::string&> effective[] = {
        {"AdmobAOAAdUnitId", settings.AdmobAOAAdUnitId()},
        {"AdmobBannerAdUnitId", settings.AdmobBannerAdUnitId()},
        {"AdmobInterstitialAdUnitId", settings.AdmobInterstitialAdUnitId()},
        {"AdmobRewardedAdUnitId", settings.AdmobRewardedAdUnitId()},
        {"AdmobRewardedInterstitialAdUnitId", settings.AdmobRewardedInterstitialAdUnitId()},
        {"AdmobMrecBannerAdUnitId", settings.AdmobMrecBannerAdUnitId()},
        {"AdmobNativeOverlayAdUnitId", settings.AdmobNativeOverlayAdUnitId()},
        {"YandexAoaAdUnitId", settings.YandexAoaAdUnitId()},
    };
    for (const auto& [name, value] : effective) out << fmt::format("  {:<36}{}\n", name, Shown(value, false));
    // Gathers the placements of the asset and run-time tables into a copy. Its ids are not
    // printed: the loop below asks the settings which id applies to each placement.
    AdUnitDictionary native = settings.AndroidAdmobNativeIds;
    for (const auto& [placement, id] : settings.AdmobNativeIdsDynamic) native.Add(placement, id);
    out << "Native advert unit ids by placement:\n";
    for (const auto& [placement, id] : native)
        out << fmt::format("  {:<36}{}\n", placement, settings.GetAdmobNativeAdUnitForPlacement(placement));

    out << "Settings:\n";
    for (const QuorvaneAppSettingsField& field : QuorvaneAppSettingsField::All()) {
        // The member pointer's type chooses the format: true or false for a bool, joined pairs for
        // a placement table, and text for the rest, masked when the field is secret. A field of a
        // new type needs its own branch unless it converts to a string.
        const std::string value = std::visit(
            [&](auto member) -> std::string {
                const auto& v = settings.*member;
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, bool>) return v ? "true" : "false";
                else if constexpr (std::is_same_v<V, AdUnitDictionary>) return Shown(v);
                else return Shown(v, field.secret);
            },
            field.member);
        out << fmt::format("  {:<44}{}\n", field.name, value);
    }
    return 0;
}

}  // namespace

int Run(const std::vector<std::string>& args, const std::filesystem::path& dataDir, std::ostream& out,
        std::ostream& err) {
    // Import gets all the words and checks its own flags, while show must stand alone. Anything
    // else, including no words at all, prints the usage.
    if (!args.empty() && args[0] == "import") return Import(args, out, err);
    if (args.size() == 1 && args[0] == "show") return Show(dataDir, out);
    err << kUsage;
    return 2;
}

}  // namespace SettingsCommands
