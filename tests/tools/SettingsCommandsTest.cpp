// `curbside settings import` and `show`, run in-process on small documents.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/Prefs.h"
#include "kit/config/Base64.h"
#include "kit/config/QuorvaneAppSettingUtils.h"
#include "kit/config/QuorvaneAppSettingsDocument.h"
#include "kit/config/QuorvaneAppSettingsField.h"
#include "kit/config/QuorvaneAppSettingsLoader.h"
#include "kit/data/QVNData.h"
#include "tools/SettingsCommands.h"

namespace settings_commands_test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using QuorvaneFoundation::Config::QuorvaneAppSettings;
using QuorvaneFoundation::Config::QuorvaneAppSettingsDocument;
using QuorvaneFoundation::Config::QuorvaneAppSettingsField;
using QuorvaneFoundation::Config::QuorvaneAppSettingsLoader;

// Every text member of the platform configuration document.
constexpr const char* kPaths[] = {
    "adjust/token",
    "adjust/events/will_show_interstitial",
    "adjust/events/will_show_rewarded",
    "adjust/events/aoa_show_success",
    "adjust/events/banner_show_success",
    "adjust/events/mrec_show_success",
    "adjust/events/collap_banner_show_success",
    "adjust/events/inter_show_success",
    "adjust/events/rewarded_show_success",
    "adjust/events/native_show_success",
    "adjust/events/in_app_purchase",
    "adjust/events/subscribe_plan",
    "admob/appId", "admob/appOpen", "admob/banner", "admob/interstitial", "admob/rewarded",
    "admob/rewardedInterstitial", "admob/mrec", "admob/nativeOverlay",
    "ironsrc/devkey", "ironsrc/interstitial", "ironsrc/banner", "ironsrc/mrec",
    "max/sdkKey", "max/banner", "max/mrec", "max/interstitial", "max/rewarded",
    "yandex/appOpen", "runtimeURL", "runtimeCode",
};

// A document whose every value names its platform and path.
Json PlatformDocument(const std::string& platform) {
    Json document = Json::object();
    // operator[] makes the missing parent objects on the way down, so no path may be the beginning
    // of another: its text would sit where an object is needed. "adjust/events/subscribe_plan"
    // steps into adjust, then events, and stores "android:adjust/events/subscribe_plan" under the
    // last part.
    for (const std::string_view fullPath : kPaths) {
        Json* at = &document;
        std::string_view rest = fullPath;
        // The body runs before remove_prefix, so it still sees the part in front of the slash.
        // What is left in rest at the end is the last part, or the whole path for "runtimeURL".
        for (std::size_t slash; (slash = rest.find('/')) != std::string_view::npos; rest.remove_prefix(slash + 1))
            at = &(*at)[std::string(rest.substr(0, slash))];
        (*at)[std::string(rest)] = platform + ":" + std::string(fullPath);
    }
    // The empty "result" id is there to be left out: of the three members only home and shop reach
    // the settings, which the import test counts as two.
    document["admob"]["nativeAd"] = {{"home", platform + ":home"}, {"result", ""}, {"shop", platform + ":shop"}};
    document["appleAppId"] = platform + ":appleAppId";
    return document;
}

// Gives each test a folder of its own and runs the command in-process through Run. The settings
// loader and the preference store are static, shared by the whole process, so both are reset on
// the way in and on the way out; otherwise one test's cached ids could show in the next.
class SettingsCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("curbside-settings-cmd-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that died before TearDown left behind; an old asset.json would make
        // BadInputWritesNothing fail.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine::Prefs::Close();
        QuorvaneAppSettingsLoader::Reset();
    }
    void TearDown() override {
        engine::Prefs::Close();
        QuorvaneAppSettingsLoader::Reset();
        fs::remove_all(dir_);
    }
    fs::path Write(const char* name, const std::string& text) {
        // The temporary stream is destroyed at the end of this statement, so the text is flushed
        // and the file closed before a caller gets the path.
        std::ofstream(dir_ / name) << text;
        return dir_ / name;
    }
    // Empties both streams first, so a test that calls it repeatedly reads just the last command's
    // output. Returns the command's exit code.
    int Run(std::vector<std::string> words) {
        out_.str("");
        err_.str("");
        return SettingsCommands::Run(words, dir_ / "data", out_, err_);
    }
    static std::string Read(const fs::path& path) {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Walks the field table instead of naming members: get_if picks the fields that hold a text,
    // and fields of other kinds are passed over. Each match adds 1 through the bool.
    static int CountStartingWith(const QuorvaneAppSettings& s, std::string_view prefix) {
        int n = 0;
        for (const QuorvaneAppSettingsField& field : QuorvaneAppSettingsField::All())
            if (const auto* text = std::get_if<QuorvaneAppSettingsField::Text>(&field.member))
                n += (s.*(*text)).starts_with(prefix);
        return n;
    }

    fs::path dir_;
    std::ostringstream out_, err_;
};

