/*
 * Turns game happenings into named Firebase events and user properties. Each public call builds
 * its parameters in place and passes them through LogFirebaseEvent or LogFirebaseProperty, the two
 * places that reach FirebaseManager. Nothing is stored here, so the calls need no order among
 * themselves.
 */
#include "game/GameAnalytics.h"

#include <string>

#include <fmt/format.h>

#include "kit/firebase/FirebaseManager.h"

using QuorvaneFoundation::Firebase::FirebaseManager;

namespace {
std::string Text(int value) { return std::to_string(value); }
// A bool picks this overload as the exact match, so it is sent as "True" or "False" and not as "1"
// or "0".
const char* Text(bool value) { return value ? "True" : "False"; }
}  // namespace

void GameAnalytics::LogLevelStart(int level, int playtimeSession, int countLevelPlayed) {
    LogFirebaseEvent("level_start", {{"level", level},
                                     {"playtime_session", playtimeSession},
                                     {"count_level_played", countLevelPlayed}});
}

// Level and coins go out as numbers, the other three as text; level_start sends playtime_session
// as a number.
void GameAnalytics::LogLevelEnd(int level, int playtimeSession, int duration, int coins, bool pass) {
    LogFirebaseEvent("level_end", {{"level", level},
                                   {"playtime_session", Text(playtimeSession)},
                                   {"duration", Text(duration)},
                                   {"coins", coins},
                                   {"pass", Text(pass)}});
}

// All eight arguments are ints, so two swapped by a caller still compile; keep this order in step
// with the call sites.
void GameAnalytics::LogLevelFail(int level, int totalUsedBoosterSort, int totalUsedBoosterShuffle,
                                 int totalUsedBoosterVipSlot, int totalUsedRewardSlot, int countRevive, int peopleLeft,
                                 int carLeft) {
    LogFirebaseEvent("level_failed", {{"level", level},
                                      {"used_booster_sort", totalUsedBoosterSort},
                                      {"used_booster_shuffle", totalUsedBoosterShuffle},
                                      {"used_booster_vip_slot", totalUsedBoosterVipSlot},
                                      {"used_reward_slot", totalUsedRewardSlot},
                                      {"count_revive", countRevive},
                                      {"people_left", peopleLeft},
                                      {"car_left", carLeft}});
}

void GameAnalytics::LogClickButton(std::string_view btnName, std::string_view screenName) {
    LogFirebaseEvent("button_click", {{"name", btnName}, {"screen_name", screenName}});
}

// Besides the event, the popup's name becomes the last_scenario property, which the next popup
// overwrites.
void GameAnalytics::LogPopupAppear(std::string_view screenName, std::string_view popupName) {
    LogFirebaseEvent("popup_appear", {{"name", popupName}, {"screen_name", screenName}});
    LogFirebaseLastScenariosProperty(popupName);
}

void GameAnalytics::LogEarnVirtualCurrency(std::string_view from, int value) {
    // A zero gain sends no event; spending has no such test and reports zero too.
    if (value == 0) return;
    LogFirebaseEvent("earn_virtual_currency", {{"from", from}, {"value", value}});
}

void GameAnalytics::LogSpendVirtualCurrency(std::string_view itemName, int value) {
    LogFirebaseEvent("spend_virtual_currency", {{"item_name", itemName}, {"value", value}});
}

void GameAnalytics::LogFirebaseMaxLevelProperty(float level) {
    // fmt never consults the global locale, so this is "12.0" everywhere.
    LogFirebaseProperty("level_max", fmt::format("{:.1f}", level));
}

// Properties are passed as text, so the number is converted first.
void GameAnalytics::LogFirebaseTotalCoinProperty(int total) { LogFirebaseProperty("total_coins", Text(total)); }

void GameAnalytics::LogFirebaseLastScenariosProperty(std::string_view scenarios) {
    LogFirebaseProperty("last_scenario", scenarios);
}

void GameAnalytics::LogFirebaseTotalPlaysProperty(int total) { LogFirebaseProperty("total_playing", Text(total)); }

// The list's array lives only until the caller's statement ends, so the parameters must not be
// kept by reference beyond this call.
void GameAnalytics::LogFirebaseEvent(std::string_view eventName, std::initializer_list<Parameter> parameters) {
    FirebaseManager::Instance().LogFirebaseEvent(eventName, parameters);
}

void GameAnalytics::LogFirebaseProperty(std::string_view name, std::string_view value) {
    FirebaseManager::Instance().SetFirebaseProperty(name, value);
}
