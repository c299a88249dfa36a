// The settings asset, its loader, the run-time document parse and the cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <variant>

#include "ConfigTestSupport.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "kit/config/Base64.h"
#include "kit/config/QuorvaneAppSettings.h"
#include "kit/config/QuorvaneAppSettingsDocument.h"
#include "kit/config/QuorvaneAppSettingsField.h"
#include "kit/config/QuorvaneAppSettingsLoader.h"
#include "kit/data/QVNData.h"

namespace quorvane_app_settings_test {
namespace {

namespace fs = std::filesystem;
using config_test::LogLines;
using config_test::Transformed;
using engine::LogLevel;
using QuorvaneFoundation::Config::AdUnitDictionary;
using QuorvaneFoundation::Config::Base64;
using QuorvaneFoundation::Config::QuorvaneAppSettings;
using QuorvaneFoundation::Config::QuorvaneAppSettingsDocument;
using QuorvaneFoundation::Config::QuorvaneAppSettingsField;
using QuorvaneFoundation::Config::QuorvaneAppSettingsLoader;
using QuorvaneFoundation::Data::QVNData;

// Builds a native id table in one expression, for setting up a case and for comparing against a
// result.
AdUnitDictionary Table(std::initializer_list<std::pair<const char*, const char*>> entries) {
    AdUnitDictionary table;
    for (const auto& [key, value] : entries) table.Add(key, value);
    return table;
}

// Asset ids on every format, and run-time ids from an earlier parse, so a
// test sees both what a parse replaces and what it falls back to.
QuorvaneAppSettings Settings() {
    QuorvaneAppSettings s;
    s.AndroidAdmobAppOpenId = "asset-aoa";
    s.AndroidAdmobBannerId = "asset-banner";
    s.AndroidAdmobInterstitialId = "asset-inter";
    s.AndroidAdmobRewardedId = "asset-rewarded";
    s.AndroidAdmobRewardedInterstitialId = "asset-rinter";
    s.AndroidAdmobMrecBannerId = "asset-mrec";
    s.AndroidAdmobNativeOverlayId = "asset-overlay";
    s.AndroidYandexAoaAdUnitId = "asset-yandex";
    s.AndroidAdmobNativeIds = Table({{"home", "asset-home"}, {"result", "asset-result"}});
    // The banner's run-time id is not in this chain and stays at its default. The other single ids
    // read "earlier" until a parse replaces or empties them.
    s.AdmobAppOpenIdDynamic = s.AdmobInterstitialIdDynamic = s.AdmobRewardedIdDynamic =
        s.AdmobRewardedInterstitialIdDynamic = s.AdmobMrecBannerIdDynamic = s.AdmobNativeOverlayIdDynamic =
            s.YandexAoaAdUnitIdDynamic = "earlier";
    s.AdmobNativeIdsDynamic = Table({{"home", "earlier-home"}});
    // Holds a letter outside ASCII, so transforms under this code work with a key that is longer
    // in bytes than in characters.
    s.runtimeCodeAndroid = "kłucz-7";
    return s;
}

// A good document is a full replacement, not a merge: a field it does not name loses its earlier
// run-time id. The unknown member "other" is ignored and does not make the document bad.
TEST(ParseAdSettings, ADocumentWithOnlyABannerReplacesEveryDynamicField) {
    QuorvaneAppSettings s = Settings();
    ASSERT_TRUE(s.ParseAdSettings(R"({"admob": {"banner": "run-banner"}, "other": 1})"));
    EXPECT_EQ(s.AdmobBannerIdDynamic, "run-banner");
    EXPECT_EQ(s.AdmobBannerAdUnitId(), "run-banner");
    EXPECT_EQ(s.AdmobInterstitialAdUnitId(), "asset-inter");
    const std::pair<const std::string&, const char*> effective[] = {
        {s.AdmobAOAAdUnitId(), "asset-aoa"},
        {s.AdmobRewardedAdUnitId(), "asset-rewarded"},
        {s.AdmobRewardedInterstitialAdUnitId(), "asset-rinter"},
        {s.AdmobMrecBannerAdUnitId(), "asset-mrec"},
        {s.AdmobNativeOverlayAdUnitId(), "asset-overlay"},
        {s.YandexAoaAdUnitId(), "asset-yandex"},
    };
    // These fields held "earlier" before the parse. Getting the asset's ids shows that the old
    // run-time values were emptied, since a value left over would have won over the asset.
    for (const auto& [value, expected] : effective) EXPECT_EQ(value, expected);
    EXPECT_TRUE(s.AdmobNativeIdsDynamic.empty());
    // The "earlier-home" entry went with the old table, so the lookup falls through to the asset's
    // table.
    EXPECT_EQ(s.GetAdmobNativeAdUnitForPlacement("home"), "asset-home");
}

// Gives every id its own value, so two rows swapped in the mapping would show up here.
TEST(ParseAdSettings, EveryRowOfTheDocumentLandsInItsField) {
    QuorvaneAppSettings s = Settings();
    ASSERT_TRUE(s.ParseAdSettings(R"({
        "admob": {"appOpen": "r-aoa", "banner": "r-banner", "interstitial": "r-inter", "rewarded": "r-rew",
                  "rewardedInterstitial": "r-rinter", "mrec": "r-mrec", "nativeOverlay": 42,
                  "nativeAd": {"home": "r-home", "result": "r-result"}},
        "yandex": {"appOpen": "r-yandex"}})"));
    EXPECT_EQ(s.AdmobAOAAdUnitId(), "r-aoa");
    EXPECT_EQ(s.AdmobBannerAdUnitId(), "r-banner");
    EXPECT_EQ(s.AdmobInterstitialAdUnitId(), "r-inter");
    EXPECT_EQ(s.AdmobRewardedAdUnitId(), "r-rew");
    EXPECT_EQ(s.AdmobRewardedInterstitialAdUnitId(), "r-rinter");
    EXPECT_EQ(s.AdmobMrecBannerAdUnitId(), "r-mrec");
    EXPECT_EQ(s.AdmobNativeOverlayAdUnitId(), "42") << "a number gives its JSON text";
    EXPECT_EQ(s.YandexAoaAdUnitId(), "r-yandex");
    EXPECT_EQ(s.AdmobNativeIdsDynamic, Table({{"home", "r-home"}, {"result", "r-result"}}));
}

TEST(ParseAdSettings, AnEmptyDynamicIdCountsAsAbsent) {
    QuorvaneAppSettings s = Settings();
    // Covers both ways to give no id, an empty string and a JSON null. Neither is an error: the
    // parse succeeds and the accessor goes on to the asset's id.
    ASSERT_TRUE(s.ParseAdSettings(R"({"admob": {"banner": "", "interstitial": null}, "yandex": {"appOpen": ""}})"));
    EXPECT_EQ(s.AdmobBannerAdUnitId(), "asset-banner");
    EXPECT_EQ(s.AdmobInterstitialAdUnitId(), "asset-inter");
    EXPECT_EQ(s.YandexAoaAdUnitId(), "asset-yandex");
}

TEST(ParseAdSettings, NativeMembersWithoutAnIdAreSkippedAndFallBackToTheAssetThenNothing) {
    QuorvaneAppSettings s = Settings();
    ASSERT_TRUE(s.ParseAdSettings(
        R"({"admob": {"nativeAd": {"home": "", "result": "r-result", "": "r-nameless", "shop": "r-shop"}}})"));
    // Two members are dropped, "home" for its empty id and the one whose name is empty. "shop" is
    // kept although the asset has no such placement, so the asset's table does not limit what a
    // document may add.
    EXPECT_EQ(s.AdmobNativeIdsDynamic, Table({{"result", "r-result"}, {"shop", "r-shop"}}));
    EXPECT_EQ(s.GetAdmobNativeAdUnitForPlacement("home"), "asset-home") << "skipped: the asset's id";
    // Both tables have "result", and the run-time one is asked first.
    EXPECT_EQ(s.GetAdmobNativeAdUnitForPlacement("result"), "r-result");
    EXPECT_EQ(s.GetAdmobNativeAdUnitForPlacement("shop"), "r-shop");
    EXPECT_EQ(s.GetAdmobNativeAdUnitForPlacement("settings"), "") << "in neither table";
}

TEST(ParseAdSettings, ABadDocumentChangesNothing) {
    // The rows go from text that is no JSON, through a wrong top level and a wrong section, to a
    // wrong value deep inside a section. An object or array where an id belongs spoils the whole
    // document, unlike the number and the null accepted above.
    const char* bad[] = {
        "",
        "not json",
        R"({"admob": {"banner": "x")",  // truncated
        R"(["admob"])",
        R"("admob")",
        R"({"admob": "banner"})",
        R"({"yandex": [1]})",
        R"({"admob": {"banner": {"id": "x"}}})",
        R"({"admob": {"mrec": ["x"]}})",
        R"({"admob": {"nativeAd": "home"}})",
        R"({"admob": {"nativeAd": {"home": {"id": "x"}}}})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // Fresh settings for each row, so a change made by one bad document cannot hide in the
        // next.
        QuorvaneAppSettings s = Settings();
        std::string why;
        EXPECT_FALSE(s.ParseAdSettings(text, &why));
        EXPECT_FALSE(why.empty());
        // Compares the whole object. The "earlier" ids must still stand, though a good document
        // that left them out would have emptied them, so a refusal may not leave the fields half
        // cleared.
        EXPECT_EQ(s, Settings());
    }
}

// Runs the cached path: Base64 text in the prefs is decoded, transformed under the settings' code
// and parsed like a fresh download. The prefs are reached through static calls and outlive a test,
// so they are closed before and after each one.
class CachedDynamicIdTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Prefs::Close(); }
    void TearDown() override { engine::Prefs::Close(); }

