#pragma once
// The `curbside levels ...` subcommands, as functions over their arguments
// (the words after "levels") that return the exit code:
//
//   check [--assets DIR]... [N ...]   validate and solve levels (all 30 by default)
//   solve [--assets DIR]... N         print a headless play script that wins N
//   design [--assets DIR]... [--out DIR] [--candidates K] [--seed S] N ...
//                                     make levels N from the progression table and
//                                     write DIR/Jsons/LevelN.json and DIR/Levels/LevelN.json,
//                                     or without --out one line per level to standard
//                                     output: {"level": N, "Jsons": {...}, "Levels": {...}}
//   difficulty [--assets DIR]... [--seeds K] [--seed S] [N ...]
//                                     play levels (all 30 by default) in the real game
//                                     with the greedy and the random player, K seeds
//                                     each from S: win rates, taps and game time

#include <ostream>
#include <string>
#include <vector>

namespace LevelCommands {
inline constexpr int kFirstLevel = 1;
inline constexpr int kLastLevel = 30;

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int Check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int Solve(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int Design(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int Difficulty(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
}  // namespace LevelCommands
