#pragma once
// Reads back what a run left in its data folder: the preferences store must
// pass SQLite's integrity check and give every row, every JSON lines file
// (the vendors' events files and their rotated copies) must hold one JSON
// object per whole line, and every JSON file must parse. A folder that is
// not there has nothing to check.

#include <filesystem>
#include <string>
#include <vector>

class DataFolderCheck {
public:
    // One line per fault, naming the file (and the line of a JSON lines
    // file); empty when everything reads back.
    static std::vector<std::string> Faults(const std::filesystem::path& dataDir);
    // The files it read, for a report.
    static std::vector<std::filesystem::path> FilesChecked(const std::filesystem::path& dataDir);
};
