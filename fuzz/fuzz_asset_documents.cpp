// libFuzzer target for the small asset documents read at start: the prefab
// templates (vehicles, garage, belt, effects) and the settings file. Each
// input becomes every one of those files at once in an overlay folder (one
// file under all their names) and every reader loads it. A crash, a
// sanitizer report or an escaped exception is a finding.
//
//   ./build-fuzz/bin/fuzz_asset_documents -runs=4000 /tmp/asset-corpus assets/Prefabs assets/Settings

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "level/LevelTemplates.h"
#include "ui/screens/LegalLinks.h"

namespace {

constexpr const char* kDocuments[] = {"Prefabs/Bus4.json",   "Prefabs/Bus6.json",         "Prefabs/Bus10.json",
                                      "Prefabs/Garage.json", "Prefabs/ConveyorBelt.json", "Prefabs/FxHit.json",
                                      "Prefabs/FxTouch.json", "Settings/GameSettings.json"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    static const fs::path input = [] {
        engine::Log::SetConsoleEnabled(false);
        const fs::path dir = fs::temp_directory_path() / ("curbside-fuzz-assets-" + std::to_string(::getpid()));
        fs::create_directories(dir / "Prefabs");
        fs::create_directories(dir / "Settings");
        const fs::path file = dir / "input";
        std::ofstream(file).put(' ');
        std::error_code ec;
        for (const char* name : kDocuments) {
            fs::remove(dir / name, ec);
            fs::create_hard_link(file, dir / name, ec);
        }
        engine::Resources::SetOverlays({dir});
        return file;
    }();
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    for (const char* vehicle : {"Bus4", "Bus6", "Bus10"}) LevelTemplates::LoadVehicle(vehicle);
    LevelTemplates::LoadGarage();
    LevelTemplates::LoadConveyorBelt();
    LevelTemplates::LoadEffect("FxHit");
    LevelTemplates::LoadEffect("FxTouch");
    LegalLinks::TermsUrl();
    LegalLinks::PrivacyUrl();
    return 0;
}
