// libFuzzer target for play scripts: any bytes go through the script reader.
// A crash, a sanitizer report, an escaped exception or a script that reads
// with a fault message (or fails without one) is a finding.
//
//   ./build-fuzz/bin/fuzz_play_script -runs=4000 /tmp/script-corpus assets/Scripts

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/PlayScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<PlayScript> script = PlayScript::Parse(text, "fuzz.json", error);
    if (script.has_value() == !error.empty()) std::abort();
    // One line, and short: a fault message quotes an excerpt, never the input.
    if (error.find('\n') != std::string::npos || error.size() > 400) std::abort();
    if (script) {
        for (const PlayStep& step : script->steps) {
            if (!(step.seconds >= 0 && step.seconds <= PlayStep::kMaxSeconds)) std::abort();
        }
    }
    return 0;
}
