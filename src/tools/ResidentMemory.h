#pragma once
// This process's resident memory, for runs that must not grow.

#include <cstdint>

class ResidentMemory {
public:
    // Bytes resident now; 0 where the system does not tell (read from
    // /proc/self/statm on Linux).
    static std::int64_t Bytes();
};
