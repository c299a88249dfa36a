// curbside: the desktop game with no arguments, or one of the subcommands.
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include <CLI/CLI.hpp>

#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "app/HostOptions.h"
#include "app/SoakCommand.h"
#include "app/audio/AudioCommands.h"
#include "app/desktop/DesktopGame.h"
#include "tools/Autoplay.h"
#include "tools/LevelCommands.h"
#include "tools/SettingsCommands.h"

// Registers the subcommands and the desktop front end first, then lets Run parse the arguments and
// choose one. The callbacks write to the streams they are given, and their return value is the
// command's exit code.
int main(int argc, char** argv) {
    CommandLine commands;
    AddPlayCommand(commands);
    commands.AddPassthrough("levels", "Check, solve and design the level files",
                            [](const CommonOptions&, const std::vector<std::string>& words) {
                                return LevelCommands::Run(words, std::cout, std::cerr);
                            });
    commands.AddPassthrough("settings", "Import and show the app settings (advert unit ids, tokens, keys)",
                            [](const CommonOptions& common, const std::vector<std::string>& words) {
                                return SettingsCommands::Run(words, common.dataDir, std::cout, std::cerr);
                            });
    commands.AddPassthrough("audio", "Render a trace's sound mix or every clip as WAV files, with their levels",
                            [](const CommonOptions&, const std::vector<std::string>& words) {
                                return AudioCommands::Run(words, std::cout, std::cerr);
                            });
    commands.AddPassthrough("kit", "Service-kit tools: soak (hours of play through the advert stand-ins, with faults)",
                            [](const CommonOptions& common, const std::vector<std::string>& words) {
                                return SoakCommand::Run(words, common, std::cout, std::cerr);
                            });
    commands.Add("autoplay", "Play levels headless through the real input path, guided by the solver",
                 [](CLI::App& sub, const CommonOptions& common) -> CommandLine::Action {
                     // This outer function only declares the options; the returned action runs
                     // later, after parsing has filled them in. Shared ownership keeps them alive
                     // between the two, when this function's locals are gone.
                     auto options = std::make_shared<Autoplay::Options>();
                     Autoplay::AddOptions(sub, *options);
                     return [options, &common] {
                         // The subsystems are installed before the host is built and started.
                         InstallGameSubsystems();
                         // Autoplay stores levels and coins as it wins: unless a data
                         // folder was asked for, it plays in a fresh one and never
                         // touches the player's progress.
                         const bool own = common.dataDir.empty() || common.dataDir == GameHost::DefaultDataDir();
                         std::error_code ec;
                         // Naming the default folder counts as not asking for one, so that run
                         // gets a fresh folder as well.
                         const std::filesystem::path dir = own ? Autoplay::FreshDataDir() : common.dataDir;
                         int code = 0;
                         {
                             // The inner block destroys the host before the folder is removed
                             // below, so nothing the host does on its way out can find its folder
                             // gone or write it anew.
                             GameHost host(HostOptionsFor(common, dir));
                             host.Start(options->seed);
                             code = Autoplay::Run(host.scene(), *options, std::cout, std::cerr);
                         }
                         // Only the folder made for this run is deleted; one the user chose keeps
                         // its results. The error code stops a failed removal from throwing, so
                         // the run's own exit code is still returned.
                         if (own) std::filesystem::remove_all(dir, ec);
                         return code;
                     };
                 });
    // Further subcommands and the desktop front end register here, one call
    // each (commands.Add / AddPassthrough / SetDesktop; see CommandLine.h).
    DesktopOptions desktop;
    // Both the option parser and the callback below refer to this local, so it must be declared in
    // main and outlive the call to Run.
    DesktopOptions::AddTo(commands.root(), desktop);
    commands.SetDesktop([&desktop](const PlayOptions& play) { return DesktopGame::Run(play, desktop); });

    return commands.Run(argc, argv, std::cout, std::cerr);
}
