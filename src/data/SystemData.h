#pragma once
// What the game remembers about the player, read from and written to the
// preferences store on every access: no copy is kept, so a value written by
// any path (a script's preset, another screen) is what the next read sees.
//
// Yes/no values are stored as 1 and 0 and read as yes only when exactly 1,
// so a damaged or foreign value reads as no rather than as yes.
//
// Resource writes notify the listeners of that resource after the new value
// is stored, and only when it changed.

#include <string>

#include "data/ResourceType.h"
#include "data/ResourceTypeEvent.h"

class SystemData {
public:
    using Listener = ResourceTypeEvent::Listener;

    // The level the player plays next, 1-based. Not bounded: stores 0 or a
    // negative number if asked to.
    static int Level();
    static void SetLevel(int level);
    // The stored level as the game plays it: a level below 1 (the home
    // screen's take-1 button, a damaged or hand-edited store) plays level 1,
    // with one warning.
    static int LevelToPlay();
    // Moves the stored level by `count` (negative goes back), unbounded like
    // SetLevel but saturating at the int limits instead of wrapping around.
    static void AddLevels(int count);
    // Stores the level after the one just played (LevelToPlay() + 1, saturating).
    static void AdvanceLevel();

    static int Coin();
    static void SetCoin(int coins);
    // Adds `amount` (negative takes away) to the stored coins, saturating at
    // the int limits instead of wrapping around.
    static void AddCoin(int amount);
    static int CountSortBooster();
    static void SetCountSortBooster(int count);
    static int CountShuffleBooster();
    static void SetCountShuffleBooster(int count);
    static int CountVipBooster();
    static void SetCountVipBooster(int count);

    static bool SoundOn();
    static void SetSoundOn(bool on);
    static bool MusicOn();
    static void SetMusicOn(bool on);
    static bool VibrationOn();
    static void SetVibrationOn(bool on);
    // A small shape per colour on vehicles and passengers; off by default.
    static bool ColorSymbolsOn();
    static void SetColorSymbolsOn(bool on);

    static int CountAppOpen();
    static void SetCountAppOpen(int count);
    // Yes keeps the app-open advert from showing on return to the app.
    static bool ShowAd();
    static void SetShowAd(bool on);

    // "Resource_" followed by the member's name.
    static std::string GetResourceKey(ResourceType type);
    static int GetTotalResource(ResourceType type, int def = 0);
    // Stores `total` (never clamped) and notifies if it differs from the
    // amount stored before.
    static void SetTotalResource(ResourceType type, int total);

    static void RegisterResourceListener(ResourceType type, const Listener& listener);
    // Removing a listener that is not registered does nothing.
    static void RemoveResourceListener(ResourceType type, const Listener& listener);
    static void OnResourceTypeChange(ResourceType type);

protected:
    static bool GetBool(const char* key, bool defaultValue);
    static void SetBool(const char* key, bool on);
};
