/*
 * Carries a play from its start to its end. The PlayGame event shuffles the colours, loads the
 * level into a new play record, makes room for what the play will need and starts the routines;
 * EndGame stops those routines, puts back what they showed and reports the result. Both are
 * reached through the event dispatcher, so other listeners see the same start and end. The play
 * record is shared by nearly everything here and is replaced at each load.
 */
#include "gameplay/GameController.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "data/AudioManager.h"
#include "data/GameData.h"
#include "data/SystemData.h"
#include "data/VibrateUtil.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "gameplay/BaseEmojiController.h"
#include "gameplay/BusMovement.h"
#include "gameplay/BusParking.h"
#include "gameplay/Clicker.h"
#include "game/EventDispatcher.h"
#include "game/GameAnalytics.h"
#include "gameplay/GameConstants.h"
#include "gameplay/Helicopter.h"
#include "gameplay/Passenger.h"
#include "game/RemoteConfigManager.h"
#include "gameplay/VipParking.h"
#include "kit/ads/impl/BaseShowAoaController.h"
#include "kit/common/KitClock.h"
#include "level/CarColors.h"
#include "level/LevelLoader.h"
#include "level/LevelManager.h"
#include "level/PoolManager.h"
#include "game/HelperScript.h"
#include "gameplay/PlayScreens.h"

using GameDevelopmentKit::Scripts::EventDispatcher;
using GameDevelopmentKit::Scripts::ScopedListener;
using GameDevelopmentKit::Scripts::EventID;
using GameDevelopmentKit::Scripts::HelperScript;

// The queue is an L: places 0 to 14 run along x, the rest turn the corner and run along z. Place
// 14 is the corner at x = -3.615 + 0.782 * 14 = 7.333, the fixed x of the second leg; place 15
// stands at z = 16.672 and place 24 at z = 23.71. The loop writes 25 places, so kQueueCapacity
// must not be smaller.
const std::array<glm::vec3, GamePlayData::kQueueCapacity> GameController::QueuePosition = [] {
    std::array<glm::vec3, GamePlayData::kQueueCapacity> places{};
    for (int i = 0; i < 25; ++i) {
        if (i <= 14) {
            places[static_cast<std::size_t>(i)] = {-3.615f + 0.782f * static_cast<float>(i), 0.206f, 15.89f};
        } else {
            places[static_cast<std::size_t>(i)] = {7.333f, 0.206f, 15.89f + 0.782f * static_cast<float>(i - 14)};
        }
    }
    return places;
}();

namespace {
int WholeSecondsSinceStartup() { return static_cast<int>(engine::Time::realtimeSinceStartup()); }
}  // namespace

// Scene start ------------------------------------------------------------------

void GameController::Awake() {
    Instance = this;
    // The level builder colours vehicles through this, so it follows the
    // per-play mapping without knowing the controller.
    CarColors::SetSource({this, &GameController::GetIdColorCarByID});
}

void GameController::OnDestroy() {
    CarColors::ClearSource(this);
    // Cleared only while it still points here, so a controller that has since taken over in Awake
    // keeps its place.
    if (Instance == this) Instance = nullptr;
}

void GameController::OnEnable() { RegisterListeners(); }
void GameController::OnDisable() { RemoveListeners(); }

void GameController::RegisterListeners() {
    listeners_[0] = ScopedListener(EventID::PlayGame, {this, &GameController::PlayGame});
    listeners_[1] = ScopedListener(EventID::EndGame, {this, &GameController::EndGame});
    listeners_[2] = ScopedListener(EventID::BusEnteredParkingLot, {this, &GameController::BusEnteredParkingLot});
    listeners_[3] = ScopedListener(EventID::BusEnteredParkingVip, {this, &GameController::BusEnteredParkingVip});
}

void GameController::RemoveListeners() {
    for (ScopedListener& listener : listeners_) listener.Reset();
}

void GameController::Start() {
    // The first play starts through the same event that a replay posts, so both take the one path
    // through PlayGame. The listener from RegisterListeners must be in place by now.
    EventDispatcher::Instance()->PostEvent(EventID::PlayGame, {});
    if (SystemData::MusicOn() && AudioManager::Instance) AudioManager::Instance->PlayMusic(MusicKey::Default);
}

// Looks up in two steps: the id picks an entry of ListID, and that entry picks the material. If
// ListID[2] is 5, id 2 gives ListColor[5]. An index out of range at either step gives null. The
// result points into ListColor itself, so it is not to be kept across a change of that list's
// size.
const engine::Material* GameController::GetIdColorCarByID(int id) const {
    if (id < 0 || id >= static_cast<int>(ListID.size())) return nullptr;
    int m = ListID[static_cast<std::size_t>(id)];
    return m >= 0 && m < static_cast<int>(ListColor.size()) ? &ListColor[static_cast<std::size_t>(m)] : nullptr;
}

