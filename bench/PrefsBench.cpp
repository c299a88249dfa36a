// Cost of a preference write that is committed before it returns, next to a
// read from the memory copy. The store lives in a fresh temporary folder on
// the same disk as the system's temporary files.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/Prefs.h"

namespace {

namespace fs = std::filesystem;

class PrefsStore {
public:
    PrefsStore() {
        std::string pattern = (fs::temp_directory_path() / "curbside-prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        opened_ = engine::Prefs::Open(dir_);
    }
    ~PrefsStore() {
        engine::Prefs::Close();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    bool opened() const { return opened_; }

private:
    fs::path dir_;
    bool opened_ = false;
};

void BM_PrefsSetIntCommitted(benchmark::State& state) {
    PrefsStore store;
    if (!store.opened()) {
        state.SkipWithError("could not open a store");
        return;
    }
    int value = 0;
    for (auto _ : state) engine::Prefs::SetInt("Resource_Coin", ++value);
}
BENCHMARK(BM_PrefsSetIntCommitted)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PrefsSetStringCommitted(benchmark::State& state) {
    PrefsStore store;
    if (!store.opened()) {
        state.SkipWithError("could not open a store");
        return;
    }
    // The text changes on every write: SQLite skips a write that leaves the
    // row's bytes as they were, which would measure nothing.
    std::string text(256, 'x');
    unsigned n = 0;
    for (auto _ : state) {
        ++n;
        std::memcpy(text.data(), &n, sizeof n);
        engine::Prefs::SetString("qvn_DynamicIds", text);
    }
}
BENCHMARK(BM_PrefsSetStringCommitted)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PrefsGetInt(benchmark::State& state) {
    PrefsStore store;
    for (int i = 0; i < 200; ++i) engine::Prefs::SetInt("key" + std::to_string(i), i);
    for (auto _ : state) benchmark::DoNotOptimize(engine::Prefs::GetInt("key100"));
}
BENCHMARK(BM_PrefsGetInt)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
