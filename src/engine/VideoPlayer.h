#pragma once
// Plays a video from an address on the object it sits on. This engine decodes
// no video: the player keeps the state a real one would (address, prepared,
// playing, looping) and leaves a `video` trace line for each call, so a screen
// that shows one can be checked; the desktop draws a poster in its place.
//
//   auto* player = object->AddComponent<engine::VideoPlayer>();
//   player->SetUrl("https://example.com/ad.mp4");
//   player->isLooping = true;
//   player->Play();  // prepares first when needed

#include <string>
#include <string_view>

#include "engine/Component.h"

namespace engine {

class VideoPlayer final : public Component {
public:
    bool isLooping = true;

    // A new address drops what was prepared and stops playback.
    void SetUrl(std::string_view url);
    const std::string& url() const { return url_; }

    void Prepare();
    void Play();
    void Pause();

    bool isPrepared() const { return prepared_; }
    bool isPlaying() const { return playing_; }

    void OnDisable() override;

private:
    void Emit(std::string_view action) const;

    std::string url_;
    bool prepared_ = false;
    bool playing_ = false;
};

}  // namespace engine