// Goes through the same ListID as the vehicles, so a passenger and a vehicle with equal ids land
// on the same index. ListColor and ListColorPassenger must therefore keep their colours in the
// same order.
const engine::Material* GameController::GetIdColorPassengerByID(int id) const {
    if (id < 0 || id >= static_cast<int>(ListID.size())) return nullptr;
    int m = ListID[static_cast<std::size_t>(id)];
    return m >= 0 && m < static_cast<int>(ListColorPassenger.size()) ? &ListColorPassenger[static_cast<std::size_t>(m)]
                                                                      : nullptr;
}

// Loading and the play's life --------------------------------------------------

void GameController::LoadLevel(int levelPlay) {
    // Drops the last play's record with its flags and counters. References into the old record end
    // here, which is why PlayGame takes its own after this call.
    gamePlayData_ = std::make_unique<GamePlayData>();
    GamePlayData& d = *gamePlayData_;
    d.level = levelPlay;
    // Levels above 30 reuse maps 20 to 29: level 31 loads 21, level 39 loads 29 and level 40 loads
    // 20, while level 30 still loads 30. The record keeps the unmapped number, which the play
    // counts and reports use.
    int mapped = levelPlay > 30 ? (levelPlay % 10) + 20 : levelPlay;
    LevelManager* manager = nullptr;
    if (levelLoader) {
        manager = dynamic_cast<LevelManager*>(levelLoader->LoadLevel(mapped));
        if (manager) manager->LoadElement(mapped);
    }
    if (manager) {
        d.carLeft = manager->GetTotalCar();
        // The record borrows the manager's lists by address and copies nothing, so the manager
        // must outlive their use.
        d.busParkingsUnlock = &manager->busParkingsUnlock;
        d.busParkingsLock = &manager->busParkingsLock;
        d.parkingVip = manager->parkingVip;
        if (manager->levelData) d.containerPassengerId = &manager->levelData->LevelData.GuestColor;
    }
    d.queuePassenger.clear();
    sortsRunning_ = 0;  // a sort stopped by the last end never counted down
    // Comes after the fields above are filled, since the sizes are taken from them.
    ReserveForPlay();
    ShowPassengerLeft();
}

// Loading may allocate; the frames of the play must not. So what the play
// will need is made or given room here.
void GameController::ReserveForPlay() {
    const GamePlayData& d = *gamePlayData_;
    const std::size_t passengers = d.containerPassengerId->size();
    // A negative count is raised to 0 first; cast directly to an unsigned size it would become a
    // huge reservation.
    const auto vehicles = static_cast<std::size_t>(std::max(d.carLeft, 0));
    // No play has more passengers about at once than its line holds in all.
    if (PoolManager::Instance) PoolManager::Instance->Reserve(PoolType::Passenger, passengers);
    // Each vehicle leaves once, through a pull-out routine; boosters add a few.
    playRoutines_.reserve(vehicles + 8);
    ListBusOut.reserve(vehicles);
    // Locked slots are counted too, because they can open during the play.
    fillingScratch_.reserve(d.busParkingsUnlock->size() + d.busParkingsLock->size());
    flickerScratch_.reserve(GamePlayData::kQueueCapacity);
    // The emoji loops show one at a time; the first one may come in any frame.
    listEmojiSadShow.reserve(2);
    listEmojiHappyShow.reserve(2);
    // Every passenger and vehicle of the play listens for its end.
    EventDispatcher::Instance()->ReserveListeners(EventID::EndGame, passengers + vehicles);
    if (AudioManager::Instance) AudioManager::Instance->ReservePlayers();
}

void GameController::ShowPassengerLeft() {
    if (PlayScreens* screens = PlayScreens::Current())
        screens->ShowPassengerLeft(static_cast<int>(gamePlayData_->Colors().size()));
}

void GameController::PlayGame(const std::any&) {
    // A second PlayGame during a running play is ignored. The test comes before LoadLevel makes
    // the new record, so gamePlayData_ must already hold one.
    if (gamePlayData_->isPlay) return;
    emojiQueueRoutine_ = StartCoroutine(LoopEmojiInQueue());
    emojiParkingRoutine_ = StartCoroutine(LoopEmojiInParkingLot());
    int level = SystemData::LevelToPlay();
    // Must come before LoadLevel: vehicles get their colours while the level is built, and a later
    // shuffle would leave them out of step with the passengers.
    HelperScript::Shuffle(ListID);
    LoadLevel(level);
    GamePlayData& d = *gamePlayData_;
    d.isPlay = true;
    d.timeStart = static_cast<int>(engine::Time::time());
    FillPassenger();
    // Taps count from here on, after the level is loaded and FillPassenger has been called.
    Clicker::Activate = true;
    if (PlayScreens* screens = PlayScreens::Current()) screens->ShowHud();
    // Read, report, then count this play: the start is logged with the plays before it.
    int played = GameData::GetCountPlayLevel(d.level);
    GameAnalytics::LogLevelStart(d.level, WholeSecondsSinceStartup(), played);
    GameData::SetCountPlayLevel(d.level, played + 1);
}

void GameController::ReplayGame() {
    if (!gamePlayData_->isPlay) return;
    // The order matters: EndGame clears isPlay, and PlayGame returns at once while that flag is
    // set.
    CancelGame();
    EventDispatcher::Instance()->PostEvent(EventID::PlayGame, {});
}

