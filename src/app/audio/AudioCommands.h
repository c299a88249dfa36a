#pragma once
// `curbside audio`: the sound designer's tools.
//
//   curbside audio render --trace T.jsonl --out mix.wav [--music]
//       the mix of a trace's sound (and, with --music, music) lines, as the
//       game would play it, with its peak, clipping and loudness by role
//   curbside audio clips --out DIR
//       every clip as DIR/<name>.wav, with a table of length, peak and loudness

#include <ostream>
#include <string>
#include <vector>

class AudioCommands {
public:
    static constexpr int kSampleRate = 44100;
    static int Run(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);
};
