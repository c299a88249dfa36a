/*
 * Turns typed player values into integer entries of the preferences store. Levels and switches
 * have fixed keys, while coins and boosters share one path: a key built from the resource type, a
 * read of the old amount, a write, then a call to that resource's listeners if the amount changed.
 * Level and coin writes also report the new value to analytics before storing it. The only state
 * held here is the listener table and the last level warned about.
 */
#include "data/SystemData.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "game/GameAnalytics.h"

namespace {

constexpr const char* kLevel = "Level";
constexpr const char* kSoundOn = "SoundOn";
constexpr const char* kMusicOn = "MusicOn";
constexpr const char* kVibrationOn = "VibrationOn";
constexpr const char* kColorSymbolsOn = "ColorSymbolsOn";
constexpr const char* kCountAppOpen = "CountAppOpen";
constexpr const char* kShowAd = "ShowAd";

using ListenerTable = std::map<ResourceType, ResourceTypeEvent>;

// Made on the first registration and kept for the life of the process; a
// screen that never registers costs nothing.
std::unique_ptr<ListenerTable>& Listeners() {
    // Handed out by reference so that registration can fill the empty pointer; the other users
    // test it for null first.
    static std::unique_ptr<ListenerTable> table;
    return table;
}

int SaturatedSum(int a, int b) {
    // Widened before adding, because int overflow is undefined: 2147483647 + 1 becomes 2147483648
    // here and is then clamped back to 2147483647.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

int SystemData::Level() { return engine::Prefs::GetInt(kLevel, 1); }

int SystemData::LevelToPlay() {
    const int level = Level();
    if (level >= 1) return level;
    // Said once per stored value: the level is read every frame.
    static std::optional<int> warned;
    // An empty optional differs from every int, so the first bad level warns. Only the latest one
    // is remembered: reading 0, 0, -1, 0 warns three times.
    if (warned != level) {
        warned = level;
        engine::Log::Warningf("the stored Level is {}, below 1; playing level 1", level);
    }
    // The stored value is left as it is, so Level() still returns the number below 1 until
    // something writes a new level.
    return 1;
}

void SystemData::AddLevels(int count) { SetLevel(SaturatedSum(Level(), count)); }

// Counts from the level actually played, not the stored one: a stored -3 is played as level 1 and
// advances to 2, where AddLevels(1) would store -2.
void SystemData::AdvanceLevel() { SetLevel(SaturatedSum(LevelToPlay(), 1)); }

// There is no floor at zero: 30 coins with an amount of -50 store -20, so a caller that spends
// coins has to check the balance first.
void SystemData::AddCoin(int amount) { SetCoin(SaturatedSum(Coin(), amount)); }

void SystemData::SetLevel(int level) {
    GameAnalytics::LogFirebaseMaxLevelProperty(static_cast<float>(level));
    engine::Prefs::SetInt(kLevel, level);
}

int SystemData::Coin() { return GetTotalResource(ResourceType::Coin, 0); }

void SystemData::SetCoin(int coins) {
    GameAnalytics::LogFirebaseTotalCoinProperty(coins);
    SetTotalResource(ResourceType::Coin, coins);
}

int SystemData::CountSortBooster() { return GetTotalResource(ResourceType::SortBooster, 0); }
void SystemData::SetCountSortBooster(int count) { SetTotalResource(ResourceType::SortBooster, count); }
int SystemData::CountShuffleBooster() { return GetTotalResource(ResourceType::ShuffleBooster, 0); }
void SystemData::SetCountShuffleBooster(int count) { SetTotalResource(ResourceType::ShuffleBooster, count); }
int SystemData::CountVipBooster() { return GetTotalResource(ResourceType::VipBooster, 0); }
void SystemData::SetCountVipBooster(int count) { SetTotalResource(ResourceType::VipBooster, count); }

bool SystemData::SoundOn() { return GetBool(kSoundOn, true); }
void SystemData::SetSoundOn(bool on) { SetBool(kSoundOn, on); }
bool SystemData::MusicOn() { return GetBool(kMusicOn, true); }
void SystemData::SetMusicOn(bool on) { SetBool(kMusicOn, on); }
bool SystemData::VibrationOn() { return GetBool(kVibrationOn, true); }
void SystemData::SetVibrationOn(bool on) { SetBool(kVibrationOn, on); }
bool SystemData::ColorSymbolsOn() { return GetBool(kColorSymbolsOn, false); }
void SystemData::SetColorSymbolsOn(bool on) { SetBool(kColorSymbolsOn, on); }

int SystemData::CountAppOpen() { return engine::Prefs::GetInt(kCountAppOpen, 0); }
void SystemData::SetCountAppOpen(int count) { engine::Prefs::SetInt(kCountAppOpen, count); }
bool SystemData::ShowAd() { return GetBool(kShowAd, false); }
void SystemData::SetShowAd(bool on) { SetBool(kShowAd, on); }

// Coin gives "Resource_Coin"; a stray value such as 9 gives "Resource_9". Reads and writes both
// build their key here, which keeps them on the same entry.
std::string SystemData::GetResourceKey(ResourceType type) {
    std::string_view name = ResourceTypeName(type);
    // A value outside the enumeration gets its number, so it still has a key
    // of its own instead of sharing "Resource_" with every other stray value.
    if (name.empty()) return fmt::format("Resource_{}", static_cast<std::int32_t>(type));
    return fmt::format("Resource_{}", name);
}

int SystemData::GetTotalResource(ResourceType type, int def) { return engine::Prefs::GetInt(GetResourceKey(type), def); }

void SystemData::SetTotalResource(ResourceType type, int total) {
    std::string key = GetResourceKey(type);
    // A missing entry counts as 0, so a first write of 0 is stored without a notification, while a
    // first write of 5 notifies.
    int old = engine::Prefs::GetInt(key, 0);
    engine::Prefs::SetInt(key, total);
    if (total != old) OnResourceTypeChange(type);
}

void SystemData::RegisterResourceListener(ResourceType type, const Listener& listener) {
    auto& table = Listeners();
    if (!table) table = std::make_unique<ListenerTable>();
    (*table)[type].AddListener(listener);
}

void SystemData::RemoveResourceListener(ResourceType type, const Listener& listener) {
    auto& table = Listeners();
    if (!table) return;
    // Looked up with find, since indexing the map would create an entry for a type nobody
    // registered. The entry stays after its last listener leaves and then invokes nothing.
    if (auto it = table->find(type); it != table->end()) it->second.RemoveListener(listener);
}

void SystemData::OnResourceTypeChange(ResourceType type) {
    auto& table = Listeners();
    if (!table) return;
    // A listener that registers or removes during the call changes the list
    // from the next change on; this one runs over the list as it stood.
    if (auto it = table->find(type); it != table->end()) it->second.Invoke();
}

bool SystemData::GetBool(const char* key, bool defaultValue) {
    // The default goes through the same 1 or 0 encoding, so a missing key with default true reads
    // as 1 and passes the test.
    return engine::Prefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void SystemData::SetBool(const char* key, bool on) { engine::Prefs::SetInt(key, on ? 1 : 0); }