void GameController::CancelGame() {
    // Set before the event goes out, so its handlers can tell a cancel from a played-out end.
    // EndGame itself branches on pass alone.
    gamePlayData_->isCancel = true;
    EventDispatcher::Instance()->PostEvent(EventID::EndGame, {});
}

void GameController::EndGame(const std::any&) {
    GamePlayData& d = *gamePlayData_;
    // Lets one end through per play, so a repeated event cannot log the result twice. The flag
    // goes away with the record at the next load.
    if (d.isEndGame) return;
    StopCoroutine(emojiQueueRoutine_);
    StopCoroutine(emojiParkingRoutine_);
    StopCoroutine(fillRoutine_);
    for (auto& h : playRoutines_) StopCoroutine(h);
    playRoutines_.clear();
    // The booster routines just stopped never reached their own end.
    sortsRunning_ = 0;
    if (fxSort) fxSort->Stop();
    if (fxShuffle) fxShuffle->Stop();
    DisarmVip();
    if (PlayScreens* screens = PlayScreens::Current()) screens->CloseHud();
    d.isPlay = false;
    d.isEndGame = true;
    d.isFillPassenger = false;
    // Both times are cut to whole seconds before they are subtracted: a play from 10.9 to 15.1 is
    // reported as 15 - 10 = 5 seconds.
    d.timeEnd = static_cast<int>(engine::Time::time());
    if (BaseEmojiController::Instance) {
        // Emojis still showing go back to their controller before the lists are cleared, since
        // these lists are what the loop below has to find them by.
        for (Emoji* e : listEmojiHappyShow) BaseEmojiController::Instance->ReturnEmoji(e);
        for (Emoji* e : listEmojiSadShow) BaseEmojiController::Instance->ReturnEmoji(e);
    }
    listEmojiHappyShow.clear();
    listEmojiSadShow.clear();
    ListBusOut.clear();
    if (d.pass) {
        OnWinGame();
    } else {
        OnLoseGame();
        GameAnalytics::LogLevelFail(d.level, d.totalUsedBoosterSort, d.totalUsedBoosterShuffle,
                                    d.totalUsedBoosterVipSlot, d.totalUsedRewardSlot, d.countRevive,
                                    static_cast<int>(d.Colors().size()), d.carLeft);
    }
    // Logged for a win and a loss alike, after the outcome's own handling.
    GameAnalytics::LogLevelEnd(d.level, WholeSecondsSinceStartup(), d.timeEnd - d.timeStart, SystemData::Coin(),
                               d.pass);
}

void GameController::OnWinGame() {
    PlayScreens* screens = PlayScreens::Current();
    if (!screens) return;
    // Level 3 asks for a rating first, once, unless the player has rated.
    if (!GameData::Rate() && gamePlayData_->level == 3 && screens->ShowRateThenWin()) return;
    screens->ShowWin();
}

void GameController::OnLoseGame() {}

// The helicopter's own end action never runs once the play has ended under
// it, so the end disarms the booster. A booster whose vehicle never reached
// the VIP slot did nothing, and the player gets it back.
void GameController::DisarmVip() {
    // EndGame calls this for every play, so a play that ends with no VIP booster active must pass
    // through unchanged.
    if (!isVipActivate) return;
    if (!vipLanded_) SystemData::SetCountVipBooster(SystemData::CountVipBooster() + 1);
    isVipActivate = false;
    vipLanded_ = false;
    if (gamePlayData_->parkingVip) gamePlayData_->parkingVip->gameObject().SetActive(false);
}

void GameController::ContinueGame() {
    GamePlayData& d = *gamePlayData_;
    // Opens the first locked slot, if one is left; with none, the revive still sorts the
    // passengers.
    if (!d.Locked().empty()) d.Locked()[0]->Unlock();
    // Kept in playRoutines_ so that EndGame can stop the sort midway.
    playRoutines_.push_back(StartCoroutine(IESortPassenger()));
    ++d.countRevive;
    if (PlayScreens* screens = PlayScreens::Current()) screens->ShowHud();
}

void GameController::OnApplicationPause(bool paused) {
    if (paused) {
        startPauseGame = QuorvaneFoundation::Common::KitClock::UnixMilliseconds();
        return;
    }
    // The minimum value means no pause has been recorded. Subtracting it would overflow, so a huge
    // time away stands in and the sleep limit counts as passed. Otherwise milliseconds become
    // seconds: 45000 gives 45.0.
    double elapsed = startPauseGame == std::numeric_limits<std::int64_t>::min()
                         ? 1e18
                         : static_cast<double>(QuorvaneFoundation::Common::KitClock::UnixMilliseconds() - startPauseGame) /
                               1000.0;
    // The time away must exceed the limit; exactly reaching it is not enough.
    if (elapsed > static_cast<double>(RemoteConfigManager::GetSecondsSleepShowAds()) && !SystemData::ShowAd() && aoaPauseGame)
        aoaPauseGame->ShowIfAvailable();
}
