#include "game/RandomSeeds.h"

#include "engine/Random.h"
#include "game/HelperScript.h"
#include "platform/standin/StandInBackend.h"

void RandomSeeds::SeedAll(std::uint32_t runSeed) {
    engine::Random::Seed(runSeed);
    // A different stream from the engine's, so the two never draw in step.
    GameDevelopmentKit::Scripts::HelperScript::Seed(runSeed ^ 0x9e3779b9u);
    platform::standin::StandInBackend::Get().Seed(runSeed ^ 0x85ebca6bu);
}