    // Takes the Base64 text as it is, so a test can also store something that does not decode. The
    // time is stored with it because the two are expected to be cleared together.
    void Cache(std::string_view base64) {
        QVNData::SetRuntimeDynamicIDs(base64);
        QVNData::SetLastSuccessLoadDynamicID(*QuorvaneFoundation::Common::DateTime::FromParts(2026, 12, 20, 3, 14, 49));
    }
    LogLines log;
};

TEST_F(CachedDynamicIdTest, TheCachedDownloadIsAppliedAndKept) {
    QuorvaneAppSettings s = Settings();
    // Built in the order a download is stored: transform under the code first, then Base64. The
    // loader has to undo these in reverse. The umlaut checks that text outside ASCII survives the
    // round trip.
    const std::string body = Transformed(R"({"admob": {"banner": "cached-bänner", "nativeAd": {"home": "c-home"}}})",
                                         s.runtimeCodeAndroid);
    Cache(Base64::Encode(body));
    s.LoadCachedDynamicID();
    EXPECT_EQ(s.AdmobBannerAdUnitId(), "cached-bänner");
    EXPECT_EQ(s.AdmobInterstitialAdUnitId(), "asset-inter") << "the cache replaces every dynamic field";
    EXPECT_EQ(s.GetAdmobNativeAdUnitForPlacement("home"), "c-home");
    // Using the cache does not use it up; the same text is there for a later load.
    EXPECT_EQ(QVNData::RuntimeDynamicIDs(), Base64::Encode(body));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(CachedDynamicIdTest, NoCacheChangesNothing) {
    QuorvaneAppSettings s = Settings();
    s.LoadCachedDynamicID();
    EXPECT_EQ(s, Settings());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(CachedDynamicIdTest, AnUnreadableCacheIsClearedWithItsTimeAndOneWarning) {
    // Needed twice: to build rows that get as far as the parse, and to check below that the code
    // is never logged.
    const std::string code = Settings().runtimeCodeAndroid;
    // Each of the first three rows fails one stage later than the row before: the Base64, the
    // UTF-8 check, the parse. The bytes ff and fe occur in no valid UTF-8 text. The last two rows
    // hold sound documents that the transform under the settings' code turns into something
    // unreadable.
    const std::pair<const char*, std::string> bad[] = {
        {"not Base64", "%%%not-base64%%%"},
        {"not UTF-8 after decoding", Base64::Encode("\xff\xfe\xfd")},
        {"not a document after the transform", Base64::Encode(Transformed("not json", code))},
        {"transformed under another code", Base64::Encode(Transformed(R"({"admob":{}})", "other"))},
        {"not transformed at all", Base64::Encode(R"({"admob": {"banner": "plain"}})")},
    };
    for (const auto& [what, cached] : bad) {
        SCOPED_TRACE(what);
        // The fixture's log spans the whole loop, so it is emptied to make the counts below belong
        // to one row.
        log.Clear();
        Cache(cached);
        QuorvaneAppSettings s = Settings();
        s.LoadCachedDynamicID();
        EXPECT_EQ(s, Settings());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        // Together with the count above this rules out an error or any other line beside the
        // warning.
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_FALSE(engine::Prefs::HasKey("qvn_DynamicIds"));
        EXPECT_FALSE(engine::Prefs::HasKey("qvn_last_success_load_dynamic_id"));
        EXPECT_FALSE(log.Mentions(code));
    }
}

// Gives each test a folder of its own to serve the settings asset from. The overlay list, the
// built-in root and the loader's loaded settings are all static, so they are put back afterwards.
class AssetFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, which keeps the folders of different tests apart.
        dir_ = fs::temp_directory_path() / ("curbside-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                          "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "QuorvaneFoundation/Resources");
        // The loader keeps what it has loaded. Without this a test would be handed the settings of
        // an earlier one and never read its own file.
        QuorvaneAppSettingsLoader::Reset();
    }
    void TearDown() override {
        // The engine stops looking in the folder before the folder is deleted.
        engine::Resources::SetOverlays({});
        engine::Resources::SetBuiltinRoot(builtin_);
        QuorvaneAppSettingsLoader::Reset();
        fs::remove_all(dir_);
    }
    // Puts a settings asset in front of the shipped one. The stream is a temporary that closes at
    // the end of its statement, so the file is complete before the folder becomes an overlay. Call
    // it before the first read of the settings, or after a Reset().
    void Overlay(std::string_view text) {
        std::ofstream(dir_ / "QuorvaneFoundation/Resources/QuorvaneAppSettings.json") << text;
        engine::Resources::SetOverlays({dir_});
    }

    fs::path dir_;
    // Read while the fixture is built, before a test can change the root, so TearDown has the real
    // one to restore.
    fs::path builtin_ = engine::Resources::BuiltinRoot();
    LogLines log;
};

