/*
 * Runs the SDL audio back end for real and checks which voices play, which are refused and what
 * gets logged. A test opens the back end, usually waits until all clips are made, then plays
 * requests and follows the voice ids it gets back. A log sink gathers every line above Info in
 * `problems`, so tests can demand either silence or exactly one warning. The last two tests
 * install the back end under an AudioManager in a scene, to show that the game's own calls get
 * through or do no harm without a device.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/audio/SdlAudioBackend.h"

#include <SDL_mixer.h>
#include "data/AudioContent.h"
#include "data/AudioManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"

namespace sdl_audio_backend_test {
namespace {

using engine::kNoVoice;

// The back end on SDL's dummy driver: real mixing, no sound card.
class SdlAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when its audio is opened, so it has to be set before Open. The 1
        // replaces any value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The sink holds `this`, so TearDown must remove it before the fixture goes. The text is
        // only a view, and emplace_back makes a string of its own from it.
        sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            if (level != engine::LogLevel::Info) problems.emplace_back(text);
        });
    }
    void TearDown() override {
        // The back end is closed while the sink is still attached, so nothing it logs on the way
        // out can reach a sink that is gone.
        audio.Close();
        engine::Log::RemoveSink(sink);
    }

    static engine::AudioPlayRequest Request(const engine::AudioClip& clip, std::string group, bool loop) {
        engine::AudioPlayRequest request;
        request.clip = clip;
        request.loop = loop;
        request.mixerGroup = std::move(group);
        return request;
    }

    SdlAudioBackend audio;
    std::vector<std::string> problems;
    int sink = 0;
};

TEST_F(SdlAudioBackendTest, OpensOnTheDummyDriverAndPlaysEveryClip) {
    ASSERT_TRUE(audio.Open(AudioContent::Clips()));
    audio.WaitForClips();
    EXPECT_TRUE(problems.empty());
    for (const auto& clip : AudioContent::Clips()) {
        SCOPED_TRACE(clip.name);
        // Must hold before the play: a clip that is not ready gives no voice, and the failure
        // would then point at the wrong cause.
        ASSERT_TRUE(audio.HasClip(clip.name));
        // Looping, so the check does not race the mixer to the clip's end.
        engine::AudioVoiceId voice = audio.Play(Request(clip, "Sound", true));
        ASSERT_NE(voice, kNoVoice);
        EXPECT_TRUE(audio.IsPlaying(voice));
        // Each loop is stopped before the next clip starts, so the voices do not pile up and push
        // one another out. The stop takes effect at once, with no wait for the mixer.
        audio.Stop(voice);
        EXPECT_FALSE(audio.IsPlaying(voice));
    }
}

// Clips arrive only through Update, so right after Open none is there yet.
TEST_F(SdlAudioBackendTest, UntilItsClipIsMadeASoundIsSkippedAndALoopWaitsForIt) {
    ASSERT_TRUE(audio.Open(AudioContent::Clips()));
    EXPECT_FALSE(audio.HasClip("tune"));
    // A one-shot that comes before its clip is dropped, not queued.
    EXPECT_EQ(audio.Play(Request({"click", 0.06f}, "Sound", false)), kNoVoice);
    engine::AudioVoiceId music = audio.Play(Request({"tune", 16.0f}, "Music", true));
    ASSERT_NE(music, kNoVoice);
    EXPECT_TRUE(audio.IsPlaying(music)) << "a waiting loop counts as playing";
    // Stopped while it still waits, this loop must not come to life when its clip arrives.
    engine::AudioVoiceId stopped = audio.Play(Request({"horn", 0.7f}, "Sound", true));
    ASSERT_NE(stopped, kNoVoice);
    audio.Stop(stopped);
    // -1 asks SDL_mixer for the number of channels playing in all. Zero shows that the waiting
    // music counts as playing without holding a channel.
    EXPECT_EQ(Mix_Playing(-1), 0);

    audio.WaitForClips();
    for (const auto& clip : AudioContent::Clips()) EXPECT_TRUE(audio.HasClip(clip.name)) << clip.name;
    EXPECT_EQ(Mix_Playing(-1), 1) << "the waiting music started, the stopped loop did not";
    EXPECT_TRUE(audio.IsPlaying(music));
    audio.Stop(music);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_TRUE(problems.empty()) << "a skipped sound is no error";
}

TEST_F(SdlAudioBackendTest, AOneShotEndsOnItsOwn) {
    ASSERT_TRUE(audio.Open(AudioContent::Clips()));
    audio.WaitForClips();
    engine::AudioVoiceId voice = audio.Play(Request({"click", 0.06f}, "Sound", false));
    ASSERT_NE(voice, kNoVoice);
    // Generous: only that it ends at all, so the game can reuse the player.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Real time has to pass for the clip to play out. The deadline keeps the test from hanging if
    // the voice never ends, and the check below then fails.
    while (audio.IsPlaying(voice) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(audio.IsPlaying(voice));
}

TEST_F(SdlAudioBackendTest, SoundsCrowdingTheirGroupNeverCutTheMusic) {
    ASSERT_TRUE(audio.Open(AudioContent::Clips()));
    audio.WaitForClips();
    engine::AudioVoiceId music = audio.Play(Request({"tune", 16.0f}, "Music", true));
    std::vector<engine::AudioVoiceId> sounds;
    // These are loops, so none ends by itself: when the first one no longer plays, it can only
    // have been pushed out by later ones.
    for (int i = 0; i < 40; ++i) sounds.push_back(audio.Play(Request({"horn", 0.7f}, "Sound", true)));
    EXPECT_TRUE(audio.IsPlaying(music));
    EXPECT_TRUE(audio.IsPlaying(sounds.back()));
    EXPECT_FALSE(audio.IsPlaying(sounds.front())) << "the oldest sound gives way";
    // A voice id whose channel went to a newer sound controls nothing.
    audio.Stop(sounds.front());
    // The stale id was stopped just above; if that had reached the channel's new owner, one of
    // these newest sounds might have gone quiet.
    for (std::size_t i = sounds.size() - 10; i < sounds.size(); ++i) EXPECT_TRUE(audio.IsPlaying(sounds[i]));
}

TEST_F(SdlAudioBackendTest, AnUnknownClipIsReportedOnceAndPlaysNothing) {
    ASSERT_TRUE(audio.Open(AudioContent::Clips()));
    audio.WaitForClips();
    // All clips are ready by now, so the name is truly unknown and not merely late. Three tries
    // must leave a single line in the log.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(audio.Play(Request({"no-such-clip", 1.0f}, "Sound", false)), kNoVoice);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("no-such-clip"), std::string::npos);
}

TEST_F(SdlAudioBackendTest, ADeviceThatCannotOpenLeavesTheGameSilentWithOneWarning) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(audio.Open(AudioContent::Clips()));
    // The variable belongs to the whole process, so the working driver is put back as soon as the
    // failed open is over.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("without sound"), std::string::npos);
    engine::AudioVoiceId voice = audio.Play(Request({"click", 0.06f}, "Sound", false));
    EXPECT_EQ(voice, kNoVoice);
    EXPECT_FALSE(audio.IsPlaying(voice));

    // The game on top runs on: the manager plays into the silent back end.
    engine::Prefs::Close();
    engine::Scene scene;
    // Installs a bare pointer to a member of this fixture, so it must be taken out again before
    // the fixture is destroyed.
    engine::AudioBackend::Install(&audio);
    auto* manager = engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    manager->PlaySound(SoundKey::CarHit);
    manager->PlayMusic(MusicKey::Default);
    scene.RunFor(0.5);
    engine::AudioBackend::Install(nullptr);
    // The manager keeps its own record of the music even though nothing sounds.
    EXPECT_EQ(manager->currentMusicKey, MusicKey::Default);
    // Still only the warning from Open: plays on a silent back end add none of their own.
    EXPECT_EQ(problems.size(), 1u);
}

TEST_F(SdlAudioBackendTest, TheManagersPlaysReachTheDevice) {
    ASSERT_TRUE(audio.Open(AudioContent::Clips()));
    audio.WaitForClips();
    engine::Prefs::Close();
    engine::Scene scene;
    engine::AudioBackend::Install(&audio);
    auto* manager = engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    manager->PlayMusic(MusicKey::Default);
    manager->PlaySound(SoundKey::Firework);
    // The states are stored first and checked only after the back end is uninstalled, so no
    // failing check can leave it installed.
    bool musicPlaying = manager->currentMusic && manager->currentMusic->isPlaying();
    bool soundPlaying = manager->dicSounds.at(SoundKey::Firework).audioSources.at(0)->isPlaying();
    manager->StopMusic();
    bool musicAfterStop = manager->currentMusic->isPlaying();
    engine::AudioBackend::Install(nullptr);
    EXPECT_TRUE(musicPlaying);
    EXPECT_TRUE(soundPlaying);
    EXPECT_FALSE(musicAfterStop);
    EXPECT_TRUE(problems.empty());
}

}  // namespace
}  // namespace sdl_audio_backend_test
