#pragma once
// The one place a run's seed reaches every random source of the game: the
// engine's generator (sorts, emojis, waits) and the helper utilities' source
// (the colour mapping's shuffle) and the vendor stand-ins' stream (an advert
// network's fill draws). Whatever starts a run (the
// game host, autoplay, a test) seeds here, so the same seed replays the same
// play whatever ran before it in the process.

#include <cstdint>

class RandomSeeds {
public:
    static void SeedAll(std::uint32_t runSeed);
};
