// Every enumeration named through an engine::EnumNameTable: each member in
// its value range has a name of its own, no table holds a stray or doubled
// entry, values outside the range get the type's fallback, and the names that
// are stored or matched elsewhere (preference keys, mixer groups, script
// events) keep their spelling.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/AudioMixGroupType.h"
#include "data/MusicKey.h"
#include "data/ResourceType.h"
#include "data/SoundKey.h"
#include "game/EventID.h"
#include "kit/ads/BannerPosition.h"
#include "platform/admob/AdFormat.h"
#include "platform/adjust/AdjustEnvironment.h"
#include "platform/adjust/AdjustLogLevel.h"

namespace enum_names_test {
namespace {

using GameDevelopmentKit::Scripts::EventID;
using GameDevelopmentKit::Scripts::EventIDName;

// Describes one enumeration in plain ints and a callable, so that enumerations of unrelated types
// can sit in one vector and go through the same checks.
struct NamedEnum {
    std::string label;
    int first;  // lowest member value
    int last;   // highest member value
    std::size_t tableSize;
    std::function<std::string_view(int)> nameOf;
    // What nameOf returns for a value outside first..last. It differs between types: some give an
    // empty string, others a word such as "Unknown".
    std::string_view fallback;
    int spotValue;  // a member whose name is stored or matched outside the code
    std::string_view spotName;
};

// The enum type and the entry count are deduced from the table argument, so first, last and spot
// must belong to the same enum as the table, or the call does not compile.
template <typename Enum, std::size_t Count>
NamedEnum Row(std::string label, const engine::EnumNameTable<Enum, Count>& table, Enum first,
              Enum last, std::string_view (*nameOf)(Enum), std::string_view fallback, Enum spot,
              std::string_view spotName) {
    return {std::move(label),
            static_cast<int>(first),
            static_cast<int>(last),
            table.size(),
            [nameOf](int value) { return nameOf(static_cast<Enum>(value)); },
            fallback,
            static_cast<int>(spot),
            spotName};
}

// These small wrappers give each lookup the exact signature Row expects, a function taking the
// enum by value and returning a string_view.
std::string_view EventName(EventID id) { return EventIDName(id); }
std::string_view AdmobFormatName(platform::admob::AdFormat format) { return platform::admob::AdFormatName(format); }

using platform::adjust::AdjustEnvironment;
using platform::adjust::AdjustLogLevel;
// NameOf needs the table as well as the value, and a plain function pointer cannot carry one, so
// the table is fixed inside the wrapper.
std::string_view EnvironmentName(AdjustEnvironment e) {
    return engine::NameOf(platform::adjust::kAdjustEnvironmentNames, e);
}
using QuorvaneFoundation::Ads::BannerPosition;
std::string_view PositionName(BannerPosition p) { return QuorvaneFoundation::Ads::BannerPositionName(p); }
std::string_view LogLevelName(AdjustLogLevel l) { return engine::NameOf(platform::adjust::kAdjustLogLevelNames, l); }

TEST(EnumNamesTest, EveryMemberHasOneNameAndOthersTheFallback) {
    // When a member is added at the end of an enumeration, its row has to name the new last
    // member. With the old one, a table grown from 5 to 6 entries would still be compared with 5,
    // and the fallback check on last + 1 would find a real name. A member called None is an
    // ordinary entry with its own name and is not the fallback.
    const std::vector<NamedEnum> rows{
        Row("AudioMixGroupType", kAudioMixGroupTypeNames, AudioMixGroupType::Sound,
            AudioMixGroupType::Music, &AudioMixGroupName, "", AudioMixGroupType::Music, "Music"),
        Row("MusicKey", kMusicKeyNames, MusicKey::None, MusicKey::Default, &MusicKeyName,
            "Unknown", MusicKey::None, "None"),
        Row("ResourceType", kResourceTypeNames, ResourceType::None, ResourceType::VipBooster,
            &ResourceTypeName, "", ResourceType::Coin, "Coin"),
        Row("SoundKey", kSoundKeyNames, SoundKey::ButtonClick, SoundKey::OpenPopupFail,
            &SoundKeyName, "Unknown", SoundKey::PassengerSit, "PassengerSit"),
        Row("EventID", GameDevelopmentKit::Scripts::kEventIDNames, EventID::None,
            EventID::BusEnteredParkingVip, &EventName, "", EventID::BusEnteredParkingLot,
            "BusEnteredParkingLot"),
        Row("admob::AdFormat", platform::admob::kAdFormatNames, platform::admob::AdFormat::Banner,
            platform::admob::AdFormat::NativeOverlay, &AdmobFormatName, "unknown",
            platform::admob::AdFormat::RewardedInterstitial, "rewarded_interstitial"),
        Row("AdjustEnvironment", platform::adjust::kAdjustEnvironmentNames, AdjustEnvironment::Sandbox,
            AdjustEnvironment::Production, &EnvironmentName, "", AdjustEnvironment::Production, "production"),
        Row("AdjustLogLevel", platform::adjust::kAdjustLogLevelNames, AdjustLogLevel::Verbose,
            AdjustLogLevel::Suppress, &LogLevelName, "", AdjustLogLevel::Error, "error"),
        Row("BannerPosition", QuorvaneFoundation::Ads::kBannerPositionNames, BannerPosition::Top,
            BannerPosition::Custom, &PositionName, "Unknown", BannerPosition::CenterLeft, "CenterLeft"),
    };
    for (const NamedEnum& row : rows) {
        SCOPED_TRACE(row.label);
        // Compares the characters and not the addresses, so two entries spelled alike are caught
        // even if they are separate literals.
        std::set<std::string_view> names;
        for (int value = row.first; value <= row.last; ++value) {
            const std::string_view name = row.nameOf(value);
            // Needed beside the fallback check: where the fallback is a word such as "Unknown", an
            // empty name would differ from it and pass unnoticed.
            EXPECT_FALSE(name.empty()) << "value " << value;
            EXPECT_NE(name, row.fallback) << "value " << value;
            // insert reports false in second when the name is already in the set, that is, when an
            // earlier value of this enumeration has it too.
            EXPECT_TRUE(names.insert(name).second) << "value " << value << " repeats " << name;
        }
        // The members are numbered without gaps, so a table of any other
        // size has a stray or a doubled entry.
        EXPECT_EQ(row.tableSize, static_cast<std::size_t>(row.last - row.first + 1));
        // The neighbours on both sides of the range are where a lookup that is off by one would
        // show, either by returning a real name or by reading past the table.
        EXPECT_EQ(row.nameOf(row.first - 1), row.fallback);
        EXPECT_EQ(row.nameOf(row.last + 1), row.fallback);
        // Compares one name with its full spelling. The checks above would still pass if a name
        // were changed to another unique one, whereas this one fails for the chosen member.
        EXPECT_EQ(row.nameOf(row.spotValue), row.spotName);
    }
}

}  // namespace
}  // namespace enum_names_test
