#pragma once
// The game's analytics events and user properties. Parameters go out in a
// fixed order and with fixed kinds (some numbers are sent as text): the
// reports are built on both. Everything passes through the kit's gateway,
// which holds it back until the services are ready.

#include <initializer_list>
#include <string_view>

#include "kit/firebase/FirebaseEvent.h"

class GameAnalytics {
public:
    using Parameter = QuorvaneFoundation::Firebase::AnalyticsParameter;

    static void LogLevelStart(int level, int playtimeSession, int countLevelPlayed);
    static void LogLevelEnd(int level, int playtimeSession, int duration, int coins, bool pass);
    static void LogLevelFail(int level, int totalUsedBoosterSort, int totalUsedBoosterShuffle,
                             int totalUsedBoosterVipSlot, int totalUsedRewardSlot, int countRevive, int peopleLeft,
                             int carLeft);
    static void LogClickButton(std::string_view btnName, std::string_view screenName);
    // Also sets "last_scenario" to the popup's name.
    static void LogPopupAppear(std::string_view screenName, std::string_view popupName);
    // An amount of 0 sends nothing.
    static void LogEarnVirtualCurrency(std::string_view from, int value);
    static void LogSpendVirtualCurrency(std::string_view itemName, int value);

    static void LogFirebaseMaxLevelProperty(float level);
    static void LogFirebaseTotalCoinProperty(int total);
    static void LogFirebaseLastScenariosProperty(std::string_view scenarios);
    static void LogFirebaseTotalPlaysProperty(int total);

    static void LogFirebaseEvent(std::string_view eventName, std::initializer_list<Parameter> parameters);
    static void LogFirebaseProperty(std::string_view name, std::string_view value);
};
