// The scripts `levels solve` prints win their level when the program plays
// them headless: a lot-only level, the one that asks for a rating, a belt
// level and the largest one.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

namespace solved_script_replay_test {

namespace fs = std::filesystem;

namespace {
int Shell(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

class SolvedScriptReplay : public ::testing::TestWithParam<int> {};

TEST_P(SolvedScriptReplay, TheProgramWinsTheLevelWithTheSolversScript) {
    const char* bin = std::getenv("CURBSIDE_BIN");
    if (!bin || !fs::exists(bin)) GTEST_SKIP() << "CURBSIDE_BIN is not set (ctest sets it)";
    const int level = GetParam();
    const fs::path dir = fs::temp_directory_path() / ("curbside-solved-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(level));
    fs::create_directories(dir);
    const std::string script = (dir / "script.json").string();
    const std::string quoted = std::string("'") + bin + "'";
    ASSERT_EQ(Shell(quoted + " levels solve " + std::to_string(level) + " > '" + script + "' 2>/dev/null"), 0);
    // The script ends with an `until` for the win (or the rating) popup: a
    // lost or stuck play fails it and the program exits non-zero.
    EXPECT_EQ(Shell(quoted + " play --headless --script '" + script + "' --data-dir '" + (dir / "data").string() +
                    "' >/dev/null 2>&1"),
              0);
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Levels, SolvedScriptReplay, ::testing::Values(1, 3, 12, 29));

}  // namespace solved_script_replay_test
