#pragma once
// An audio back end with no output: it remembers what was asked and lets
// each play last its clip's length (divided by the pitch) in game time, so
// players look busy exactly as long as they would on a device, and a run on
// the fixed clock replays the same way every time.

#include <cstddef>
#include <deque>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine {

class RecordingAudioBackend final : public AudioBackend {
public:
    struct PlayRecord {
        AudioVoiceId voice = kNoVoice;
        AudioPlayRequest request;
        double startedAt = 0;  // game time
    };

    AudioVoiceId Play(const AudioPlayRequest& request) override;
    void Stop(AudioVoiceId voice) override;
    bool IsPlaying(AudioVoiceId voice) const override;
    void SetMute(AudioVoiceId voice, bool mute) override;

    // The most recent plays, oldest first; long runs keep only the last
    // kHistoryLimit so memory stays flat.
    static constexpr std::size_t kHistoryLimit = 4096;
    const std::deque<PlayRecord>& plays() const { return plays_; }
    bool IsMuted(AudioVoiceId voice) const;
    std::size_t PlayingCount() const;
    void Clear();

private:
    struct Voice {
        double endsAt = 0;  // game time; infinity for a loop
        bool mute = false;
    };

    void ForgetFinished();

    std::deque<PlayRecord> plays_;
    std::unordered_map<AudioVoiceId, Voice> voices_;
    AudioVoiceId nextVoice_ = 1;
};

}  // namespace engine
