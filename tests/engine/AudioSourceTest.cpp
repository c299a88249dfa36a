/*
 * Checks how long an audio source counts as playing and what starts, restarts, mutes and stops it.
 * Time passes only as the tests run the scene forward. The fixture installs a recording backend,
 * whose list of plays and count of voices are compared with what the source says about itself.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"

namespace audio_source_test {
namespace {

using engine::AudioSource;

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override { engine::AudioBackend::Install(&backend); }
    void TearDown() override { engine::AudioBackend::Install(nullptr); }

    // Every call adds another source to the same object, so the pitch test ends with three of
    // them; each has finished before the next is made.
    AudioSource* MakeSource(float clipLength) {
        auto* source = object->AddComponent<AudioSource>();
        source->clip = {"beep", clipLength};
        return source;
    }

    // Members are initialised in this order, so the backend and the scene exist before the object
    // is created.
    engine::RecordingAudioBackend backend;
    engine::Scene scene;
    engine::GameObject* object = engine::GameObject::Create("speaker");
};

struct LengthCase {
    float pitch;
    double busyUntil;  // game seconds after Play
};

TEST_F(AudioSourceTest, APlayLastsTheClipLengthOverThePitch) {
    const LengthCase cases[] = {{1.0f, 1.0}, {2.0f, 0.5}, {0.5f, 2.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pitch);
        AudioSource* source = MakeSource(1.0f);
        source->pitch = c.pitch;
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        // Looks 0.05 s before and 0.05 s after the expected end. At pitch 2 the one-second clip
        // must still play at 0.45 s and be over at 0.55 s.
        scene.RunFor(c.busyUntil - 0.05);
        EXPECT_TRUE(source->isPlaying());
        scene.RunFor(0.1);
        EXPECT_FALSE(source->isPlaying());
    }
}

TEST_F(AudioSourceTest, ALoopPlaysUntilStopped) {
    AudioSource* source = MakeSource(0.2f);
    source->loop = true;
    source->Play();
    // Three seconds is fifteen lengths of the 0.2 s clip, so a play that ended with its clip would
    // show.
    scene.RunFor(3.0);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(backend.PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, PlayAgainRestartsOneVoiceFromTheBeginning) {
    AudioSource* source = MakeSource(1.0f);
    source->Play();
    scene.RunFor(0.8);
    source->Play();
    EXPECT_EQ(backend.PlayingCount(), 1u);
    // Now 1.6 s after the first play but 0.8 s after the second. Had the old start time been kept,
    // the clip would have ended at 1.0 s.
    scene.RunFor(0.8);
    EXPECT_TRUE(source->isPlaying()) << "the second play runs its full length";
}

TEST_F(AudioSourceTest, MuteReachesAVoiceAlreadyPlayingAndTheNextOne) {
    AudioSource* source = MakeSource(5.0f);
    source->Play();
    source->SetMute(true);
    EXPECT_TRUE(backend.IsMuted(backend.plays().back().voice));
    EXPECT_TRUE(source->isPlaying());
    // The mute belongs to the source and outlives the voice, so the new request already carries
    // it.
    source->Play();
    EXPECT_TRUE(backend.plays().back().request.mute);
}

TEST_F(AudioSourceTest, DeactivatingOrDestroyingTheObjectStopsTheSound) {
    AudioSource* source = MakeSource(5.0f);
    source->Play();
    object->SetActive(false);
    EXPECT_EQ(backend.PlayingCount(), 0u);

    // Plays once more so that destroying the object, not the earlier deactivation, is what ends
    // this voice.
    object->SetActive(true);
    source->Play();
    engine::GameObject::Destroy(object);
    EXPECT_EQ(backend.PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, NoClipNoPlay) {
    auto* source = object->AddComponent<AudioSource>();
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(backend.plays().empty());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheObjectComesToLife) {
    // The object sleeps while the component is added and filled in, so the clip and the flag are
    // set before it wakes.
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->clip = {"beep", 1.0f};
    source->playOnAwake = true;
    EXPECT_TRUE(backend.plays().empty());
    object->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
}

TEST(AudioBackendTest, WithNothingInstalledTheRecordingBackendTimesPlays) {
    engine::AudioBackend::Install(nullptr);
    engine::Scene scene;
    auto* source = engine::GameObject::Create("speaker")->AddComponent<AudioSource>();
    source->clip = {"beep", 0.5f};
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    scene.RunFor(0.6);
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace audio_source_test
