#pragma once
// One emoji effect of the scene's fixed set.

#include "gameplay/EmojiType.h"

namespace engine {
class GameObject;
}

struct Emoji {
    EmojiType emojiType = EmojiType::happy;
    engine::GameObject* emojiParticle = nullptr;
};
