/*
 * Checks how command-line words become a run: which command or front end is called, with which
 * options, what exit code comes back and what lands on the error stream. Many tests build a fresh
 * CommandLine, register fakes that record what they receive, and push a word list through the
 * fixture's Run. The headless play tests use a real script and then look at the trace, the script
 * file or the prefs store on disk. Overlays, prefs and environment variables belong to the whole
 * process, so tests clear, close or restore them. The last test starts the built program through
 * the shell.
 */
#include "app/CommandLine.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/GameHost.h"
#include "app/desktop/DesktopOptions.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "tools/Autoplay.h"

namespace command_line_test {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope, then puts the old value back.
class ScopedEnv {
public:
    // A null value means the variable is unset for the scope, which is not the same as setting it
    // to an empty string. The old value is copied into a std::string first, because the pointer
    // from getenv may stop being valid once setenv or unsetenv has run.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // Only the pointer is kept and the destructor uses it again, so the name must outlive this
    // object; the string literals passed here do.
    const char* name_;
    // Empty when the variable did not exist before, in which case the destructor removes it again;
    // a variable that existed with an empty value is put back as empty.
    std::optional<std::string> old_;
};

class CommandLineTest : public ::testing::Test {
protected:
    // A run with --assets installs its overlays in engine::Resources, which outlives the
    // CommandLine. Without this reset a later test could resolve assets from a scratch folder of
    // an earlier one.
    void TearDown() override { engine::Resources::SetOverlays({}); }

    // Both streams are emptied first, so after several runs in one test out_ and err_ hold the
    // text of the latest run alone.
    int Run(CommandLine& commands, const std::vector<std::string>& args) {
        out_.str("");
        err_.str("");
        return commands.Run(args, out_, err_);
    }

