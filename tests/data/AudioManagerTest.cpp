/*
 * Drives the audio manager against a back end that records each play instead of sounding it, with
 * a scene supplying the game time. A test changes the manager's entries or the saved switches,
 * asks for a sound or music, steps the scene, and then looks at the recorded plays, the players
 * kept in the entry and the trace lines. Players are made on demand and reused, so an entry has to
 * be edited before the play that should show the edit. The back end, the log and trace sinks and
 * the preferences are global, so the fixture installs them before the manager and takes them down
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AudioManager.h"
#include "data/SystemData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Trace.h"
#include "engine/audio/RecordingAudioBackend.h"

namespace audio_manager_test {
namespace {

// A game scene with the manager and its shipped content, on the recording
// back end, so a play lasts its clip's length in game time.
class AudioManagerTest : public ::testing::Test {
protected:
    // The manager comes last, so anything it plays, traces or complains about while being set up
    // is already recorded. The scene is a member and exists by then, ready to take the new object.
    void SetUp() override {
        engine::Prefs::Close();
        engine::AudioBackend::Install(&backend);
        traceSink = engine::Trace::AddSink([this](const engine::Trace::Json& line) {
            if (line["type"] == "sound") sounds.push_back(line["key"].get<std::string>());
            if (line["type"] == "music") music.push_back(line["action"].get<std::string>());
        });
        // Everything above Info counts as a problem, which lets a test demand silence as well as
        // one particular report.
        logSink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            if (level != engine::LogLevel::Info) problems.emplace_back(text);
        });
        manager = engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    }
    // Both sinks capture this fixture and the back end is one of its members, so all three must be
    // unhooked before the fixture is destroyed.
    void TearDown() override {
        engine::Trace::RemoveSink(traceSink);
        engine::Log::RemoveSink(logSink);
        engine::AudioBackend::Install(nullptr);
        engine::Prefs::Close();
    }

    void Frame() { scene.Step(scene.fixedStep()); }
    // Gives the live entry, so a test can edit the content in place. A key without an entry throws
    // instead of adding an empty one.
    SoundData& Sound(SoundKey key) { return manager->dicSounds.at(key); }
    float LengthOf(SoundKey key) { return Sound(key).clip.length; }

    engine::RecordingAudioBackend backend;
    engine::Scene scene;
    AudioManager* manager = nullptr;
    std::vector<std::string> sounds, music, problems;
    int traceSink = 0, logSink = 0;
};

TEST_F(AudioManagerTest, TheManagerIsReachableAndShipsAnEntryForEveryKey) {
    EXPECT_EQ(AudioManager::Instance, manager);
    // The bound is the last key of the enum. A key added after OpenPopupFail is covered only if
    // the bound moves with it.
    for (int k = 0; k <= static_cast<int>(SoundKey::OpenPopupFail); ++k) {
        auto key = static_cast<SoundKey>(k);
        SCOPED_TRACE(SoundKeyName(key));
        ASSERT_TRUE(manager->dicSounds.contains(key));
        EXPECT_FALSE(Sound(key).clip.empty());
        EXPECT_GT(Sound(key).clip.length, 0.0f);
    }
    EXPECT_TRUE(manager->dicMusics.contains(MusicKey::Default));
    EXPECT_EQ(manager->currentMusicKey, MusicKey::None);

    // Instance is cleared as part of Destroy, with no frame in between. The manager pointer must
    // not be used after this.
    engine::GameObject::Destroy(&manager->gameObject());
    EXPECT_EQ(AudioManager::Instance, nullptr);
}

// The switch is tested before anything else happens: no player is made, nothing reaches the back
// end and no trace line is written.
TEST_F(AudioManagerTest, WithSoundOffNothingPlaysAndNoPlayerIsMade) {
    SystemData::SetSoundOn(false);
    manager->PlaySound(SoundKey::CarHit);
    manager->PlaySound(SoundKey::ButtonClick);
    EXPECT_TRUE(Sound(SoundKey::CarHit).audioSources.empty());
    EXPECT_TRUE(backend.plays().empty());
    EXPECT_TRUE(sounds.empty());
}

TEST_F(AudioManagerTest, OverlappingPlaysGrowThePlayersAndFinishedOnesAreReused) {
    // No time passes between the three calls, so each one finds the earlier players busy and has
    // to add its own.
    for (int i = 0; i < 3; ++i) manager->PlaySound(SoundKey::CarHit);
    auto& players = Sound(SoundKey::CarHit).audioSources;
    ASSERT_EQ(players.size(), 3u);
    EXPECT_NE(players[0], players[1]);
    EXPECT_NE(players[1], players[2]);
    EXPECT_EQ(backend.PlayingCount(), 3u);

    scene.RunFor(LengthOf(SoundKey::CarHit) + 0.1);
    EXPECT_EQ(backend.PlayingCount(), 0u);
    // With all three players idle the search takes the first one. The trace then holds four lines,
    // three for the overlapping plays and one for the reuse.
    engine::AudioSource* first = players[0];
    manager->PlaySound(SoundKey::CarHit);
    ASSERT_EQ(players.size(), 3u) << "a free player exists, so none is added";
    EXPECT_TRUE(first->isPlaying());
    EXPECT_FALSE(players[1]->isPlaying());
    EXPECT_EQ(sounds, std::vector<std::string>(4, "CarHit"));
}

TEST_F(AudioManagerTest, OnlyTheBusyPlayersAreSkipped) {
    // Players copy the clip when they are made: the first gets a long one,
    // the second a short one.
    Sound(SoundKey::CarHit).variants.clear();
    // The variants are cleared so that the edited clip is the one the players get. After 0.5 of
    // game time the first player still has 4.5 of its 5.0 to go, while the second ended at 0.1.
    Sound(SoundKey::CarHit).clip.length = 5.0f;
    manager->PlaySound(SoundKey::CarHit);
    Sound(SoundKey::CarHit).clip.length = 0.1f;
    manager->PlaySound(SoundKey::CarHit);
    auto& players = Sound(SoundKey::CarHit).audioSources;
    ASSERT_EQ(players.size(), 2u);
    scene.RunFor(0.5);
    manager->PlaySound(SoundKey::CarHit);
    EXPECT_EQ(players.size(), 2u);
    EXPECT_TRUE(players[1]->isPlaying()) << "the second, idle, player takes the play";
}

TEST_F(AudioManagerTest, ASoundsVariantsPlayInTurn) {
    const std::vector<engine::AudioClip> variants = Sound(SoundKey::PassengerSit).variants;
    ASSERT_GE(variants.size(), 3u) << "the most frequent sound has variants";
    // One play more than there are variants, so the last must wrap round to the first: three
    // variants would play as 0, 1, 2, 0.
    for (std::size_t i = 0; i <= variants.size(); ++i) manager->PlaySound(SoundKey::PassengerSit);
    ASSERT_EQ(backend.plays().size(), variants.size() + 1);
    for (std::size_t i = 0; i <= variants.size(); ++i)
        EXPECT_EQ(backend.plays()[i].request.clip, variants[i % variants.size()]) << "play " << i;
}

TEST_F(AudioManagerTest, PlayersCarryTheEntrysClipVolumePitchAndGroup) {
    // Edited before the first play, because the player takes these values over from the entry when
    // it is made.
    SoundData& hit = Sound(SoundKey::CarHit);
    hit.volume = 0.25f;
    hit.pitch = 1.5f;
    manager->PlaySound(SoundKey::CarHit);
    manager->PlayMusic(MusicKey::Default);
    ASSERT_EQ(backend.plays().size(), 2u);
    const auto& sound = backend.plays()[0].request;
    EXPECT_EQ(sound.clip, hit.clip);
    EXPECT_FLOAT_EQ(sound.volume, 0.25f);
    EXPECT_FLOAT_EQ(sound.pitch, 1.5f);
    EXPECT_FALSE(sound.loop);
    EXPECT_EQ(sound.mixerGroup, "Sound");
    const auto& track = backend.plays()[1].request;
    EXPECT_EQ(track.clip, manager->dicMusics.at(MusicKey::Default).clip);
    EXPECT_TRUE(track.loop);
    EXPECT_EQ(track.mixerGroup, "Music");
    EXPECT_FLOAT_EQ(hit.audioSources[0]->reverbZoneMix, 0.0f);
}

TEST_F(AudioManagerTest, AMixerWithoutTheGroupIsReportedAndThePlayerStillSounds) {
    // Swapped in before any player exists, since the group is looked up for a new player. The
    // lookup fails with one report that names the group, and the play goes out with an empty group
    // name.
    manager->audioMixer = engine::AudioMixer({"Master", "Music"});
    manager->PlaySound(SoundKey::Firework);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Sound"), std::string::npos);
    ASSERT_EQ(backend.plays().size(), 1u);
    EXPECT_EQ(backend.plays()[0].request.mixerGroup, "");
}

TEST_F(AudioManagerTest, KeysWithoutAnEntryAreIgnoredSilently) {
    manager->dicSounds.erase(SoundKey::Firework);
    manager->dicMusics.clear();
    manager->PlaySound(SoundKey::Firework);
    manager->PlaySound(SoundKey::Firework, 0.2f);
    manager->PlayMusic(MusicKey::Default);
    manager->PlayMusic(MusicKey::None);
    // Runs past the 0.2 delay of the second request, so a late start or a late complaint would
    // still be caught.
    scene.RunFor(0.5);
    EXPECT_TRUE(backend.plays().empty());
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(manager->currentMusicKey, MusicKey::None);
}

// One delayed request: the state of the sound switch when it is made, the state when its delay
// ends, and whether a play must follow.
struct DelayCase {
    const char* label;
    bool onAtRequest;
    bool onAtPlay;
    bool plays;
};

// The request is accepted even with sound off, and only the switch at the end of the delay
// decides. The first check comes at 0.25, before the delay of 0.5 ends, and the second at 0.25 +
// 0.35 = 0.6, just after it.
TEST_F(AudioManagerTest, ADelayedSoundTestsTheSwitchWhenItPlays) {
    const DelayCase cases[] = {
        {"on throughout", true, true, true},
        {"switched off in the meantime", true, false, false},
        {"switched on in the meantime", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Drops the plays of the case before, so the counts below belong to this case alone.
        backend.Clear();
        SystemData::SetSoundOn(c.onAtRequest);
        manager->PlaySound(SoundKey::LevelComplete, 0.5f);
        scene.RunFor(0.25);
        EXPECT_TRUE(backend.plays().empty()) << "nothing before the delay ends";
        SystemData::SetSoundOn(c.onAtPlay);
        scene.RunFor(0.35);
        EXPECT_EQ(backend.plays().size(), c.plays ? 1u : 0u);
    }
}

TEST_F(AudioManagerTest, MusicLoopsFromTheStartOnOneReusedPlayer) {
    manager->PlayMusic(MusicKey::Default);
    engine::AudioSource* player = manager->currentMusic;
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(manager->currentMusicKey, MusicKey::Default);
    EXPECT_TRUE(player->loop);
    // Twice the clip's length: a play that did not loop would have ended halfway through.
    scene.RunFor(manager->dicMusics.at(MusicKey::Default).clip.length * 2);
    EXPECT_TRUE(player->isPlaying()) << "a loop never runs out";

    // Asking for the track that is already playing starts it again. The back end has then recorded
    // two plays, but only one voice still sounds.
    manager->PlayMusic(MusicKey::Default);
    EXPECT_EQ(manager->currentMusic, player);
    ASSERT_EQ(backend.plays().size(), 2u);
    EXPECT_EQ(backend.PlayingCount(), 1u) << "restarting replaces the voice instead of layering a second";
}

// The key stays None along with the player, so the manager does not claim a track that never
// started.
TEST_F(AudioManagerTest, MusicOffPlaysNothing) {
    SystemData::SetMusicOn(false);
    manager->PlayMusic(MusicKey::Default);
    EXPECT_EQ(manager->currentMusic, nullptr);
    EXPECT_EQ(manager->currentMusicKey, MusicKey::None);
    EXPECT_TRUE(backend.plays().empty());
}

// Muting silences the voice but leaves the player running and the key set, so unmuting needs no
// new play. Stopping ends the player and resets the key to None.
TEST_F(AudioManagerTest, MutingKeepsTheMusicPlayingAndStoppingForgetsTheKey) {
    manager->MuteMusic();  // no music yet: nothing to do
    manager->StopMusic();
    // The two calls without music leave no trace lines either, which is why the list at the end
    // starts with "play".
    EXPECT_TRUE(music.empty());

    manager->PlayMusic(MusicKey::Default);
    engine::AudioSource* player = manager->currentMusic;
    manager->MuteMusic();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(backend.IsMuted(backend.plays().back().voice));
    EXPECT_EQ(manager->currentMusicKey, MusicKey::Default);
    manager->UnmuteMusic();
    EXPECT_FALSE(backend.IsMuted(backend.plays().back().voice));

    manager->StopMusic();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(manager->currentMusicKey, MusicKey::None);
    EXPECT_EQ(music, (std::vector<std::string>{"play", "mute", "unmute", "stop"}));
}

}  // namespace
}  // namespace audio_manager_test
