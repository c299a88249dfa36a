/*
 * Gives a test a temporary folder that lives as long as its ScratchDir, and turns a file of JSON
 * lines into values that can be filtered by their "type". File order survives both ReadTrace and
 * LinesOfType, so positions in the results can be compared.
 */
#pragma once
// Shared by the app tests: a scratch folder per test, files written into it,
// and the trace read back line by line.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace apptest {

namespace fs = std::filesystem;

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "curbside-app-XXXXXX").string();
        // mkdtemp fills in the X's in place, so pattern then holds the real name; on failure path_
        // stays empty, which the destructor checks.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDir() {
        // With an error code, a failed removal doesn't throw out of the destructor.
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    // A copy's destructor would delete the folder under the other object.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

    fs::path Write(const std::string& name, const std::string& text) const {
        fs::path file = path_ / name;
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the path is returned.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

private:
    fs::path path_;
};

inline std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Ordered, as the trace writes its members, so tests can check the order.
using TraceLine = nlohmann::ordered_json;

inline std::vector<TraceLine> ReadTrace(const fs::path& file) {
    std::vector<TraceLine> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // The false turns parse exceptions off: a broken line fails the test but the lines after
        // it are still read.
        TraceLine parsed = TraceLine::parse(line, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << "not a JSON line: " << line;
        if (!parsed.is_discarded()) lines.push_back(std::move(parsed));
    }
    return lines;
}

inline std::vector<TraceLine> LinesOfType(const std::vector<TraceLine>& lines, const std::string& type) {
    std::vector<TraceLine> out;
    for (const auto& l : lines)
        if (l.value("type", "") == type) out.push_back(l);
    return out;
}

}  // namespace apptest