TEST_F(AssetFolder, TheShippedAssetHoldsEveryFieldWithTestValuesAndNoRuntimeAddress) {
    // A new setting needs this number raised and the shipped asset written again, as the text
    // comparison below covers every field.
    ASSERT_EQ(QuorvaneAppSettingsField::All().size(), 92u);
    const QuorvaneAppSettings& s = QuorvaneAppSettingsLoader::AppSettings();
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(s.runtimeUrlAndroid, "");
    EXPECT_EQ(s.runtimeUrlIOS, "");
    EXPECT_EQ(s.crossPromotionBaseUrl, "") << "no run contacts the house-advert service";
    EXPECT_FALSE(s.runtimeCodeAndroid.empty());
    EXPECT_TRUE(s.AdaptiveBannerEnabled);
    // The asset brings no run-time id for the banner, so the accessor gives the asset's own.
    EXPECT_EQ(s.AdmobBannerAdUnitId(), s.AndroidAdmobBannerId);
    EXPECT_FALSE(s.GetAdmobNativeAdUnitForPlacement("home").empty());

    const std::string shipped = engine::Resources::LoadText(QuorvaneAppSettingsLoader::ResourceName()).value();
    // An exact text comparison: order, spacing and the end of the file count as well as the
    // values.
    EXPECT_EQ(QuorvaneAppSettingsDocument::Write(s), shipped) << "every field, in order, as the writer writes it";
    for (const QuorvaneAppSettingsField& field : QuorvaneAppSettingsField::All()) {
        // A field's member is a variant of pointers to members. For a field that is not text
        // get_if gives null, and the loop skips it along with empty texts.
        const auto* text = std::get_if<QuorvaneAppSettingsField::Text>(&field.member);
        if (!text || (s.*(*text)).empty()) continue;
        // Searching backwards from position 0 can only match at the very start: "test-a" gives 0,
        // while "my-test-a" gives npos and fails.
        EXPECT_EQ((s.*(*text)).rfind("test-", 0), 0u) << field.name << " must be a plainly fake value";
    }
}

