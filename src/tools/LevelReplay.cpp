#include "tools/LevelReplay.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"

LevelReplay::LevelReplay() : scene_(std::make_unique<engine::Scene>()) {}

LevelReplay::~LevelReplay() {
    // The scene goes before the input is reset: its objects may still read
    // the pointer while they are torn down.
    scene_.reset();
    engine::Input::Reset();
}

Autoplay::Result LevelReplay::Play(int level, const LevelModel::Templates& templates) {
    engine::Log::SetConsoleEnabled(false);
    Autoplay::Result result = Autoplay::PlayLevel(*scene_, level, templates, kSeed);
    engine::Log::SetConsoleEnabled(true);
    return result;
}

Autoplay::Result LevelReplay::Play(int level, StrategyPlayer::Strategy strategy, std::uint32_t seed) {
    engine::Log::SetConsoleEnabled(false);
    Autoplay::Result result = StrategyPlayer::Play(*scene_, level, strategy, seed);
    engine::Log::SetConsoleEnabled(true);
    return result;
}
