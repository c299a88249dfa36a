// curbside: the desktop game with no arguments, or one of the subcommands.
#include <iostream>

#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "app/desktop/DesktopGame.h"
#include "tools/Autoplay.h"
#include "tools/LevelCommands.h"

int main(int argc, char** argv) {
    CommandLine commands;
    AddPlayCommand(commands);
    commands.AddPassthrough("levels", "Check, solve and design the level files",
                            [](const CommonOptions&, const std::vector<std::string>& words) {
                                return LevelCommands::Run(words, std::cout, std::cerr);
                            });
    commands.Add("autoplay", "Play levels headless through the real input path, guided by the solver",
                 [](CLI::App& sub, const CommonOptions& common) -> CommandLine::Action {
                     auto options = std::make_shared<Autoplay::Options>();
                     Autoplay::AddOptions(sub, *options);
                     return [options, &common] {
                         InstallGameSubsystems();
                         GameHostOptions boot;
                         boot.dataDir = common.dataDir;
                         boot.assetOverlays = common.assets;
                         GameHost host(std::move(boot));
                         host.Start(options->seed);
                         return Autoplay::Run(host.scene(), *options, std::cout, std::cerr);
                     };
                 });
    // Further subcommands and the desktop front end register here, one call
    // each (commands.Add / AddPassthrough / SetDesktop; see CommandLine.h).
    DesktopOptions desktop;
    DesktopOptions::AddTo(commands.root(), desktop);
    commands.SetDesktop([&desktop](const PlayOptions& play) { return DesktopGame::Run(play, desktop); });

    return commands.Run(argc, argv, std::cout, std::cerr);
}