TEST_F(AssetFolder, AMissingOrBrokenAssetGivesOneErrorAndEmptySettings) {
    // The first string of a row is both its label and the words the error must contain. "missing"
    // has to stay first, because the later rows set an overlay that remains until TearDown and
    // would supply a file.
    const std::pair<const char*, const char*> cases[] = {
        {"missing", nullptr},
        {"not JSON", R"({"AndroidAdmobBannerId": "x")"},
        {"not a JSON object", R"(["AndroidAdmobBannerId"])"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        log.Clear();
        QuorvaneAppSettingsLoader::Reset();
        if (text) Overlay(text);
        else engine::Resources::SetBuiltinRoot(dir_ / "nothing-here");
        // Broken settings equal default ones, so callers get empty ids and need no null check.
        EXPECT_EQ(QuorvaneAppSettingsLoader::AppSettings(), QuorvaneAppSettings());
        EXPECT_EQ(QuorvaneAppSettingsLoader::AppSettings().AdmobBannerAdUnitId(), "");
        EXPECT_EQ(QuorvaneAppSettingsLoader::AppSettings().GetAdmobNativeAdUnitForPlacement("home"), "");
        // The settings were read three times above. The failed load is remembered too, so only the
        // first read logs.
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << "once, not on every read";
        EXPECT_TRUE(log.Mentions(what));
        // Undone inside the loop, so the next row differs from a normal start only by its overlay.
        engine::Resources::SetBuiltinRoot(builtin_);
    }
}

TEST_F(AssetFolder, MembersOfTheWrongTypeAreLeftEmptyAndNamedWithoutTheirValues) {
    // Mixes four members of the wrong type with good ones and one unknown name. Unlike a run-time
    // document, the asset is not refused as a whole: each bad member stays empty and the others
    // are kept.
    Overlay(R"({"AndroidAppSecret": {"value": "hunter2-secret"}, "AndroidAdmobBannerId": ["b"],
                "AdaptiveBannerEnabled": "yes", "AndroidAdmobNativeIds": {"home": ["x"]},
                "AndroidAdmobInterstitialId": "kept", "AndroidAdjustToken": "adjust-secret-token",
                "AndroidAdmobAppId": 12, "NotASetting": "x"})");
    const QuorvaneAppSettings& s = QuorvaneAppSettingsLoader::AppSettings();
    EXPECT_EQ(s.AndroidAdmobInterstitialId, "kept");
    EXPECT_EQ(s.AndroidAdjustToken, "adjust-secret-token");
    // The number 12 is taken as its JSON text, as in a run-time document.
    EXPECT_EQ(s.AndroidAdmobAppId, "12");
    EXPECT_EQ(s.AndroidAppSecret, "");
    EXPECT_EQ(s.AndroidAdmobBannerId, "");
    EXPECT_FALSE(s.AdaptiveBannerEnabled);
    EXPECT_TRUE(s.AndroidAdmobNativeIds.empty());
    // One error for all four members, which is why each name is looked for in the log below.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "the member that is not a setting";
    for (const char* name : {"AndroidAppSecret", "AndroidAdmobBannerId", "AdaptiveBannerEnabled", "AndroidAdmobNativeIds"})
        EXPECT_TRUE(log.Mentions(name)) << name;
    EXPECT_FALSE(log.Mentions("hunter2"));
    // This value was accepted, so good values must stay out of the log as well as refused ones.
    EXPECT_FALSE(log.Mentions("adjust-secret-token"));
}

}  // namespace
}  // namespace quorvane_app_settings_test
