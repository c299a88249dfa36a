// The soak's pace: `curbside kit soak` over ten game minutes under the
// hostile sandbox, from the loading screen, with the trace, the statistics,
// the invariant checker and the report all running as in a real soak.
// "game_s_per_wall_s" is how many times faster than real time it plays.
#include <filesystem>
#include <sstream>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "app/SoakCommand.h"

namespace {

namespace fs = std::filesystem;

void BM_SoakTenGameMinutes(benchmark::State& state) {
    const fs::path scratch = fs::temp_directory_path() / ("curbside-bench-soak-" + std::to_string(::getpid()));
    CommonOptions common;
    common.sandbox = fs::path(CURBSIDE_ASSETS_DIR) / "Sandboxes" / "hostile.json";
    common.dataDir = scratch / "data";
    constexpr double kMinutes = 10;
    double gameSeconds = 0;
    for (auto _ : state) {
        fs::remove_all(scratch);
        std::ostringstream out, err;
        const int code = SoakCommand::Run(
            {"soak", "--minutes", std::to_string(kMinutes), "--report", (scratch / "report").string()}, common, out,
            err);
        if (code != 0) {
            state.SkipWithError(("the soak failed: " + out.str() + err.str()).c_str());
            break;
        }
        gameSeconds += kMinutes * 60;
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    std::error_code ec;
    fs::remove_all(scratch, ec);
}
BENCHMARK(BM_SoakTenGameMinutes)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
