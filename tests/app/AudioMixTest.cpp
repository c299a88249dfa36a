// The game's mix, rendered offline by the back end's own rules: a won
// level's sounds stay under full scale, and every sound sits in its role's
// loudness band, on a full-range speaker and on a phone's.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/audio/AudioCommands.h"
#include "app/audio/LoudnessMeter.h"
#include "app/audio/MixRenderer.h"
#include "data/AudioContent.h"
#include "engine/Log.h"

namespace audio_mix_test {
namespace {

constexpr int kRate = 44100;
using Role = AudioContent::Role;

// The sound and music lines of a won level 29, recorded from a headless play
// of the solver's script, and the run's last line, which sets its length:
// the level as it is (201 starts: 150 seats, 25 engines, 25 horns, one
// firework) and as it was before its redesign (221 starts, 170 seats).
struct WonLevel {
    const char* file;
    int starts;
    double seconds;
};
constexpr WonLevel kWonLevels29[] = {
    {"tests/app/Level29WonSounds.trace", 201, 66.8},
    {"tests/app/Level29WonSoundsEarlierDesign.trace", 221, 74.9},
};

MixRenderer::Script ReadTraceFile(const char* path) {
    std::ifstream file(path);
    EXPECT_TRUE(file) << path << ": run from the source folder";
    return MixRenderer::ReadTrace(file);
}

TEST(AudioMix, AWonLevel29NeverReachesFullScaleWithTheMusic) {
    for (const WonLevel& level : kWonLevels29) {
        SCOPED_TRACE(level.file);
        const MixRenderer::Script trace = ReadTraceFile(level.file);
        const MixRenderer::Result mix = MixRenderer(kRate, MixRules::Game()).Render(trace, true);
        ASSERT_EQ(mix.starts, level.starts);
        EXPECT_EQ(mix.unknownKeys, 0);
        EXPECT_NEAR(static_cast<double>(mix.output.size()) / kRate, level.seconds, 0.5);
        // The channels' sum is what SDL_mixer saturates: it must stay under
        // full scale with a margin, not be rescued by the limiter.
        EXPECT_EQ(mix.sum.overFullScale, 0u);
        EXPECT_LT(mix.sum.peakDb, -3.0f);
        EXPECT_EQ(mix.out.overFullScale, 0u);
        EXPECT_GT(mix.merged, 0) << "seats of one frame are one sound";
        // The rules earn the headroom: with every start sounding at full
        // level the same level peaks much higher.
        const MixRenderer::Result unruled = MixRenderer(kRate, MixRules{}).Render(trace, true);
        EXPECT_LT(mix.sum.peakDb, unruled.sum.peakDb - 4.0f);
    }
}

TEST(AudioMix, APileUpOfIdenticalStartsStaysOneVoiceAFamily) {
    // Ten horns and ten seats in each of twenty frames: what a burst of
    // completions would ask for. Identical starts add in step without rules.
    MixRenderer::Script pileUp;
    for (int frame = 0; frame < 20; ++frame)
        for (int i = 0; i < 10; ++i)
            for (const char* key : {"CarComplete", "PassengerSit"}) pileUp.cues.push_back({frame / 60.0, MixRenderer::Cue::Kind::kSound, key});
    pileUp.length = 2.0;
    const MixRenderer::Result ruled = MixRenderer(kRate, MixRules::Game()).Render(pileUp, true);
    EXPECT_EQ(ruled.sum.overFullScale, 0u);
    EXPECT_LT(ruled.sum.peakDb, -3.0f);
    const MixRenderer::Result unruled = MixRenderer(kRate, MixRules{}).Render(pileUp, true);
    EXPECT_GT(unruled.sum.overFullScale, 1000u) << "the case is a real one";
    EXPECT_GT(unruled.cut, 0) << "and it runs out of channels";
}

// dB relative to the music, as heard in the mix (clip loudness and volume).
struct Band {
    Role role;
    float lowest, highest;
};

TEST(AudioMix, EverySoundSitsInItsRolesBandAndFrequentOnesCarryOnAPhone) {
    const Band bands[] = {
        {Role::kFrequent, -1.0f, 3.5f},
        {Role::kEvent, 2.0f, 6.0f},
        {Role::kSting, 3.0f, 7.0f},
    };
    MixRenderer renderer(kRate, MixRules::Game());
    const float master = MixRules::Game().masterLevel;
    auto inMix = [&](const engine::AudioClip& clip, float volume, bool phone) {
        const std::vector<float>& s = renderer.Samples(clip);
        const float loudness = phone ? LoudnessMeter::PhoneLoudnessDb(s, kRate) : LoudnessMeter::LoudnessDb(s, kRate);
        return loudness + LoudnessMeter::ToDb(volume * master);
    };
    const float music = inMix(AudioContent::Music(), AudioContent::MusicVolume(), false);
    const float musicOnPhone = inMix(AudioContent::Music(), AudioContent::MusicVolume(), true);
    EXPECT_GT(music, -36.0f) << "the mix is not simply turned down";
    for (const AudioContent::Sound& sound : AudioContent::Sounds()) {
        const Band* band = nullptr;
        for (const Band& b : bands)
            if (b.role == sound.role) band = &b;
        ASSERT_NE(band, nullptr);
        for (const engine::AudioClip& clip : sound.variants) {
            SCOPED_TRACE(clip.name);
            const float level = inMix(clip, sound.volume, false) - music;
            EXPECT_GE(level, band->lowest);
            EXPECT_LE(level, band->highest);
            if (sound.role != Role::kFrequent) continue;
            // A phone's speaker loses what lies below a few hundred hertz;
            // a sound heard dozens of times a level must not vanish there.
            const float onPhone = inMix(clip, sound.volume, true) - musicOnPhone;
            EXPECT_GE(onPhone, band->lowest - 2.0f);
            EXPECT_LT(inMix(clip, sound.volume, false) - inMix(clip, sound.volume, true), 4.5f);
        }
    }
}

class AudioMixInput : public ::testing::Test {
protected:
    void SetUp() override {
        sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            if (level != engine::LogLevel::Info) warnings.emplace_back(text);
        });
    }
    void TearDown() override { engine::Log::RemoveSink(sink); }
    static MixRenderer::Script Read(const std::string& text) {
        std::istringstream in(text);
        return MixRenderer::ReadTrace(in);
    }
    std::vector<std::string> warnings;
    int sink = 0;
};

