// curbside: the desktop game with no arguments, or one of the subcommands.
#include <iostream>

#include "app/CommandLine.h"
#include "app/desktop/DesktopGame.h"

int main(int argc, char** argv) {
    CommandLine commands;
    AddPlayCommand(commands);
    // Further subcommands and the desktop front end register here, one call
    // each (commands.Add / AddPassthrough / SetDesktop; see CommandLine.h).
    DesktopOptions desktop;
    DesktopOptions::AddTo(commands.root(), desktop);
    commands.SetDesktop([&desktop](const PlayOptions& play) { return DesktopGame::Run(play, desktop); });

    return commands.Run(argc, argv, std::cout, std::cerr);
}
