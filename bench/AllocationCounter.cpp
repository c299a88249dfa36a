#include "AllocationCounter.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <new>

#include <execinfo.h>

namespace {

// Relaxed: only the total matters, and benchmarks read it on the thread that
// did the work.
std::atomic<std::uint64_t> g_allocations{0};

// Call stacks of the allocations made while recording is on, kept in static
// storage so recording never allocates itself.
constexpr int kSiteDepth = 16;
constexpr std::size_t kMaxSites = 1 << 16;
struct Site {
    void* frames[kSiteDepth];
    int depth;
};
Site g_sites[kMaxSites];
std::atomic<std::size_t> g_siteCount{0};
std::atomic<bool> g_recording{false};
thread_local bool t_inRecorder = false;

void RecordSite() {
    if (!g_recording.load(std::memory_order_relaxed) || t_inRecorder) return;
    std::size_t at = g_siteCount.fetch_add(1, std::memory_order_relaxed);
    if (at >= kMaxSites) return;
    t_inRecorder = true;
    g_sites[at].depth = backtrace(g_sites[at].frames, kSiteDepth);
    t_inRecorder = false;
}

void CountAllocation() {
    if (t_inRecorder) return;  // the recorder's own unwinder
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    RecordSite();
}

}  // namespace

namespace bench {

std::uint64_t AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

bool AllocationSitesWanted() {
    const char* v = std::getenv("CURBSIDE_ALLOCATION_SITES");
    return v && *v && std::strcmp(v, "0") != 0;
}

void RecordAllocationSites(bool on) {
    if (on) {
        // The first backtrace loads the unwinder, which allocates; do it
        // before recording starts, as the recorder's own (not counted).
        void* warm[2];
        t_inRecorder = true;
        backtrace(warm, 2);
        t_inRecorder = false;
    }
    g_recording.store(on, std::memory_order_relaxed);
}

void PrintAllocationSites(int top) {
    const std::size_t count = std::min(g_siteCount.load(), kMaxSites);
    // Group equal stacks: sort indices by stack, then count runs.
    static std::size_t order[kMaxSites];
    for (std::size_t i = 0; i < count; ++i) order[i] = i;
    auto less = [](std::size_t a, std::size_t b) {
        const Site &x = g_sites[a], &y = g_sites[b];
        if (x.depth != y.depth) return x.depth < y.depth;
        return std::memcmp(x.frames, y.frames, sizeof(void*) * static_cast<std::size_t>(x.depth)) < 0;
    };
    auto same = [&](std::size_t a, std::size_t b) { return !less(a, b) && !less(b, a); };
    std::sort(order, order + count, less);
    struct Group {
        std::size_t first, size;
    };
    static Group groups[kMaxSites];
    std::size_t groupCount = 0;
    for (std::size_t i = 0; i < count;) {
        std::size_t j = i + 1;
        while (j < count && same(order[i], order[j])) ++j;
        groups[groupCount++] = {order[i], j - i};
        i = j;
    }
    std::sort(groups, groups + groupCount, [](const Group& a, const Group& b) { return a.size > b.size; });
    std::fprintf(stderr, "%zu allocations recorded in %zu distinct stacks\n", count, groupCount);
    for (std::size_t g = 0; g < groupCount && g < static_cast<std::size_t>(top); ++g) {
        const Site& s = g_sites[groups[g].first];
        std::fprintf(stderr, "--- %zu allocations:\n", groups[g].size);
        backtrace_symbols_fd(s.frames, s.depth, 2);
    }
}

}  // namespace bench

// Every allocation of the process goes through malloc and its kin: the
// standard library's operator new does, and so do C libraries such as SQLite
// that never see operator new. Defined here, in the program, these take the
// place of the C library's own for every library loaded, and forward to
// glibc's implementations under their internal names.
//
// Not under AddressSanitizer, which has its own allocator behind these names:
// there only operator new is counted.
#if defined(__SANITIZE_ADDRESS__)

namespace {
void* Allocate(std::size_t size) {
    CountAllocation();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

#else

extern "C" {
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* p, std::size_t size) noexcept;
void* __libc_memalign(std::size_t alignment, std::size_t size) noexcept;
void __libc_free(void* p) noexcept;

void* malloc(std::size_t size) noexcept {
    CountAllocation();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    CountAllocation();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    CountAllocation();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    CountAllocation();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    CountAllocation();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    CountAllocation();
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p) noexcept { __libc_free(p); }
}

#endif
