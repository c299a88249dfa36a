// libFuzzer target for the scene file (assets/Scenes/GamePlay.json): camera
// placement, the palette and the emoji pool size. Each input becomes the
// file in an overlay folder and the scene's reader loads it whole. A crash,
// a sanitizer report or an escaped exception is a finding.
//
//   ./build-fuzz/bin/fuzz_scene_file -runs=4000 /tmp/scene-corpus assets/Scenes

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "scenes/GamePlayScene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    static const fs::path input = [] {
        engine::Log::SetConsoleEnabled(false);
        const fs::path dir = fs::temp_directory_path() / ("curbside-fuzz-scene-" + std::to_string(::getpid()));
        fs::create_directories(dir / "Scenes");
        engine::Resources::SetOverlays({dir});
        return dir / "Scenes" / "GamePlay.json";
    }();
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // The palette size reads every member the scene builder reads.
    if (GamePlayScene::PaletteSize() == 0) __builtin_trap();  // the game needs at least one colour
    return 0;
}
