#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "engine/Log.h"
#include "engine/Prefs.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::Prefs;

struct LoggedLine {
    LogLevel level;
    std::string text;
};

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "curbside-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        sink_ = engine::Log::AddSink([this](LogLevel level, std::string_view text) {
            lines_.push_back({level, std::string(text)});
        });
    }
    void TearDown() override {
        Prefs::SetWriteObserver(nullptr);
        Prefs::Close();
        engine::Log::RemoveSink(sink_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    int Count(LogLevel level) const {
        int n = 0;
        for (const auto& line : lines_) n += line.level == level;
        return n;
    }
    fs::path File() const { return dir_ / "prefs.db"; }
    std::vector<fs::path> MovedAside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().starts_with("prefs.db.corrupt-")) found.push_back(entry.path());
        return found;
    }

    fs::path dir_;
    int sink_ = 0;
    std::vector<LoggedLine> lines_;
};

std::string IntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "could not open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        } else {
            result = sqlite3_errmsg(db);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(PrefsTest, ValuesOfEveryTypeSurviveAReopen) {
    const std::string nulInside("a\0b", 3);
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0}, {"negative", -1}, {"max", INT_MAX}, {"min", INT_MIN}};
    const std::vector<std::pair<std::string, float>> floats = {
        {"half", 1.5f}, {"tenth", -0.1f}, {"huge", 3.4e38f}, {"tiny", 1e-38f}};
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"empty", ""},
        {"unicode", "Xin chào ✓"},
        {"x'); DROP TABLE prefs; --", "'; DELETE FROM prefs; --"},
        {nulInside, nulInside},
        {"", "empty key"},
    };

    ASSERT_TRUE(Prefs::Open(dir_));
    for (const auto& [k, v] : ints) Prefs::SetInt(k, v);
    for (const auto& [k, v] : floats) Prefs::SetFloat(k, v);
    for (const auto& [k, v] : strings) Prefs::SetString(k, v);
    Prefs::Close();
    EXPECT_FALSE(Prefs::HasKey("zero")) << "Close must drop the memory copy, or a reopen proves nothing";

    ASSERT_TRUE(Prefs::Open(dir_));
    for (const auto& [k, v] : ints) EXPECT_EQ(Prefs::GetInt(k, 12345), v) << k;
    for (const auto& [k, v] : floats) EXPECT_EQ(Prefs::GetFloat(k, 12345.0f), v) << k;
    for (const auto& [k, v] : strings) EXPECT_EQ(Prefs::GetString(k, "default"), v) << k;
    EXPECT_EQ(Count(LogLevel::Error), 0);
}

TEST_F(PrefsTest, AReadOfAnotherTypeGivesTheDefaultAndAWriteChangesTheType) {
    ASSERT_TRUE(Prefs::Open(dir_));
    Prefs::SetString("Level", "5");
    EXPECT_EQ(Prefs::GetInt("Level", 7), 7);
    EXPECT_EQ(Prefs::GetFloat("Level", 2.5f), 2.5f);
    EXPECT_TRUE(Prefs::HasKey("Level"));

    Prefs::SetInt("Level", 6);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_EQ(Prefs::GetInt("Level", 7), 6);
    EXPECT_EQ(Prefs::GetString("Level", "none"), "none");
}

