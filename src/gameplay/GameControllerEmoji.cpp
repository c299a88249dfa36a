// The two emoji routines: a sad face over a waiting passenger, a happy one over
// a vehicle being filled.

#include "gameplay/GameController.h"

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "gameplay/BaseEmojiController.h"
#include "gameplay/BusMovement.h"
#include "gameplay/BusParking.h"
#include "gameplay/Passenger.h"
#include "game/HelperScript.h"

using GameDevelopmentKit::Scripts::HelperScript;

namespace {
// An emoji without a particle object is skipped. The object is placed before it is activated, so
// it does not appear for a moment at its previous position.
void ShowAt(Emoji* e, const glm::vec3& where) {
    if (!e->emojiParticle) return;
    e->emojiParticle->transform().SetPosition(where);
    e->emojiParticle->SetActive(true);
    if (auto* ps = e->emojiParticle->GetComponent<engine::ParticleSystem>()) ps->Play();
}
// Sad faces only over the passengers near the head.
constexpr int kSadReach = 18;
}  // namespace

// Waits 10 seconds, then repeats without end: borrow a face, show it, wait 7 seconds, give it
// back. It ends only when the routine is stopped from outside.
engine::Routine GameController::LoopEmojiInQueue() {
    co_await HelperScript::WaitForSeconds(10.0f);
    for (;;) {
        Emoji* e = BaseEmojiController::Instance ? BaseEmojiController::Instance->GetEmojiSad() : nullptr;
        if (e) {
            // Noted as borrowed before the queue is checked, so it is returned below even when
            // nobody is waiting and nothing was shown.
            listEmojiSadShow.push_back(e);
            auto& q = gamePlayData_->queuePassenger;
            int n = static_cast<int>(q.size());
            if (n > 0) {
                // The pick is limited to the passengers present: with 5 waiting the bound is 5,
                // with 25 it is 18.
                int k = engine::Random::Range(0, std::min(n, kSadReach));
                glm::vec3 p = q[static_cast<std::size_t>(k)]->transform().position();
                ShowAt(e, {p.x, 2.5f, p.z});
            }
        }
        co_await HelperScript::WaitForSeconds(7.0f);
        // The front entry is the one borrowed longest ago.
        if (!listEmojiSadShow.empty()) {
            if (BaseEmojiController::Instance) BaseEmojiController::Instance->ReturnEmoji(listEmojiSadShow.front());
            listEmojiSadShow.erase(listEmojiSadShow.begin());
        }
    }
}

// The same borrow, show and return cycle as the queue's, with a 13 second start and 9 second
// rounds, so the two drift apart instead of always showing together.
engine::Routine GameController::LoopEmojiInParkingLot() {
    co_await HelperScript::WaitForSeconds(13.0f);
    for (;;) {
        Emoji* e = BaseEmojiController::Instance ? BaseEmojiController::Instance->GetEmojiHappy() : nullptr;
        if (e) {
            listEmojiHappyShow.push_back(e);
            if (gamePlayData_->countBusInParking > 0) {
                std::vector<BusMovement*>& filling = fillingScratch_;
                filling.clear();
                for (BusParking* slot : gamePlayData_->Unlocked()) {
                    BusMovement* v = slot->GetBusMovement();
                    // Only partly filled vehicles qualify: with 10 seats, that means 1 to 9
                    // passengers. Empty slots, empty vehicles and full ones are left out.
                    if (v && v->countPassenger > 0 && v->countPassenger < v->maxSeat) filling.push_back(v);
                }
                if (!filling.empty()) {
                    // With no vehicle being filled there is nothing to pick from, hence the check
                    // above; the borrowed emoji then stays unseen until its return.
                    BusMovement* v = filling[static_cast<std::size_t>(
                        engine::Random::Range(0, static_cast<int>(filling.size())))];
                    glm::vec3 p = v->transform().position();
                    ShowAt(e, {p.x, 3.5f, p.z});
                }
            }
        }
        co_await HelperScript::WaitForSeconds(9.0f);
        if (!listEmojiHappyShow.empty()) {
            if (BaseEmojiController::Instance) BaseEmojiController::Instance->ReturnEmoji(listEmojiHappyShow.front());
            listEmojiHappyShow.erase(listEmojiHappyShow.begin());
        }
    }
}
