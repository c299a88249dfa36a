/*
 * Sorts the scene's emojis into a happy and a sad queue at Start, then lends them out by pointer.
 * An empty queue gives null, and a borrowed emoji comes back through ReturnEmoji. The queues point
 * into emojis, so that vector must not be resized after Start.
 */
#include "gameplay/BaseEmojiController.h"

#include "engine/GameObject.h"

void BaseEmojiController::Awake() { Instance = this; }

void BaseEmojiController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void BaseEmojiController::Start() {
    // A second run would queue the same emojis twice.
    if (setUp_) return;
    setUp_ = true;
    queueEmojiSad.reserve(emojis.size());
    queueEmojiHappy.reserve(emojis.size());
    for (Emoji& e : emojis) {
        if (e.emojiType == EmojiType::sad) queueEmojiSad.push_back(&e);
        else if (e.emojiType == EmojiType::happy) queueEmojiHappy.push_back(&e);
    }
}

Emoji* BaseEmojiController::GetEmojiHappy() {
    if (queueEmojiHappy.empty()) return nullptr;
    Emoji* e = queueEmojiHappy.front();
    queueEmojiHappy.erase(queueEmojiHappy.begin());
    return e;
}

Emoji* BaseEmojiController::GetEmojiSad() {
    if (queueEmojiSad.empty()) return nullptr;
    Emoji* e = queueEmojiSad.front();
    queueEmojiSad.erase(queueEmojiSad.begin());
    return e;
}

void BaseEmojiController::ReturnEmoji(Emoji* emoji) {
    if (!emoji) return;
    (emoji->emojiType == EmojiType::sad ? queueEmojiSad : queueEmojiHappy).push_back(emoji);
    if (emoji->emojiParticle) emoji->emojiParticle->SetActive(false);
}