TEST_F(AudioMixInput, ATraceWithoutSoundsIsSilenceOfItsLength) {
    const MixRenderer::Script script = Read(
        "{\"frame\":1,\"t\":0.5,\"type\":\"popup\",\"name\":\"PopupWin\"}\n"
        "not json\n"
        "\n"
        "{\"frame\":120,\"t\":2.0,\"type\":\"log\",\"level\":\"info\",\"text\":\"done\"}\n");
    EXPECT_TRUE(script.cues.empty());
    const MixRenderer::Result mix = MixRenderer(kRate, MixRules::Game()).Render(script, false);
    ASSERT_EQ(mix.output.size(), static_cast<std::size_t>(2 * kRate));
    for (float s : mix.output) ASSERT_EQ(s, 0.0f);
    ASSERT_EQ(warnings.size(), 1u) << "the broken line";
    EXPECT_NE(warnings[0].find("line 2"), std::string::npos) << warnings[0];
}

TEST_F(AudioMixInput, AnUnknownSoundKeyIsSkippedWithOneWarning) {
    const MixRenderer::Script script = Read(
        "{\"t\":0.1,\"type\":\"sound\",\"key\":\"Kazoo\"}\n"
        "{\"t\":0.2,\"type\":\"sound\",\"key\":\"CarHit\"}\n"
        "{\"t\":0.3,\"type\":\"sound\",\"key\":\"Kazoo\"}\n");
    const MixRenderer::Result mix = MixRenderer(kRate, MixRules::Game()).Render(script, false);
    EXPECT_EQ(mix.starts, 1);
    EXPECT_EQ(mix.unknownKeys, 2);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Kazoo"), std::string::npos);
    EXPECT_LT(mix.sum.peakDb, -3.0f);
    EXPECT_GT(mix.sum.peakDb, -30.0f) << "the known sound plays";
}

