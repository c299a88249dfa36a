#include "tools/ResidentMemory.h"

#include <fstream>

#include <unistd.h>

std::int64_t ResidentMemory::Bytes() {
    // Fields: total program size, resident set, ... in pages.
    std::ifstream statm("/proc/self/statm");
    std::int64_t sizePages = 0, residentPages = 0;
    if (!(statm >> sizePages >> residentPages)) return 0;
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pageSize > 0 ? residentPages * pageSize : 0;
}
