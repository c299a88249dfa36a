#pragma once
// SQLite's memory from recycled blocks instead of malloc on every use. The
// system SQLite is built without lookaside memory, so each write statement
// mallocs and frees its records and cursors; with the pool the blocks a
// write frees are kept by size class and the next write takes them back, so
// once the store has been written to, writing again allocates nothing from
// the heap (the allocation benchmark counts every malloc of a frame).
//
// Blocks are never handed back to the system: the pool holds what SQLite
// needed at its busiest. Requests above the largest class go straight to
// malloc.
//
// Install must run before SQLite first starts in the process (before the
// first sqlite3_open); later it changes nothing and returns false.

#include <cstddef>

namespace engine {

class SqlitePool {
public:
    static bool Install();
    static bool installed();
    // Blocks the pool has taken from the heap so far.
    static std::size_t heapBlocks();

    // The usable size a request of `bytes` gets (its class's block less the
    // header); exposed for tests.
    static std::size_t RoundUp(std::size_t bytes);
};

}  // namespace engine
