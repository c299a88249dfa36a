#pragma once
// A small pool over the scene's fixed set of emoji effects: first in, first
// out per kind. The queues are plain lists taken from the front: the set is
// small and fixed, so they never grow past the room taken at start and
// handing emojis out and back allocates nothing.

#include <vector>

#include "engine/Component.h"
#include "gameplay/Emoji.h"

class BaseEmojiController : public engine::Component {
public:
    static inline BaseEmojiController* Instance = nullptr;

    std::vector<Emoji> emojis;
    std::vector<Emoji*> queueEmojiHappy;
    std::vector<Emoji*> queueEmojiSad;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    Emoji* GetEmojiHappy();
    Emoji* GetEmojiSad();
    void ReturnEmoji(Emoji* emoji);

private:
    bool setUp_ = false;
};
