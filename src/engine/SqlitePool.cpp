/*
 * Gives SQLite a memory allocator that recycles blocks by size class. Malloc takes a block from
 * its class's free list, or from the heap if that list is empty, and tags its first eight bytes;
 * Size and Free read the tag back. Blocks above the largest class go straight to and from the
 * heap. Install registers the functions with SQLite, and one mutex guards the free lists and the
 * block count.
 */
#include "engine/SqlitePool.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <sqlite3.h>

namespace engine {
namespace {

// Every block starts with its class (or, above the classes, its size), so
// SQLite's xSize needs no lookup. Eight bytes keep the payload 8-aligned,
// which is all SQLite asks.
constexpr std::size_t kHeader = 8;
// Classes at each power of two and half-way between: 16, 24, 32, 48, ...
// up to 384 KB, so a 4 KB page with its header lands in a 6 KB block.
constexpr int kClassCount = 30;
// The tag's top bit; sizes come from an int and so never reach it.
constexpr std::uint64_t kUnpooled = 1ull << 63;

constexpr std::size_t ClassBytes(int c) {
    const std::size_t base = std::size_t{16} << (c / 2);
    return c % 2 ? base + base / 2 : base;
}
constexpr std::size_t kLargestClass = ClassBytes(kClassCount - 1);

// For a 4096-byte page total is 4104: log is 12, lower 4096 and c 17, whose 6144 bytes suffice.
// Using total - 1 keeps exact powers in their own class, so 32 gives class 2.
int ClassOf(std::size_t total) {
    if (total <= 16) return 0;
    const int log = std::bit_width(total - 1) - 1;  // 2^log < total <= 2^(log+1)
    const std::size_t lower = std::size_t{1} << log;
    const int c = 2 * (log - 4) + 1;                 // lower * 1.5
    return total <= lower + lower / 2 ? c : c + 1;
}

// While a block is free, this link overlays its tag; Malloc writes the tag anew.
struct FreeBlock {
    FreeBlock* next;
};

std::mutex g_mutex;
std::array<FreeBlock*, kClassCount> g_free{};
bool g_installed = false;
std::size_t g_heapBlocks = 0;  // under g_mutex

void* Malloc(int bytes) {
    if (bytes <= 0) return nullptr;
    const std::size_t total = static_cast<std::size_t>(bytes) + kHeader;
    std::uint64_t tag;
    char* block = nullptr;
    if (total > kLargestClass) {
        tag = kUnpooled | static_cast<std::uint64_t>(bytes);
        block = static_cast<char*>(std::malloc(total));
        std::lock_guard lock(g_mutex);
        ++g_heapBlocks;
    } else {
        const int c = ClassOf(total);
        tag = static_cast<std::uint64_t>(c);
        std::lock_guard lock(g_mutex);
        if (FreeBlock* f = g_free[static_cast<std::size_t>(c)]) {
            g_free[static_cast<std::size_t>(c)] = f->next;
            block = reinterpret_cast<char*>(f);
        } else {
            block = static_cast<char*>(std::malloc(ClassBytes(c)));
            ++g_heapBlocks;
        }
    }
    if (!block) return nullptr;
    std::memcpy(block, &tag, sizeof tag);
    return block + kHeader;
}

std::uint64_t TagOf(void* p) {
    std::uint64_t tag;
    std::memcpy(&tag, static_cast<char*>(p) - kHeader, sizeof tag);
    return tag;
}

int Size(void* p) {
    if (!p) return 0;
    const std::uint64_t tag = TagOf(p);
    if (tag & kUnpooled) return static_cast<int>(tag & ~kUnpooled);
    // The whole payload, not the size asked for: a 4096-byte request reports 6136.
    return static_cast<int>(ClassBytes(static_cast<int>(tag)) - kHeader);
}

void Free(void* p) {
    if (!p) return;
    char* block = static_cast<char*>(p) - kHeader;
    // Must be read before the link below overwrites it.
    const std::uint64_t tag = TagOf(p);
    if (tag & kUnpooled) {
        std::free(block);
        return;
    }
    auto* f = reinterpret_cast<FreeBlock*>(block);
    std::lock_guard lock(g_mutex);
    f->next = g_free[tag];
    g_free[tag] = f;
}

void* Realloc(void* p, int bytes) {
    if (!p) return Malloc(bytes);
    // Shrinking, or growing within the class, keeps the block. If a larger one can't be had, the
    // old one stays valid, as SQLite expects.
    if (bytes <= Size(p)) return p;
    void* grown = Malloc(bytes);
    if (!grown) return nullptr;
    std::memcpy(grown, p, static_cast<std::size_t>(Size(p)));
    Free(p);
    return grown;
}

int Roundup(int bytes) { return static_cast<int>(SqlitePool::RoundUp(static_cast<std::size_t>(bytes))); }
int Init(void*) { return SQLITE_OK; }
void Shutdown(void*) {}

}  // namespace

std::size_t SqlitePool::RoundUp(std::size_t bytes) {
    const std::size_t total = bytes + kHeader;
    if (total > kLargestClass) return (bytes + 7) / 8 * 8;
    return ClassBytes(ClassOf(total)) - kHeader;
}

// SQLite accepts this only before it is initialized. The first result is kept, so later calls do
// not retry.
bool SqlitePool::Install() {
    static const bool done = [] {
        static const sqlite3_mem_methods methods{Malloc, Free, Realloc, Size, Roundup, Init, Shutdown, nullptr};
        return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
    }();
    g_installed = done;
    return done;
}

bool SqlitePool::installed() { return g_installed; }

std::size_t SqlitePool::heapBlocks() {
    std::lock_guard lock(g_mutex);
    return g_heapBlocks;
}

}  // namespace engine
