#pragma once
// The host options every command builds from the common command-line
// options: its data folder, the asset overlays and the sandbox file.

#include <filesystem>
#include <utility>

#include "app/CommandLine.h"
#include "app/GameHost.h"

inline GameHostOptions HostOptionsFor(const CommonOptions& common, std::filesystem::path dataDir) {
    GameHostOptions options;
    options.dataDir = std::move(dataDir);
    options.assetOverlays = common.assets;
    options.sandboxFile = common.sandbox;
    return options;
}