    apptest::ScratchDir dir_;
    std::ostringstream out_, err_;
};

TEST_F(CommandLineTest, PlayHeadlessRunsTheScriptWithTheGivenOptions) {
    std::vector<std::uint32_t> seeds;
    // The seeder records each seed the host hands out. It holds a reference to the local vector,
    // so it has to be removed by its name before the test returns.
    GameHost::AddSeeder("test: cli seed", [&seeds](std::uint32_t s) { seeds.push_back(s); });
    // The script asks for seed 3 while the command line below says 5. The single recorded value of
    // 5 shows that the command line wins and that the seeder ran once.
    fs::path script = dir_.Write("s.json", R"({"start": "game", "seed": 3, "prefs": {"Level": 2}, "steps": [{"snapshot": "x"}]})");
    // The "out" folder is not created here, so the trace can only be read back if the run makes
    // the missing parent folder itself.
    fs::path trace = dir_ / "out" / "trace.jsonl";

    CommandLine commands;
    AddPlayCommand(commands);
    int code = Run(commands, {"play", "--headless", "--script", script.string(), "--trace", trace.string(),
                              "--data-dir", (dir_ / "data").string(), "--seed", "5"});
    GameHost::RemoveHooks("test: cli seed");

    EXPECT_EQ(code, 0) << err_.str();
    EXPECT_EQ(seeds, std::vector<std::uint32_t>{5});
    EXPECT_EQ(apptest::LinesOfType(apptest::ReadTrace(trace), "snapshot").size(), 1u);
    // The script's "Level" of 2 must have reached the store in the folder named by --data-dir, so
    // that same folder is opened again to read it.
    ASSERT_TRUE(engine::Prefs::Open(dir_ / "data"));
    EXPECT_EQ(engine::Prefs::GetInt("Level"), 2);
    engine::Prefs::Close();
}

TEST_F(CommandLineTest, ATraceThatWouldOverwriteTheScriptOrTheDataFolderIsRefused) {
    const std::string scriptText = R"({"start": "game", "prefs": {"Level": 9}, "steps": [{"snapshot": "x"}]})";
    const fs::path script = dir_.Write("s.json", scriptText);
    const fs::path data = dir_ / "data";
    // The store is seeded with 17 and the script would write 9. A refused run must leave 17, so a
    // run that started, or a store that was reset first, shows up as another value.
    ASSERT_TRUE(engine::Prefs::Open(data));
    engine::Prefs::SetInt("Level", 17);
    engine::Prefs::Close();
    // The second path names the script with an extra "." part, so comparing the raw text of the
    // two paths would miss it. The last one lies in a "logs" folder that does not exist yet, which
    // shows that anything below the data folder counts, not just files already there.
    const std::string traces[] = {
        script.string(),
        (dir_ / "." / "s.json").string(),
        (data / "prefs.db").string(),
        (data / "logs" / "trace.jsonl").string(),
    };
    for (const std::string& trace : traces) {
        SCOPED_TRACE(trace);
        CommandLine commands;
        AddPlayCommand(commands);
        EXPECT_EQ(Run(commands, {"play", "--headless", "--script", script.string(), "--trace", trace, "--data-dir",
                                 data.string()}),
                  CommandLine::kUsageExitCode);
        EXPECT_EQ(apptest::ReadFile(script), scriptText);
        // Opened and closed in each round, so that the next Run does not begin while this test
        // still holds the store open.
        ASSERT_TRUE(engine::Prefs::Open(data));
        EXPECT_EQ(engine::Prefs::GetInt("Level"), 17) << "the store is neither wiped nor played";
        engine::Prefs::Close();
    }
}

TEST_F(CommandLineTest, WithoutHeadlessTheDesktopFrontEndIsAskedFor) {
    {
        CommandLine commands;
        AddPlayCommand(commands);
        // An empty word list means the same as "play" without --headless. With no desktop callback
        // set, that ends in its own exit code and a message.
        EXPECT_EQ(Run(commands, {}), CommandLine::kNoDesktopExitCode);
        EXPECT_NE(err_.str().find("desktop front end is not built yet"), std::string::npos) << err_.str();
    }
    std::vector<PlayOptions> asked;
    // Copies the options it is given, so they can be checked after the CommandLine that produced
    // them is gone. Both blocks below append to the same vector: index 0 is the run without a
    // subcommand, index 1 the one with "play".
    auto desktop = [&asked](const PlayOptions& o) {
        asked.push_back(o);
        return 0;
    };
    {
        CommandLine commands;
        AddPlayCommand(commands);
        commands.SetDesktop(desktop);
        EXPECT_EQ(Run(commands, {"--data-dir", "D"}), 0);
    }
    {
        CommandLine commands;
        AddPlayCommand(commands);
        commands.SetDesktop(desktop);
        // The folder has to exist, since a missing --assets folder is refused before the desktop
        // callback is reached.
        fs::create_directories(dir_ / "A");
        EXPECT_EQ(Run(commands, {"play", "--trace", "t.jsonl", "--seed", "8", "--assets", (dir_ / "A").string()}), 0);
    }
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].common.dataDir, fs::path("D"));
    EXPECT_FALSE(asked[0].headless);
    EXPECT_EQ(asked[1].trace, fs::path("t.jsonl"));
    EXPECT_EQ(asked[1].seed, 8u);
    EXPECT_EQ(asked[1].common.assets, std::vector<fs::path>{dir_ / "A"});
    EXPECT_FALSE(asked[1].common.dataDir.empty()) << "the default data folder is filled in";
}

TEST_F(CommandLineTest, UsageFaultsExitNonZeroWithAMessage) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"headless without a script", {"play", "--headless"}},
        {"unknown subcommand", {"fly"}},
        {"unknown option", {"play", "--fast"}},
        {"seed that is not a number", {"play", "--headless", "--script", "s.json", "--seed", "many"}},
        {"assets without a folder", {"play", "--assets"}},
    };
    for (const auto& c : cases) {
        CommandLine commands;
        AddPlayCommand(commands);
        EXPECT_NE(Run(commands, c.args), 0) << c.name;
    }
}