// Compares the asset read back from disk with settings made in memory by LoadDynamicData from the
// same two documents. The checks on single members then cover a mistake that both ways would
// share.
TEST_F(SettingsCommandsTest, ImportingBothPlatformsWritesAnAssetThatReadsBackTheSame) {
    const fs::path android = Write("android.json", PlatformDocument("android").dump());
    const fs::path ios = Write("ios.json", PlatformDocument("ios").dump());
    ASSERT_EQ(Run({"import", "--android", android, "--ios", ios, "--out", (dir_ / "asset.json").string()}), 0)
        << err_.str();

    const std::optional<QuorvaneAppSettings> written = QuorvaneAppSettingsDocument::Read(Read(dir_ / "asset.json"), "asset");
    ASSERT_TRUE(written);
    // A copy, so applying the documents leaves the loader's own settings as they were for the
    // comparisons at the end.
    QuorvaneAppSettings expected = QuorvaneAppSettingsLoader::AppSettings();
    const Json androidConfig = PlatformDocument("android"), iosConfig = PlatformDocument("ios");
    ASSERT_TRUE(expected.LoadDynamicData(&androidConfig, &iosConfig));
    EXPECT_EQ(*written, expected);

    // Thirty-one texts a side, the shared MAX key from Android and the Apple
    // id from iOS.
    EXPECT_EQ(CountStartingWith(*written, "android:"), 32);
    EXPECT_EQ(CountStartingWith(*written, "ios:"), 32);
    EXPECT_EQ(written->MaxSdkKey, "android:max/sdkKey");
    EXPECT_EQ(written->AppleAppId, "ios:appleAppId");
    EXPECT_EQ(written->AndroidSubscriptionEventToken, "android:adjust/events/subscribe_plan");
    EXPECT_EQ(written->IOSCollapBannerShowSuccessEventToken, "ios:adjust/events/collap_banner_show_success");
    EXPECT_EQ(written->androidIronSourceInterstitialAdUnit, "android:ironsrc/interstitial");
    EXPECT_EQ(written->iosIronSourceInterstitialAdUnit, "ios:ironsrc/interstitial");
    EXPECT_EQ(written->runtimeUrlAndroid, "android:runtimeURL");
    EXPECT_EQ(written->runtimeCodeIOS, "ios:runtimeCode");
    EXPECT_EQ(written->IOSAdmobNativeIds.Count(), 2u) << "the member with an empty id is skipped";
    EXPECT_EQ(*written->IOSAdmobNativeIds.Find("shop"), "ios:shop");
    // What the documents have no member for comes from the asset in force.
    const QuorvaneAppSettings& asset = QuorvaneAppSettingsLoader::AppSettings();
    EXPECT_EQ(written->AndroidAppSecret, asset.AndroidAppSecret);
    EXPECT_EQ(written->AndroidNativeOverlayShowSuccessEventToken, asset.AndroidNativeOverlayShowSuccessEventToken);
    EXPECT_EQ(written->AndroidAPSAppId, asset.AndroidAPSAppId);
    EXPECT_EQ(written->AdaptiveBannerEnabled, asset.AdaptiveBannerEnabled);
}

struct MaxKeyCase {
    const char* what;
    bool android;
    bool androidHasKey;
    bool ios;
    const char* before;
    const char* after;
};

// With an Android document the iOS key "I" is ignored, even when Android has no key: the second
// case stays empty. With iOS alone "I" only fills an empty key, so "kept" survives.
TEST(SettingsImport, TheMaxKeyComesFromAndroidWheneverAndroidIsGiven) {
    const MaxKeyCase cases[] = {
        {"both", true, true, true, "", "A"},
        {"Android without the member", true, false, true, "", ""},
        {"iOS alone, key empty", false, false, true, "", "I"},
        {"iOS alone, key already set", false, false, true, "kept", "kept"},
    };
    for (const MaxKeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // android starts as an empty object, so a case without the key still passes a document.
        // That differs from the null pointer below, which means the platform is not given.
        Json android = Json::object(), ios = {{"max", {{"sdkKey", "I"}}}};
        if (c.androidHasKey) android["max"]["sdkKey"] = "A";
        QuorvaneAppSettings s;
        s.MaxSdkKey = c.before;
        ASSERT_TRUE(s.LoadDynamicData(c.android ? &android : nullptr, c.ios ? &ios : nullptr));
        EXPECT_EQ(s.MaxSdkKey, c.after);
    }
}