TEST_F(AudioMixInput, MutedMusicIsSilentAndResumesWhereItWouldBe) {
    const MixRenderer::Script script = Read(
        "{\"t\":0.0,\"type\":\"music\",\"action\":\"play\",\"key\":\"Default\"}\n"
        "{\"t\":1.0,\"type\":\"music\",\"action\":\"mute\",\"key\":\"Default\"}\n"
        "{\"t\":2.0,\"type\":\"music\",\"action\":\"unmute\",\"key\":\"Default\"}\n"
        "{\"t\":3.0,\"type\":\"music\",\"action\":\"stop\",\"key\":\"Default\"}\n"
        "{\"t\":4.0,\"type\":\"log\"}\n");
    MixRenderer renderer(kRate, MixRules::Game());
    const MixRenderer::Result mix = renderer.Render(script, true);
    ASSERT_EQ(mix.output.size(), static_cast<std::size_t>(4 * kRate));
    auto loudness = [&](double from, double to) {
        return LoudnessMeter::LoudnessDb(std::span<const float>(mix.output).subspan(static_cast<std::size_t>(from * kRate),
                                                                                   static_cast<std::size_t>((to - from) * kRate)),
                                         kRate);
    };
    EXPECT_GT(loudness(0.1, 0.9), -45.0f);
    EXPECT_EQ(loudness(1.01, 1.99), LoudnessMeter::kSilenceDb);
    EXPECT_GT(loudness(2.1, 2.9), -45.0f);
    EXPECT_EQ(loudness(3.01, 3.99), LoudnessMeter::kSilenceDb);
    // The unmuted stretch is the tune two seconds in, not its start again
    // (the limiter's look-ahead is compensated, the 16-bit grid is not).
    const std::vector<float>& tune = renderer.Samples(AudioContent::Music());
    const float gain = std::round(AudioContent::MusicVolume() * MixRules::Game().masterLevel * 128) / 128;
    for (std::size_t i = 2 * kRate + 100; i < 2 * kRate + 1000; ++i) ASSERT_NEAR(mix.output[i], tune[i] * gain, 1e-4f) << i;
    // Without --music the music lines are ignored.
    EXPECT_EQ(renderer.Render(script, false).sum.peakDb, LoudnessMeter::kSilenceDb);
}

TEST_F(AudioMixInput, TheCommandsWriteWavFilesAndReportTheirLevels) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("curbside-audio-" + std::to_string(::getpid()));
    std::ostringstream out, err;
    ASSERT_EQ(AudioCommands::Run({"render", "--trace", "tests/app/Level29WonSounds.trace", "--out", (dir / "mix.wav").string(), "--music"},
                                 out, err),
              0)
        << err.str();
    EXPECT_NE(out.str().find("201 sound starts"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(" 0 samples over full scale"), std::string::npos) << out.str();
    EXPECT_NEAR(static_cast<double>(fs::file_size(dir / "mix.wav")), 44 + 2 * 66.8 * kRate, 2 * 0.5 * kRate);

    out.str("");
    ASSERT_EQ(AudioCommands::Run({"clips", "--out", (dir / "clips").string()}, out, err), 0) << err.str();
    for (const auto& clip : AudioContent::Clips()) {
        EXPECT_TRUE(fs::exists(dir / "clips" / (clip.name + ".wav"))) << clip.name;
        EXPECT_NE(out.str().find(clip.name), std::string::npos);
    }
    EXPECT_EQ(AudioCommands::Run({"render", "--out", (dir / "x.wav").string()}, out, err), 2);
    EXPECT_EQ(AudioCommands::Run({"render", "--trace", (dir / "missing.jsonl").string(), "--out", (dir / "x.wav").string()}, out, err), 1);
    EXPECT_EQ(AudioCommands::Run({"mix"}, out, err), 2);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace audio_mix_test