// A value another program (or damage) left in the store under a game key
// reads as the default with one warning naming the key, however often read.
TEST_F(PrefsTest, AStoredValueOfAnotherKindReadsAsTheDefaultWithOneWarning) {
    const char* values[] = {"'17'", "17.5", "x'11'", "NULL", "4294967296"};
    for (const char* value : values) {
        SCOPED_TRACE(value);
        Prefs::Close();
        fs::remove(File());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        const std::string sql = std::string("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                                            "INSERT INTO prefs VALUES ('Level', ") + value + ")";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);

        lines_.clear();
        ASSERT_TRUE(Prefs::Open(dir_));
        EXPECT_EQ(Prefs::GetInt("Level", 1), 1);
        EXPECT_EQ(Prefs::GetInt("Level", 1), 1);
        ASSERT_EQ(Count(LogLevel::Warning), 1);
        for (const auto& line : lines_) {
            if (line.level == LogLevel::Warning) {
                EXPECT_NE(line.text.find("\"Level\""), std::string::npos) << line.text;
            }
        }
    }
}

TEST_F(PrefsTest, DeletionsAreCommittedToo) {
    ASSERT_TRUE(Prefs::Open(dir_));
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::SetInt("c", 3);
    Prefs::DeleteKey("b");
    Prefs::DeleteKey("never-stored");
    Prefs::Close();

    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_TRUE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("b"));
    Prefs::DeleteAll();
    Prefs::SetInt("after", 4);
    Prefs::Close();

    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("c"));
    EXPECT_EQ(Prefs::GetInt("after"), 4);
}

TEST_F(PrefsTest, TheObserverHearsEveryWriteAsJson) {
    ASSERT_TRUE(Prefs::Open(dir_));
    std::vector<std::pair<std::string, std::string>> heard;
    Prefs::SetWriteObserver([&](std::string_view key, std::string_view json) {
        heard.emplace_back(std::string(key), std::string(json));
    });

    Prefs::SetInt("Resource_Coin", -50);
    Prefs::SetFloat("volume", 0.1f);
    Prefs::SetString("name", "say \"hi\"\n");
    Prefs::DeleteKey("name");
    Prefs::SetInt("z", 1);
    Prefs::DeleteAll();

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Resource_Coin", "-50"}, {"volume", "0.1"},  {"name", R"("say \"hi\"\n")"}, {"name", "null"},
        {"z", "1"},               {"Resource_Coin", "null"}, {"volume", "null"},      {"z", "null"},
    };
    EXPECT_EQ(heard, expected);
}

