#pragma once
// Counts every heap allocation of the benchmark program: malloc, calloc,
// realloc and the aligned forms, which operator new goes through too, so a
// benchmark can show that its steady state allocates nothing, SQLite and the
// other C libraries included:
//
//   Warm(...);                                  // first-use allocations happen here
//   bench::AllocationCounter allocations(state);
//   for (auto _ : state) Frame();
//   allocations.Report();                       // counter "allocs/iter"
//
// The hook is process-wide: whatever the loop calls is counted, including the
// engine's and the standard library's allocations.

#include <cstdint>

#include <benchmark/benchmark.h>

namespace bench {

// Allocations since the program started.
std::uint64_t AllocationCount();

// Finding where a steady state still allocates: with CURBSIDE_ALLOCATION_SITES
// set, a benchmark records the call stack of every allocation it counts and
// prints the most frequent stacks (addresses; `addr2line -Cfipe` names them).
bool AllocationSitesWanted();
void RecordAllocationSites(bool on);
void PrintAllocationSites(int top);

class AllocationCounter {
public:
    explicit AllocationCounter(benchmark::State& state) : state_(state), start_(AllocationCount()) {}
    ~AllocationCounter() { Report(); }
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    // Sets the counter from the allocations since construction; later calls
    // do nothing, so the destructor does not overwrite an explicit report.
    void Report() {
        if (reported_) return;
        reported_ = true;
        auto made = static_cast<double>(AllocationCount() - start_);
        state_.counters["allocs/iter"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& state_;
    std::uint64_t start_;
    bool reported_ = false;
};

}  // namespace bench