TEST_F(CommandLineTest, PassthroughCommandsGetTheirOwnWordsAndTheCommonOptionsApplied) {
    fs::path first = dir_ / "first", second = dir_ / "second";
    fs::create_directories(first);
    fs::create_directories(second);
    // Both folders hold a file of the same name, so the path that Resolve returns tells which
    // overlay was searched first.
    dir_.Write("first/Jsons_Probe.json", "{}");
    dir_.Write("second/Jsons_Probe.json", "{}");

    std::vector<std::string> words;
    CommonOptions seen;
    std::optional<fs::path> resolved;
    CommandLine commands;
    // Resolve is called inside the command, which shows that the overlays are already installed
    // when the command starts. The return value 3 is an arbitrary mark that must come back
    // unchanged as the exit code.
    commands.AddPassthrough("levels", "level tools", [&](const CommonOptions& common, const std::vector<std::string>& w) {
        seen = common;
        words = w;
        resolved = engine::Resources::Resolve("Jsons_Probe");
        return 3;
    });
    // Common options are picked out wherever they stand, together with their values. Taking away
    // the two --assets pairs and the --data-dir pair leaves "check", "3", "--out", "X": the
    // unknown option --out stays with the command's own words, in order.
    int code = Run(commands, {"levels", "--assets", first.string(), "check", "--data-dir", "D", "3", "--out", "X",
                              "--assets", second.string()});
    EXPECT_EQ(code, 3);
    EXPECT_EQ(words, (std::vector<std::string>{"check", "3", "--out", "X"}));
    EXPECT_EQ(seen.assets, (std::vector<fs::path>{first, second}));
    EXPECT_EQ(seen.dataDir, fs::path("D"));
    ASSERT_TRUE(resolved);
    EXPECT_EQ(*resolved, first / "Jsons_Probe.json") << "overlays are searched in the order given";
}

TEST_F(CommandLineTest, CommonOptionsMeanTheSameBeforeAndAfterTheSubcommand) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        fs::path dataDir;
        std::vector<fs::path> assets;
    };
    const std::string A = (dir_ / "A").string(), B = (dir_ / "B").string();
    fs::create_directories(A);
    fs::create_directories(B);
    // Code 3 comes from the fake command and so means that it ran. Repeating --data-dir is
    // accepted when both values agree (D and D) and refused when they differ (D and E), whereas
    // --assets adds up across both sides of the subcommand, giving A then B. The folder and assets
    // of the refused case are not compared.
    const Case cases[] = {
        {"before", {"--data-dir", "D", "--assets", A, "levels", "check"}, 3, "D", {A}},
        {"after", {"levels", "--data-dir", "D", "check", "--assets", A}, 3, "D", {A}},
        {"split, overlays in the order written", {"--assets", A, "levels", "--assets", B, "--data-dir", "D"}, 3, "D",
         {A, B}},
        {"the same folder twice", {"--data-dir", "D", "levels", "--data-dir", "D"}, 3, "D", {}},
        {"two different folders", {"--data-dir", "D", "levels", "--data-dir", "E"}, CommandLine::kUsageExitCode, "",
         {}},
    };
    for (const auto& c : cases) {
        // Stays empty unless the command is called, which tells a command that did not run from
        // one that ran with default options.
        std::optional<CommonOptions> seen;
        CommandLine commands;
        commands.AddPassthrough("levels", "level tools", [&](const CommonOptions& common, const std::vector<std::string>&) {
            seen = common;
            return 3;
        });
        EXPECT_EQ(Run(commands, c.args), c.code) << c.name;
        if (c.code != 3) {
            EXPECT_FALSE(seen) << c.name << ": the command must not run";
            EXPECT_NE(err_.str().find("--data-dir"), std::string::npos) << c.name << ": " << err_.str();
            continue;
        }
        ASSERT_TRUE(seen) << c.name;
        EXPECT_EQ(seen->dataDir, c.dataDir) << c.name;
        EXPECT_EQ(seen->assets, c.assets) << c.name;
    }
}

