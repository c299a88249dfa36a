#pragma once
// A small pool over the scene's fixed set of emoji effects: first in, first
// out per kind.

#include <deque>
#include <vector>

#include "engine/Component.h"
#include "gameplay/Emoji.h"

class BaseEmojiController : public engine::Component {
public:
    static inline BaseEmojiController* Instance = nullptr;

    std::vector<Emoji> emojis;
    std::deque<Emoji*> queueEmojiHappy;
    std::deque<Emoji*> queueEmojiSad;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    Emoji* GetEmojiHappy();
    Emoji* GetEmojiSad();
    void ReturnEmoji(Emoji* emoji);

private:
    bool setUp_ = false;
};
