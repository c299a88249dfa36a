/*
 * Turns the words after `curbside audio` into one of two offline jobs, both built on a MixRenderer
 * with the game's mix rules and one shared sample rate. Run parses the words into Options, then
 * hands them to Render, which mixes a trace into one WAV and reports its levels, or to Clips,
 * which writes clips one by one with a table row each. Exit codes are 0 for success, 1 when a file
 * cannot be read or written, and 2 for a command line that cannot be run.
 */
#include "app/audio/AudioCommands.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "app/audio/LoudnessMeter.h"
#include "app/audio/MixRenderer.h"
#include "app/audio/WavEncoding.h"
#include "data/AudioContent.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: curbside audio render --trace T.jsonl --out mix.wav [--music]\n"
    "       curbside audio clips --out DIR\n";

// A non-empty `error` means parsing stopped early and the other fields may be half filled, so Run
// tests it before anything else.
struct Options {
    std::string command;
    std::optional<fs::path> trace, out;
    bool music = false;
    std::string error;
};

// Checks only the shape of the options. Whether the command exists is left to Run, and whether it
// has the paths it needs to Render and Clips. A repeated option overwrites the earlier value.
Options Parse(const std::vector<std::string>& words) {
    Options o;
    if (words.empty()) {
        o.error = "which audio command?";
        return o;
    }
    o.command = words[0];
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "--music") {
            o.music = true;
        } else if (w == "--trace" || w == "--out") {
            // Guards the `++i` below, which takes the next word as the value whatever it looks
            // like.
            if (i + 1 >= words.size()) {
                o.error = w + " needs a value";
                return o;
            }
            (w == "--trace" ? o.trace : o.out) = fs::path(words[++i]);
        } else {
            o.error = "unknown option " + w;
            return o;
        }
    }
    return o;
}

// Errors from making the folder are dropped on purpose: if it is missing, opening the file fails
// instead. The one test after close() covers opening, writing and the final flush, since each
// leaves the stream in a failed state.
bool WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes, std::ostream& err) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        err << "audio: cannot write " << path.string() << "\n";
        return false;
    }
    return true;
}

// The meter's floor stands for silence, so it prints as "-inf"; other levels carry a sign, as in
// "-6.0" or "+1.5".
std::string Db(float db) { return db <= LoudnessMeter::kSilenceDb ? std::string("-inf") : fmt::format("{:+.1f}", db); }

void PrintLevel(std::ostream& out, const char* what, const MixRenderer::Level& level) {
    out << fmt::format("  {:<16} peak {:>6} dBFS  {:>7} samples over full scale  {:>4} clipping episodes\n", what,
                       Db(level.peakDb), level.overFullScale, level.clippingEpisodes);
}

int Render(const Options& o, std::ostream& out, std::ostream& err) {
    if (!o.trace || !o.out) {
        err << "audio render needs --trace and --out\n" << kUsage;
        return 2;
    }
    std::ifstream file(*o.trace);
    if (!file) {
        err << "audio render: cannot read " << o.trace->string() << "\n";
        return 1;
    }
    const MixRenderer::Script script = MixRenderer::ReadTrace(file);
    MixRenderer renderer(AudioCommands::kSampleRate, MixRules::Game());
    const MixRenderer::Result mix = renderer.Render(script, o.music);
    // Written before any of the report is printed, so a failed write leaves only the error line.
    if (!WriteFile(*o.out, EncodeWav16(mix.output, AudioCommands::kSampleRate), err)) return 1;
    // The output holds one sample per frame, so 441000 samples at 44100 Hz print as 10.0 s; the
    // cast keeps the fraction.
    out << fmt::format("{}: {:.1f} s, {} sound starts ({} merged, {} gave way, {} cut for a channel){}\n",
                       o.trace->filename().string(), static_cast<double>(mix.output.size()) / AudioCommands::kSampleRate,
                       mix.starts, mix.merged, mix.gaveWay, mix.cut, o.music ? ", with the music" : "");
    PrintLevel(out, "mixer sum", mix.sum);
    PrintLevel(out, "output", mix.out);
    out << "  role       voices  loudness dB  peak dBFS\n";
    for (const auto& role : mix.roles)
        out << fmt::format("  {:<10} {:>6}  {:>11}  {:>9}\n", AudioContent::RoleName(role.role),
                           role.role == AudioContent::Role::kMusic ? std::string("loop") : std::to_string(role.starts),
                           Db(role.loudnessDb), Db(role.peakDb));
    out << "wrote " << o.out->string() << "\n";
    return 0;
}

int Clips(const Options& o, std::ostream& out, std::ostream& err) {
    if (!o.out) {
        err << "audio clips needs --out\n" << kUsage;
        return 2;
    }
    // No mix is rendered here; the renderer only supplies each clip's samples.
    MixRenderer renderer(AudioCommands::kSampleRate, MixRules::Game());
    const float master = MixRules::Game().masterLevel;
    out << "  clip              seconds  peak dBFS  loudness dB  phone dB  in the mix dB  phone in the mix  role\n";
    // Writes and measures one clip; false means its file could not be written, which ends the
    // command with the files before it left in place.
    auto row = [&](const engine::AudioClip& clip, float volume, AudioContent::Role role) -> bool {
        const std::vector<float>& samples = renderer.Samples(clip);
        if (!WriteFile(*o.out / (clip.name + ".wav"), EncodeWav16(samples, AudioCommands::kSampleRate), err)) return false;
        const float loudness = LoudnessMeter::LoudnessDb(samples, AudioCommands::kSampleRate);
        const float phone = LoudnessMeter::PhoneLoudnessDb(samples, AudioCommands::kSampleRate);
        // Volumes multiply but decibels add, so the combined gain is converted once and added to
        // both loudness figures. A volume and master that multiply to 0.5 give about -6 dB, taking
        // a clip at -20 dB to -26 dB in the mix.
        const float gain = LoudnessMeter::ToDb(volume * master);
        out << fmt::format("  {:<16} {:>8.2f}  {:>9}  {:>11}  {:>8}  {:>13}  {:>16}  {}\n", clip.name, clip.length,
                           Db(LoudnessMeter::PeakDb(samples)), Db(loudness), Db(phone), Db(loudness + gain), Db(phone + gain),
                           AudioContent::RoleName(role));
        return true;
    };
    for (const auto& sound : AudioContent::Sounds())
        for (const auto& clip : sound.variants)
            if (!row(clip, sound.volume, sound.role)) return 1;
    if (!row(AudioContent::Music(), AudioContent::MusicVolume(), AudioContent::Role::kMusic)) return 1;
    out << "wrote " << AudioContent::Clips().size() << " clips to " << o.out->string() << "\n";
    return 0;
}

}  // namespace

// Option errors are reported ahead of an unknown command, because parsing finishes before the
// command word is looked at.
int AudioCommands::Run(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    const Options o = Parse(words);
    if (!o.error.empty()) {
        err << "audio: " << o.error << "\n" << kUsage;
        return 2;
    }
    if (o.command == "render") return Render(o, out, err);
    if (o.command == "clips") return Clips(o, out, err);
    err << "audio: unknown command " << o.command << "\n" << kUsage;
    return 2;
}
