// libFuzzer target for UI layouts and the style file. An input is a layout,
// built under a fresh scene, unless it starts with 'S': then the rest is the
// style file (written to an overlay folder) and a shipped popup is built on
// it. A crash, a sanitizer report or
// an escaped exception is a finding.
//
//   ./build-fuzz/bin/fuzz_ui_layout -runs=4000 /tmp/layout-corpus assets/Layouts

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "ui/kit/LayoutBuilder.h"

using GameDevelopmentKit::Scripts::LayoutBuilder;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path overlay = [] {
        engine::Log::SetConsoleEnabled(false);
        std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("curbside-fuzz-ui-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Layouts");
        return dir;
    }();
    const bool style = size > 0 && data[0] == 'S';
    const std::string_view text(reinterpret_cast<const char*>(data) + (style ? 1 : 0), size - (style ? 1 : 0));
    std::error_code ignored;
    std::filesystem::remove(overlay / "Layouts" / "Style.json", ignored);
    engine::Scene scene;
    if (style) {
        std::ofstream(overlay / "Layouts" / "Style.json", std::ios::binary) << text;
        engine::Resources::SetOverlays({overlay});
        LayoutBuilder::Build("PopupWin");
        engine::Resources::SetOverlays({});
    } else {
        LayoutBuilder::BuildFromText(text, "Layouts/Fuzz");
    }
    return 0;
}
