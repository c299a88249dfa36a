#pragma once
// The contract of the game scene's controller: loading, starting, replaying,
// cancelling and ending a play, and the outcome.

#include <any>

#include "engine/Component.h"

class BaseGameController : public engine::Component {
public:
    virtual void ReplayGame() = 0;
    virtual void CancelGame() = 0;

protected:
    virtual void LoadLevel(int levelPlay) = 0;
    virtual void PlayGame(const std::any& obj) = 0;
    virtual void EndGame(const std::any& obj) = 0;
    virtual void OnWinGame() = 0;
    virtual void OnLoseGame() = 0;
};