// An overlay folder that is not there would be searched for nothing and the
// built-in assets would answer instead, as if it had been read.
TEST_F(CommandLineTest, AnAssetsFolderThatIsNotThereIsRefusedBeforeOrAfterTheSubcommand) {
    const std::string missing = (dir_ / "missing").string();
    // An existing plain file, so this case gets past the check for existence and must fail on the
    // kind of path instead.
    const std::string file = dir_.Write("overlay.json", "{}").string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string expected;
    };
    // The expected text starts in the middle of a quoted path: the opening quote comes from the
    // comparison at the end of the loop. The first case thus reads --assets "<scratch>/missing":
    // no such folder.
    const Case cases[] = {
        {"before the subcommand", {"--assets", missing, "levels", "check", "1"}, missing + "\": no such folder"},
        {"after the subcommand", {"levels", "check", "1", "--assets", missing}, missing + "\": no such folder"},
        {"a file, not a folder", {"levels", "--assets", file, "check", "1"}, file + "\": not a folder"},
        {"the desktop game", {"--assets", missing}, missing + "\": no such folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool ran = false;
        CommandLine commands;
        // The command and the desktop callback set the same flag, so one check covers whichever of
        // the two the words would have started.
        commands.AddPassthrough("levels", "level tools", [&](const CommonOptions&, const std::vector<std::string>&) {
            ran = true;
            return 0;
        });
        commands.SetDesktop([&](const PlayOptions&) {
            ran = true;
            return 0;
        });
        EXPECT_EQ(Run(commands, c.args), CommandLine::kUsageExitCode);
        EXPECT_FALSE(ran);
        // Compares the whole stream, so a second line or a usage text after the message would fail
        // too.
        EXPECT_EQ(err_.str(), "curbside: --assets \"" + c.expected + "\n");
    }
}

TEST_F(CommandLineTest, OutOfRangeNumbersAreRefusedWithAShortLineNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        const char* option;
    };
    // "nan" needs its own case because comparisons with NaN are false, so a test of the form
    // "below the minimum or above the maximum" would let it through. The words cover options on
    // the root as well as on the autoplay subcommand.
    const Case cases[] = {
        {{"--screenshot", "f.png", "--after", "nan"}, "--after"},
        {{"--screenshot", "f.png", "--after", "1e308"}, "--after"},
        {{"--screenshot", "f.png", "--after", "inf"}, "--after"},
        {{"--screenshot", "f.png", "--after", "-1"}, "--after"},
        {{"--screenshot", "f.png", "--level", "0"}, "--level"},
        {{"--screenshot", "f.png", "--level", "99999"}, "--level"},
        {{"autoplay", "--to", "99999"}, "--to"},
        {{"autoplay", "--from", "0"}, "--from"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        int ran = 0;
        CommandLine commands;
        DesktopOptions desktop;
        DesktopOptions::AddTo(commands.root(), desktop);
        // The comma expression counts the call and then returns 0, so a wrongly accepted value
        // would show in both the exit code and the counter.
        commands.SetDesktop([&ran](const PlayOptions&) { return ++ran, 0; });
        Autoplay::Options autoplay;
        commands.Add("autoplay", "bot", [&](CLI::App& sub, const CommonOptions&) -> CommandLine::Action {
            Autoplay::AddOptions(sub, autoplay);
            return [&ran] { return ++ran, 0; };
        });
        EXPECT_NE(Run(commands, c.args), 0);
        EXPECT_EQ(ran, 0);
        const std::string error = err_.str();
        EXPECT_NE(error.find(c.option), std::string::npos) << error;
        // With no newline at all, find returns npos, which is far above 120, so this also demands
        // that the line is ended.
        EXPECT_LT(error.find('\n'), 120u) << "one short line: " << error;
    }
    CommandLine commands;
    DesktopOptions desktop;
    DesktopOptions::AddTo(commands.root(), desktop);
    commands.SetDesktop([](const PlayOptions&) { return 0; });
    // The counterpart to the refusals: large but allowed values must pass, and the parsed number
    // must arrive in the options struct that was bound to the root.
    EXPECT_EQ(Run(commands, {"--screenshot", "f.png", "--after", "86400", "--level", "30"}), 0) << err_.str();
    EXPECT_EQ(desktop.after, 86400.0);
}

