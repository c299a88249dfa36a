// curbside: the desktop game with no arguments, or one of the subcommands.
#include <iostream>

#include "app/CommandLine.h"

int main(int argc, char** argv) {
    CommandLine commands;
    AddPlayCommand(commands);
    // Further subcommands and the desktop front end register here, one call
    // each (commands.Add / AddPassthrough / SetDesktop; see CommandLine.h).

    return commands.Run(argc, argv, std::cout, std::cerr);
}
