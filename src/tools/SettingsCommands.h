#pragma once
// The `curbside settings ...` subcommands, as functions over their words (the
// words after "settings") that return the exit code. The asset overlays of
// --assets are already in force when they run.
//
//   import --android A.json [--ios I.json] [--out FILE]
//       fills the settings asset from per-platform configuration documents,
//       on top of the asset in force (secrets and the other asset-only fields
//       are kept), and writes the asset document to FILE or standard output
//   show
//       prints the effective advert unit ids (the cached run-time ids of the
//       data folder applied) and every setting, each secret, key and token
//       masked

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace SettingsCommands {
int Run(const std::vector<std::string>& args, const std::filesystem::path& dataDir, std::ostream& out,
        std::ostream& err);
}  // namespace SettingsCommands