TEST_F(CommandLineTest, AddedCommandsParseTheirOptionsAndANameIsTakenOnce) {
    int ranFirst = 0, ranSecond = 0;
    // The option writes straight into this int when the words are parsed, so it has to stay alive
    // until Run has returned.
    auto from = std::make_shared<int>(0);
    CommandLine commands;
    // The setup function declares options on the subcommand and hands back the action, which runs
    // after parsing; by then the bound values are filled in.
    commands.Add("autoplay", "bot", [&](CLI::App& sub, const CommonOptions&) -> CommandLine::Action {
        sub.add_option("--from", *from);
        return [&ranFirst] { return ++ranFirst, 0; };
    });
    // A second command under a taken name is dropped: the first one keeps the name, its --from
    // option and its action, so only ranFirst goes up.
    commands.Add("autoplay", "again", [&](CLI::App&, const CommonOptions&) -> CommandLine::Action {
        return [&ranSecond] { return ++ranSecond, 0; };
    });
    EXPECT_EQ(Run(commands, {"autoplay", "--from", "4"}), 0);
    EXPECT_EQ(*from, 4);
    EXPECT_EQ(ranFirst, 1);
    EXPECT_EQ(ranSecond, 0);
}

TEST(GameHostDataDir, DefaultsToTheUsersDataFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // XDG_DATA_HOME comes first, with "curbside" appended. An empty value counts as unset and
    // falls back to .local/share under HOME, and with neither variable the result is a relative
    // folder.
    const Case cases[] = {
        {"/x/data", "/home/ann", "/x/data/curbside"},
        {"", "/home/ann", "/home/ann/.local/share/curbside"},
        {nullptr, "/home/ann", "/home/ann/.local/share/curbside"},
        {nullptr, nullptr, "curbside-data"},
    };
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(GameHost::DefaultDataDir(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

// The program itself, as a user runs it: ctest gives its path.
TEST(CurbsideProgram, KeepsPrefsAcrossRunsAndFailsAScriptWithExitCodeOne) {
    const char* bin = std::getenv("CURBSIDE_BIN");
    if (!bin || !fs::exists(bin)) GTEST_SKIP() << "CURBSIDE_BIN is not set (ctest sets it)";
    apptest::ScratchDir dir;
    fs::path data = dir / "data";
    // Runs the program once and returns its exit code, or -1 if it did not exit normally, for
    // instance when a signal ended it. script.json and stderr.txt are overwritten by each call,
    // while the data folder is shared, which is what lets the second run see the first one's
    // prefs.
    auto run = [&](const std::string& script, const std::string& trace) {
        fs::path file = dir.Write("script.json", script);
        std::string command = fmt::format("'{}' play --headless --script '{}' --trace '{}' --data-dir '{}' 2>'{}'", bin,
                                          file.string(), (dir / trace).string(), data.string(),
                                          (dir / "stderr.txt").string());
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };

    EXPECT_EQ(run(R"({"start": "game", "prefs": {"Level": 9}, "steps": [{"wait": 0.2}]})", "first.jsonl"), 0);
    // No popup named "Never" comes up, so the step runs into its 0.5 second limit and the script
    // fails with 1. It sets no prefs, so the 9 read at the end can only stem from the first run.
    EXPECT_EQ(run(R"({"start": "game", "steps": [{"until": "popup:Never", "timeout": 0.5}]})", "second.jsonl"), 1);

    std::ifstream err(dir / "stderr.txt");
    std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("[error] "), std::string::npos) << text;
    EXPECT_NE(text.find("timed out after 0.5 s"), std::string::npos) << text;
    // The trace must hold lines even though the script failed.
    EXPECT_FALSE(apptest::ReadTrace(dir / "second.jsonl").empty());

    ASSERT_TRUE(engine::Prefs::Open(data));
    EXPECT_EQ(engine::Prefs::GetInt("Level"), 9) << "the first run's write outlived its process";
    engine::Prefs::Close();
}

}  // namespace
}  // namespace command_line_test