TEST_F(PrefsTest, AnObserverMayReplaceItselfWhileItRuns) {
    int first = 0, second = 0;
    Prefs::SetWriteObserver([&](std::string_view, std::string_view) {
        ++first;
        Prefs::SetWriteObserver([&](std::string_view, std::string_view) { ++second; });
    });
    Prefs::SetInt("a", 1);
    Prefs::SetInt("a", 2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(PrefsTest, NonFiniteFloatsAreRefusedAndTheOldValueStays) {
    ASSERT_TRUE(Prefs::Open(dir_));
    Prefs::SetFloat("speed", 2.0f);
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        lines_.clear();
        Prefs::SetFloat("speed", bad);
        EXPECT_EQ(Count(LogLevel::Error), 1) << bad;
        EXPECT_EQ(Prefs::GetFloat("speed"), 2.0f) << bad;
    }
}

TEST_F(PrefsTest, WithoutAFileTheStoreWorksInMemory) {
    // A data folder that cannot exist: its parent is a regular file.
    std::ofstream(dir_ / "plain-file") << "x";
    EXPECT_FALSE(Prefs::Open(dir_ / "plain-file" / "data"));
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_EQ(Count(LogLevel::Error), 1);

    Prefs::SetInt("Level", 3);
    Prefs::SetString("name", "x");
    EXPECT_EQ(Prefs::GetInt("Level"), 3);
    EXPECT_EQ(Prefs::GetString("name"), "x");
}

struct DamagedFileCase {
    const char* name;
    void (*damage)(const fs::path& file);
    bool movedAside;
};

void WriteText(const fs::path& file) { std::ofstream(file, std::ios::binary) << "this is not a database\n"; }
void WriteEmpty(const fs::path& file) { std::ofstream(file, std::ios::binary).flush(); }
void OverwriteLeafPages(const fs::path& file) {
    // A real store with enough rows to span many pages, then garbage over
    // pages 2 and 3: the header is intact, so only the integrity check can tell.
    ASSERT_TRUE(Prefs::Open(file.parent_path()));
    for (int i = 0; i < 2000; ++i) Prefs::SetString("key" + std::to_string(i), std::string(40, 'v'));
    Prefs::Close();
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(4096);
    const std::string garbage(8192, '\x5a');
    f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

const DamagedFileCase kDamagedFiles[] = {
    {"text file", WriteText, true},
    {"damaged pages", OverwriteLeafPages, true},
    // A crash between creating the file and writing its first page leaves it
    // empty; SQLite reads that as an empty database, which it is.
    {"empty file", WriteEmpty, false},
};

TEST_F(PrefsTest, AnUnusableFileIsMovedAsideAndANewStoreMade) {
    for (const auto& c : kDamagedFiles) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.damage(File());
        const std::string before = ReadAll(File());
        std::ofstream(dir_ / "unrelated.txt") << "keep me";
        lines_.clear();

        ASSERT_TRUE(Prefs::Open(dir_));
        Prefs::SetInt("fresh", 9);
        Prefs::Close();

        auto aside = MovedAside();
        if (c.movedAside) {
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(ReadAll(aside[0]), before) << "the damaged file must be kept as it was";
            EXPECT_EQ(Count(LogLevel::Warning), 1);
        } else {
            EXPECT_TRUE(aside.empty());
            EXPECT_EQ(Count(LogLevel::Warning), 0);
        }
        EXPECT_EQ(Count(LogLevel::Error), 0);
        EXPECT_EQ(ReadAll(dir_ / "unrelated.txt"), "keep me");
        EXPECT_EQ(IntegrityCheck(File()), "ok");
        ASSERT_TRUE(Prefs::Open(dir_));
        EXPECT_EQ(Prefs::GetInt("fresh"), 9);
        Prefs::Close();
    }
}

TEST_F(PrefsTest, TheLogOfAMovedFileGoesWithIt) {
    WriteText(File());
    fs::path wal = File();
    wal += "-wal";
    std::ofstream(wal, std::ios::binary) << "stale log";

    ASSERT_TRUE(Prefs::Open(dir_));
    Prefs::SetInt("fresh", 1);
    Prefs::Close();

    auto aside = MovedAside();
    ASSERT_EQ(aside.size(), 2u) << "the file and its log";
    std::sort(aside.begin(), aside.end());
    EXPECT_EQ(ReadAll(aside[1]), "stale log");
    EXPECT_EQ(aside[1].string(), aside[0].string() + "-wal");
}

// The child writes ever larger values and acknowledges each one through a
// pipe only after the call returned; whatever it acknowledged must be on
// disk after a SIGKILL, and the file must stay sound. Several rounds, so a
// store left by a killed writer is reopened and written again.
TEST_F(PrefsTest, AKilledWriterLosesNothingItWasToldWasStored) {
    int counter = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            engine::Log::SetConsoleEnabled(false);
            if (!Prefs::Open(dir_)) _exit(2);
            for (int i = Prefs::GetInt("counter") + 1; i < 10'000'000; ++i) {
                Prefs::SetInt("counter", i);
                Prefs::SetString("counter_text", std::to_string(i));
                if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
            }
            _exit(0);
        }
        close(fds[1]);
        int acknowledged = 0, received = 0, value = 0;
        // Kill at a different depth each round.
        const int killAfter = 50 + round * 400;
        while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
            acknowledged = value;
            if (++received == killAfter) kill(child, SIGKILL);
        }
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own: " << status;
        ASSERT_GE(received, killAfter);
        EXPECT_GT(acknowledged, counter);

        EXPECT_EQ(IntegrityCheck(File()), "ok");
        ASSERT_TRUE(Prefs::Open(dir_));
        counter = Prefs::GetInt("counter");
        const int text = std::atoi(Prefs::GetString("counter_text").c_str());
        // The child may have stored one more value than it lived to report.
        EXPECT_GE(counter, acknowledged);
        EXPECT_LE(counter, acknowledged + 1);
        EXPECT_GE(text, acknowledged);
        EXPECT_LE(counter - text, 1);
        EXPECT_GE(counter - text, 0);
        Prefs::Close();
    }
    EXPECT_TRUE(MovedAside().empty());
}

}  // namespace
