// The `curbside` program's desktop entry: the no-display refusal and the
// screenshot command, run as a player or CI would run them.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "app/AppTestSupport.h"

namespace desktop_program_test {
namespace {

// CURBSIDE_BIN wins if it is set and not empty. Otherwise the program is looked for beside the
// running test binary, which /proc/self/exe points to on Linux.
std::string Binary() {
    if (const char* bin = std::getenv("CURBSIDE_BIN"); bin && *bin) return bin;
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "curbside").string();
}

// An exit code of -1 stands for a program that did not exit normally.
struct ProgramRun {
    int exitCode = -1;
    std::string err;
};

// Runs the program through the shell and waits for it. The prefix must be an env command or a form
// that can stand before a variable assignment, because SDL_AUDIODRIVER=dummy follows it directly.
// Standard output is thrown away and the error text goes through a file in dir, which the next
// call with the same dir overwrites. Paths stand in single quotes, so they must not contain one.
ProgramRun RunCurbside(const std::string& envPrefix, const std::string& args, const apptest::ScratchDir& dir) {
    std::string errFile = (dir / "stderr.txt").string();
    std::string command = envPrefix + " SDL_AUDIODRIVER=dummy '" + Binary() + "' " + args + " >/dev/null 2>'" + errFile + "'";
    int status = std::system(command.c_str());
    ProgramRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    std::stringstream text;
    text << in.rdbuf();
    run.err = text.str();
    return run;
}

TEST(DesktopProgram, WithoutADisplaySaysSoInOneLineAndExitsWithTwo) {
    apptest::ScratchDir dir;
    // SDL_VIDEODRIVER is removed along with the display variables, since an inherited value could
    // choose a video driver that needs no display.
    ProgramRun run = RunCurbside("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                          "--data-dir '" + (dir / "data").string() + "'", dir);
    EXPECT_EQ(run.exitCode, 2);
    // Exactly one newline means one finished line, and the two checks after it want that line to
    // name both ways to run without a display.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("xvfb-run"), std::string::npos) << run.err;
}

TEST(DesktopProgram, ScreenshotWritesAPictureOfTheAskedSize) {
    // Without a display it draws in software; with one, through a hidden
    // window. Either way the file is a real picture.
    for (const char* env : {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "env"}) {
        SCOPED_TRACE(env);
        // A new folder for each environment, so a picture left by the first run cannot pass for
        // the second one's.
        apptest::ScratchDir dir;
        std::string png = (dir / "shot.png").string();
        ProgramRun run = RunCurbside(env,
                              "--screenshot '" + png + "' --after 0.5 --level 1 --data-dir '" +
                                  (dir / "data").string() + "'",
                              dir);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        int w = 0, h = 0, n = 0;
        // The last argument makes stb_image deliver 4 bytes per pixel whatever the file holds; n
        // receives the file's own channel count and is not used for the stride.
        unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &n, 4);
        ASSERT_NE(pixels, nullptr) << "not a PNG";
        EXPECT_EQ(w, 540);
        EXPECT_EQ(h, 960);
        std::size_t differing = 0;
        // Looks at each 97th pixel, about 5,300 of 518,400, and compares its red, green and blue
        // with the first pixel. As 97 does not divide the width of 540, the samples shift sideways
        // from row to row instead of staying in the same columns.
        for (int i = 0; i < w * h; i += 97)
            differing += std::memcmp(pixels + 4 * i, pixels, 3) != 0 ? 1 : 0;
        stbi_image_free(pixels);
        EXPECT_GT(differing, 10u) << "the picture is one flat colour";
    }
}

TEST(DesktopProgram, ScreenshotToAnUnwritablePlaceFailsWithOneLine) {
    apptest::ScratchDir dir;
    ProgramRun run = RunCurbside("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                          "--screenshot /nonexistent/dir/shot.png --after 0 --data-dir '" + (dir / "data").string() + "'",
                          dir);
    // A picture that cannot be written gives 1, unlike the 2 for a missing display.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("[error] Screenshot: cannot write /nonexistent/dir/shot.png: No such file or directory\n"),
              std::string::npos)
        << run.err;
}

// Each line names the script once, whether it cannot be read or one of its
// steps fails.
TEST(DesktopProgram, AScreenshotScriptFaultNamesTheScriptOnce) {
    apptest::ScratchDir dir;
    const std::string failing = dir.Write("fails.json", R"({"start": "game", "steps": [{"until": "popup:Never", "timeout": 0.1}]})").string();
    // A path that does not exist, a folder, and a script that loads but fails. Steps are counted
    // from 1 in the message, so the only step is "step 1".
    const std::string cases[][2] = {
        {(dir / "missing.json").string(), "no such script file"},
        {dir.path().string(), "a folder, not a script file"},
        {failing, "step 1 (until \"popup:Never\"): timed out after 0.1 s"},
    };
    for (const auto& [script, reason] : cases) {
        SCOPED_TRACE(script);
        ProgramRun run = RunCurbside("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                                     "--screenshot '" + (dir / "shot.png").string() + "' --script '" + script +
                                         "' --after 0 --data-dir '" + (dir / "data").string() + "'",
                                     dir);
        EXPECT_EQ(run.exitCode, 1);
        // The searched text runs from the tag to the newline, with the reason right after the
        // path, so a message that named the script again in between or at the end would not match.
        EXPECT_NE(run.err.find("[error] Screenshot: " + script + ": " + reason + "\n"), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace desktop_program_test