// Code 1 is for a document that is absent, malformed or of the wrong shape, code 2 for a command
// line that cannot be run. An iOS document alone is in the second group, although LoadDynamicData
// itself accepts one.
TEST_F(SettingsCommandsTest, BadInputWritesNothing) {
    const fs::path good = Write("good.json", PlatformDocument("android").dump());
    // The Write calls run while the table is built, so the files exist before the first command.
    // In the fourth case the Android document is good and the iOS one is not, and still nothing is
    // written.
    const std::pair<std::vector<std::string>, int> cases[] = {
        {{"import", "--android", Write("broken.json", "{\"admob\": ").string()}, 1},
        {{"import", "--android", Write("array.json", "[1, 2]").string()}, 1},
        {{"import", "--android", Write("wrong.json", R"({"admob": {"banner": {"id": "x"}}})").string()}, 1},
        {{"import", "--android", good.string(), "--ios", Write("parent.json", R"({"adjust": "t"})").string()}, 1},
        {{"import", "--android", (dir_ / "absent.json").string()}, 1},
        {{"import", "--ios", good.string()}, 2},
        {{"import", "--android"}, 2},
        {{"export"}, 2},
    };
    for (const auto& [words, code] : cases) {
        SCOPED_TRACE(testing::PrintToString(words));
        std::vector<std::string> withOut = words;
        // Each command gets an output file, so the lack of one cannot be what fails it. After a
        // bare "import --android" the appended --out lands where the document's path belongs.
        withOut.insert(withOut.end(), {"--out", (dir_ / "asset.json").string()});
        EXPECT_EQ(Run(withOut), code);
        EXPECT_FALSE(err_.str().empty());
        EXPECT_FALSE(fs::exists(dir_ / "asset.json"));
    }
}

TEST_F(SettingsCommandsTest, ShowPrintsTheEffectiveIdsAndMasksEverySecret) {
    const QuorvaneAppSettings& asset = QuorvaneAppSettingsLoader::AppSettings();
    // A cached download in the data folder wins for the banner.
    const std::string body = QuorvaneFoundation::Config::QuorvaneAppSettingUtils::XorEncodeString(
                                 R"({"admob": {"banner": "cached-banner"}})", asset.runtimeCodeAndroid)
                                 .value();
    // The cached text is written through the open store, so that has to be open in the folder Run
    // hands to the command. Closing it afterwards leaves the command to open it by itself.
    ASSERT_TRUE(engine::Prefs::Open(dir_ / "data"));
    QuorvaneFoundation::Data::QVNData::SetRuntimeDynamicIDs(QuorvaneFoundation::Config::Base64::Encode(body));
    engine::Prefs::Close();

    ASSERT_EQ(Run({"show"}), 0) << err_.str();
    const std::string shown = out_.str();
    // The cached document holds just the banner, so the interstitial and native ids still come
    // from the asset.
    EXPECT_NE(shown.find("cached-banner"), std::string::npos);
    EXPECT_NE(shown.find(asset.AndroidAdmobInterstitialId), std::string::npos);
    EXPECT_NE(shown.find(*asset.AndroidAdmobNativeIds.Find("home")), std::string::npos);
    int secrets = 0;
    for (const QuorvaneAppSettingsField& field : QuorvaneAppSettingsField::All()) {
        if (!field.secret) continue;
        const std::string& value = asset.*std::get<QuorvaneAppSettingsField::Text>(field.member);
        // An empty value would be found at position 0 of the output, and the next check would fail
        // with no secret shown.
        ASSERT_FALSE(value.empty()) << field.name;
        EXPECT_EQ(shown.find(value), std::string::npos) << field.name << " is shown";
        ++secrets;
    }
    // Keeps the loop from passing on a table with few or no fields marked secret.
    EXPECT_GE(secrets, 30);
    EXPECT_NE(shown.find("(set, masked)"), std::string::npos);
    EXPECT_TRUE(engine::Prefs::GetString("qvn_DynamicIds").empty()) << "show leaves the store closed";
}

}  // namespace
}  // namespace settings_commands_test
