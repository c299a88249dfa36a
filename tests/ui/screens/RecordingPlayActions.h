#pragma once
// The screens' tests' stand-in for the running play: records each action by
// name, answers the VIP call and the play's level as told.

#include <optional>
#include <string>
#include <vector>

#include "ui/screens/PlayActions.h"

class RecordingPlayActions : public PlayActions {
public:
    std::vector<std::string> calls;
    bool vipAnswer = true;
    std::optional<int> playLevel;

    void SortPassenger() override { calls.push_back("SortPassenger"); }
    void ShuffleBus() override { calls.push_back("ShuffleBus"); }
    bool CallVip() override {
        calls.push_back("CallVip");
        return vipAnswer;
    }
    void CountSortBoosterUsed() override { calls.push_back("CountSortBoosterUsed"); }
    void ContinueGame() override { calls.push_back("ContinueGame"); }
    void ReplayGame() override { calls.push_back("ReplayGame"); }
    std::optional<int> PlayLevel() override { return playLevel; }
    void ShowPopupSort() override { calls.push_back("PopupSort"); }
    void ShowPopupShuffle() override { calls.push_back("PopupShuffle"); }
    void ShowPopupVipParking() override { calls.push_back("PopupVipParking"); }
    void ShowPopupSetting() override { calls.push_back("PopupSetting"); }
    void ShowPopupReplay() override { calls.push_back("PopupReplay"); }
};
