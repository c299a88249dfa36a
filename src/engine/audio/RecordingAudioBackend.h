#pragma once
// An audio back end with no output: it remembers what was asked and lets
// each play last its clip's length (divided by the pitch) in game time, so
// players look busy exactly as long as they would on a device, and a run on
// the fixed clock replays the same way every time.
//
// Its memory is taken at construction, so playing sounds allocates nothing
// (beyond clip and group names too long to be stored in place, the first
// time a history slot holds one).

#include <cstddef>
#include <vector>

#include "engine/RingBuffer.h"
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

    RecordingAudioBackend();

    // The most recent plays, oldest first; long runs keep only the last
    // kHistoryLimit so memory stays flat.
    static constexpr std::size_t kHistoryLimit = 1024;
    const RingBuffer<PlayRecord>& plays() const { return plays_; }
    bool IsMuted(AudioVoiceId voice) const;
    std::size_t PlayingCount() const;
    void Clear();

private:
    struct Voice {
        AudioVoiceId id = kNoVoice;
        double endsAt = 0;  // game time; infinity for a loop
        bool mute = false;
    };
    // Voices that may still sound; a handful at a time, so a scan is the
    // fastest lookup.
    static constexpr std::size_t kVoicesReserved = 64;

    void ForgetFinished();
    Voice* Find(AudioVoiceId voice);
    const Voice* Find(AudioVoiceId voice) const;

    RingBuffer<PlayRecord> plays_{kHistoryLimit};
    std::vector<Voice> voices_;
    AudioVoiceId nextVoice_ = 1;
};

}  // namespace engine
