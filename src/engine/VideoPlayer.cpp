/*
 * Keeps the address and two flags in step and traces the changes. Prepare, Play and Pause return
 * without a trace when they would change nothing, while SetUrl resets and traces each time.
 */
#include "engine/VideoPlayer.h"

#include "engine/GameObject.h"
#include "engine/Trace.h"

namespace engine {

void VideoPlayer::SetUrl(std::string_view url) {
    url_ = url;
    prepared_ = false;
    playing_ = false;
    Emit("url");
}

void VideoPlayer::Prepare() {
    if (url_.empty() || prepared_) return;
    prepared_ = true;
    Emit("prepare");
}

void VideoPlayer::Play() {
    if (url_.empty() || playing_) return;
    // Traces "prepare" ahead of "play" the first time; resuming after Pause traces "play" alone.
    Prepare();
    playing_ = true;
    Emit("play");
}

void VideoPlayer::Pause() {
    if (!playing_) return;
    playing_ = false;
    Emit("pause");
}

void VideoPlayer::OnDisable() {
    // A player whose object is hidden stops, as a real one does.
    Pause();
}

void VideoPlayer::Emit(std::string_view action) const {
    Trace::Emit("video", {{"object", std::string(gameObject().name())},
                          {"action", std::string(action)},
                          {"url", url_},
                          {"loop", isLooping}});
}

}  // namespace engine
