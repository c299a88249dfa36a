/*
 * Exercises Prefs, a process-wide key-value store held in memory and saved to a SQLite file, with
 * real files and real processes. Each test gets its own temporary folder and a log sink for
 * counting warnings and errors. As values are also held in memory, tests of saving write, Close,
 * Open again and then read. The later tests fork children to be killed, to race each other or to
 * run without write rights; a child reports through a pipe or its exit status and leaves with
 * _exit, so it never runs the parent's test teardown.
 */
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

namespace prefs_test {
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
        // mkdtemp replaces the X characters in the buffer itself, so the folder's name can be read
        // from pattern only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        sink_ = engine::Log::AddSink([this](LogLevel level, std::string_view text) {
            lines_.push_back({level, std::string(text)});
        });
    }
    void TearDown() override {
        // The observer goes first, since it may refer to locals of a test that has ended. The
        // store is closed before its folder is deleted, and the sink is removed while lines_ still
        // exists.
        Prefs::SetWriteObserver(nullptr);
        Prefs::Close();
        engine::Log::RemoveSink(sink_);
        std::error_code ec;
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        fs::remove_all(dir_, ec);
    }

    int Count(LogLevel level) const {
        int n = 0;
        for (const auto& line : lines_) n += line.level == level;
        return n;
    }
    fs::path File() const { return dir_ / "prefs.db"; }
    // Matches by prefix, so a log moved along with its database is counted as a second entry.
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

// Asks SQLite directly and read-only, without Prefs, so the answer does not depend on the code
// under test. A sound file gives "ok"; otherwise the text describes the problem.
std::string IntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "could not open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            // The text belongs to the statement, so it is copied into result before
            // sqlite3_finalize releases it.
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        } else {
            result = sqlite3_errmsg(db);
        }
        sqlite3_finalize(st);
    }
    // Needed after a failed open too, as SQLite usually hands back a handle even then; closing
    // null does nothing.
    sqlite3_close(db);
    return result;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(PrefsTest, ValuesOfEveryTypeSurviveAReopen) {
    // The length is given because a plain literal would end at the zero byte and leave just "a".
    const std::string nulInside("a\0b", 3);
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0}, {"negative", -1}, {"max", INT_MAX}, {"min", INT_MIN}};
    // The values sit near the ends of the float range: 3.4e38 is just below the largest float, and
    // 1e-38 is below the smallest normal one. They are compared exactly after the reopen, so no
    // digit may be lost on the way.
    const std::vector<std::pair<std::string, float>> floats = {
        {"half", 1.5f}, {"tenth", -0.1f}, {"huge", 3.4e38f}, {"tiny", 1e-38f}};
    // Quotes and SQL text in a key or value must be stored as plain data, and a zero byte must not
    // cut either short.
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
    // 12345 is none of the stored values, so a lost key cannot pass for a saved one.
    for (const auto& [k, v] : ints) EXPECT_EQ(Prefs::GetInt(k, 12345), v) << k;
    for (const auto& [k, v] : floats) EXPECT_EQ(Prefs::GetFloat(k, 12345.0f), v) << k;
    for (const auto& [k, v] : strings) EXPECT_EQ(Prefs::GetString(k, "default"), v) << k;
    EXPECT_EQ(Count(LogLevel::Error), 0);
}

TEST_F(PrefsTest, AReadOfAnotherTypeGivesTheDefaultAndAWriteChangesTheType) {
    ASSERT_TRUE(Prefs::Open(dir_));
    // The text "5" is not converted: GetInt returns its default 7, though HasKey still reports the
    // key.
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
    // Text, a fraction, a blob, NULL and an integer too wide for int. The last is 2 to the power
    // 32, which would read as 0 if it were simply cut to 32 bits.
    const char* values[] = {"'17'", "17.5", "x'11'", "NULL", "4294967296"};
    for (const char* value : values) {
        SCOPED_TRACE(value);
        // The store from the previous round is still open here and must let go of its file before
        // the file is deleted and rebuilt.
        Prefs::Close();
        fs::remove(File());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        // The value column has no declared type, so SQLite keeps each literal in its own kind.
        // With an integer column, '17' would be converted to 17 and the case would test nothing.
        const std::string sql = std::string("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                                            "INSERT INTO prefs VALUES ('Level', ") + value + ")";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);

        lines_.clear();
        ASSERT_TRUE(Prefs::Open(dir_));
        EXPECT_EQ(Prefs::GetInt("Level", 1), 1);
        // The second read must give the default again without a second warning.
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
    // Deleting a key that does not exist must do no harm to the keys around it.
    Prefs::DeleteKey("never-stored");
    Prefs::Close();

    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_TRUE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("b"));
    // The write after DeleteAll has to survive, so the two must reach the file in the order they
    // were called.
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

    // Values arrive as JSON text: strings are quoted and escaped, and 0.1f is written as 0.1 and
    // not with the digits it gets as a double. A deletion is heard as null. DeleteAll reports one
    // null for each key still present, so "name", deleted earlier, is not heard again.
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
        // Replaces the observer from inside its own call. The write in progress counts for the
        // first, the next write for the second, so each ends at 1.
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
        // Cleared for each value, so the count of 1 below means one error per refused write.
        lines_.clear();
        Prefs::SetFloat("speed", bad);
        EXPECT_EQ(Count(LogLevel::Error), 1) << bad;
        EXPECT_EQ(Prefs::GetFloat("speed"), 2.0f) << bad;
    }
}

TEST_F(PrefsTest, WithoutAFileTheStoreWorksInMemory) {
    // A data folder that cannot exist: its parent is a regular file.
    std::ofstream(dir_ / "plain-file") << "x";
    // Nothing can be created below a regular file, whatever rights the user has, so this fails for
    // root as well.
    EXPECT_FALSE(Prefs::Open(dir_ / "plain-file" / "data"));
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_EQ(Count(LogLevel::Error), 1);

    // From here on values live in memory only; a failed Open must not stop the game from reading
    // back what it set.
    Prefs::SetInt("Level", 3);
    Prefs::SetString("name", "x");
    EXPECT_EQ(Prefs::GetInt("Level"), 3);
    EXPECT_EQ(Prefs::GetString("name"), "x");
}

// One way to spoil the store's file, and whether Open is expected to set the result aside or to
// use it as it is.
struct DamagedFileCase {
    const char* name;
    void (*damage)(const fs::path& file);
    bool movedAside;
};

void WriteText(const fs::path& file) { std::ofstream(file, std::ios::binary) << "this is not a database\n"; }
// Opening for output already creates the file or cuts it to nothing; no byte is written.
void WriteEmpty(const fs::path& file) { std::ofstream(file, std::ios::binary).flush(); }
void OverwriteLeafPages(const fs::path& file) {
    // A real store with enough rows to span many pages, then garbage over
    // pages 2 and 3: the header is intact, so only the integrity check can tell.
    ASSERT_TRUE(Prefs::Open(file.parent_path()));
    // 2000 values of 40 characters are 80,000 bytes before keys, or about 20 pages of 4096, so
    // pages 2 and 3 are in use.
    for (int i = 0; i < 2000; ++i) Prefs::SetString("key" + std::to_string(i), std::string(40, 'v'));
    // Closed before the file is edited, so the rows are in the database itself and the store does
    // not write over the damage.
    Prefs::Close();
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    // Pages count from 1, so byte 4096 is the start of page 2, and the 8192 bytes written there
    // end with page 3.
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
        // Starts from a new folder, or files moved aside in an earlier case would be counted
        // again.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.damage(File());
        const std::string before = ReadAll(File());
        std::ofstream(dir_ / "unrelated.txt") << "keep me";
        // Cleared after the damage is done, because that step may use Prefs itself and log.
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
        // A second open shows that the replacement is a working store on disk and not a fallback
        // to memory.
        ASSERT_TRUE(Prefs::Open(dir_));
        EXPECT_EQ(Prefs::GetInt("fresh"), 9);
        Prefs::Close();
    }
}

TEST_F(PrefsTest, TheLogOfAMovedFileGoesWithIt) {
    WriteText(File());
    fs::path wal = File();
    wal += "-wal";
    // A write-ahead log left behind would sit beside the new prefs.db under the name SQLite looks
    // for, so it has to leave together with the file it belonged to.
    std::ofstream(wal, std::ios::binary) << "stale log";

    ASSERT_TRUE(Prefs::Open(dir_));
    Prefs::SetInt("fresh", 1);
    Prefs::Close();

    auto aside = MovedAside();
    ASSERT_EQ(aside.size(), 2u) << "the file and its log";
    // The database's new name is the beginning of the log's new name, so sorting puts the database
    // at 0 and the log at 1.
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
            // Goes on from the last stored value, so the counter keeps growing from round to
            // round.
            for (int i = Prefs::GetInt("counter") + 1; i < 10'000'000; ++i) {
                Prefs::SetInt("counter", i);
                // Written after the counter, so a kill between the two calls leaves the text one
                // behind, never ahead.
                Prefs::SetString("counter_text", std::to_string(i));
                if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
            }
            _exit(0);
        }
        // The parent must drop its own write end, or read would never report the end of the pipe
        // once the child is dead.
        close(fds[1]);
        int acknowledged = 0, received = 0, value = 0;
        // Kill at a different depth each round.
        const int killAfter = 50 + round * 400;
        while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
            acknowledged = value;
            // The loop goes on after the kill to empty the pipe: values acknowledged before the
            // child died count as promised too.
            if (++received == killAfter) kill(child, SIGKILL);
        }
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Exit codes 2 and 3 from the child, for a failed open or pipe write, end up here.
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
        // Killed between its two writes at 51, the child leaves counter 51, text 50 and 50 as the
        // last acknowledged value; each of these checks allows that.
        EXPECT_LE(counter - text, 1);
        EXPECT_GE(counter - text, 0);
        // Closed before the next fork, as an open SQLite connection must not be carried into a
        // child.
        Prefs::Close();
    }
    EXPECT_TRUE(MovedAside().empty());
}

// Several copies of the game started at once on a data folder that does not
// exist yet: each must get the store, none may fall back to memory because
// another held the lock while it made the file. Children start together on
// one pipe closing, over several rounds, as the window is narrow.
TEST_F(PrefsTest, CopiesStartedTogetherOnAFreshFolderAllOpenTheStore) {
    constexpr int kCopies = 4;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path folder = dir_ / ("fresh-" + std::to_string(round));
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        std::vector<pid_t> children;
        for (int c = 0; c < kCopies; ++c) {
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // Each child gives up its copy of the write end; a single one left open would keep
                // all of them waiting.
                close(gate[1]);
                char byte = 0;
                // Nothing is ever sent, so a result of 0 means the pipe was closed, which is the
                // start signal.
                if (read(gate[0], &byte, 1) != 0) _exit(4);
                engine::Log::SetConsoleEnabled(false);
                if (!Prefs::Open(folder)) _exit(2);
                // Each copy writes its own key, so the parent can tell afterwards whether one
                // copy's write was lost to another.
                Prefs::SetInt("copy" + std::to_string(c), c + 1);
                Prefs::Close();
                _exit(0);
            }
            children.push_back(child);
        }
        close(gate[0]);
        // Closes the last write end and releases all children at once.
        close(gate[1]);
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "a copy kept its preferences in memory (status " << status << ")";
        }
        ASSERT_TRUE(Prefs::Open(folder));
        for (int c = 0; c < kCopies; ++c) EXPECT_EQ(Prefs::GetInt("copy" + std::to_string(c)), c + 1);
        Prefs::Close();
    }
}

// What a copy of the game saw when it opened a store it may not write.
struct ReadOnlyView {
    // Plain values without pointers, so the struct can go through the pipe as raw bytes.
    bool open = false, readOnly = false;
    int level = 0, coins = 0, levelAfterWrite = 0;
    int warnings = 0, errors = 0;
};

// Opens the store in a child that cannot write `folder` (root, who may write
// anything, gives up its rights first) and writes once, as a play would.
ReadOnlyView OpenAsAnotherUser(const fs::path& folder) {
    int results[2];
    if (pipe(results) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        close(results[0]);
        // The group is given up first, because once the user id has changed the process may no
        // longer change its group.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        engine::Log::SetConsoleEnabled(false);
        ReadOnlyView view;
        engine::Log::AddSink([&view](LogLevel level, std::string_view) {
            view.warnings += level == LogLevel::Warning;
            view.errors += level == LogLevel::Error;
        });
        view.open = Prefs::Open(folder);
        view.readOnly = Prefs::IsReadOnly();
        view.level = Prefs::GetInt("Level");
        view.coins = Prefs::GetInt("Coins");
        // Stored 17 becomes 18; with nothing stored the default 0 becomes 1.
        Prefs::SetInt("Level", view.level + 1);
        view.levelAfterWrite = Prefs::GetInt("Level");
        Prefs::Close();
        if (write(results[1], &view, sizeof view) != static_cast<ssize_t>(sizeof view)) _exit(4);
        _exit(0);
    }
    // Without this, read would wait for ever if the child ended before writing its result.
    close(results[1]);
    ReadOnlyView view;
    // A failed fork or an incomplete answer gives an all-zero view, which the callers' checks
    // reject.
    if (child < 0 || read(results[0], &view, sizeof view) != static_cast<ssize_t>(sizeof view)) view = {};
    close(results[0]);
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    return view;
}

struct ReadOnlyCase {
    const char* name;
    // Leaves the saved store (Level 17, 500 coins) unwritable in its own way.
    void (*lock)(const fs::path& folder);
    // Saved by a process killed before it closed the store, so the latest
    // values are still in the log beside it.
    bool writerKilled = false;
};

constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
// The execute bits let a user enter the folder and reach files by name; without the write bits,
// files can be neither created nor removed there.
constexpr fs::perms kReadOnlyFolder =
    kReadOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

// The store belongs to the user who cannot write the folder, so only the
// folder stops it.
void LockFolder(const fs::path& folder) {
    // Only root can give the file away, and only then does the child run as someone else. The
    // existence check lets an empty folder be locked too.
    if (geteuid() == 0 && fs::exists(folder / "prefs.db") && chown((folder / "prefs.db").c_str(), 65534, 65534) != 0)
        ADD_FAILURE() << "chown";
    fs::permissions(folder, kReadOnlyFolder);
}
// Nothing there may be written: the store, its log, the folder. (With a log
// the user could write, SQLite would write through it, read-only folder or not.)
void LockEverything(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) fs::permissions(entry.path(), kReadOnly);
    fs::permissions(folder, kReadOnlyFolder);
}
void LockFile(const fs::path& folder) {
    // The reverse of a locked folder: new files may be created beside the store, but the store
    // itself may not be written.
    fs::permissions(folder, fs::perms::all);
    fs::permissions(folder / "prefs.db", kReadOnly);
}

const ReadOnlyCase kReadOnlyCases[] = {
    {"read-only folder", LockFolder},
    {"read-only file", LockFile},
    {"read-only folder, writer killed", LockEverything, true},
};

// Writes from a child, so that a kill ends the writer and not the test. With thenDie the process
// never reaches Close, and the log stays beside the database.
void SaveProgress(const fs::path& folder, bool thenDie) {
    pid_t child = fork();
    if (child == 0) {
        engine::Log::SetConsoleEnabled(false);
        if (!Prefs::Open(folder)) _exit(2);
        Prefs::SetInt("Level", 17);
        Prefs::SetInt("Coins", 500);
        if (thenDie) raise(SIGKILL);
        Prefs::Close();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

TEST_F(PrefsTest, AStoreThatCannotBeWrittenShowsTheSavedProgressAndKeepsIt) {
    fs::permissions(dir_, fs::perms::all);  // the other user must reach the folder inside
    for (const auto& c : kReadOnlyCases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_ / c.name;
        SaveProgress(folder, c.writerKilled);
        // Confirms the starting point of each case: a clean close removes the log, a killed writer
        // leaves it.
        ASSERT_EQ(fs::exists(folder / "prefs.db-wal"), c.writerKilled);
        c.lock(folder);
        const std::string before = ReadAll(folder / "prefs.db");
        fs::path wal = folder / "prefs.db";
        wal += "-wal";
        const std::string logBefore = c.writerKilled ? ReadAll(wal) : std::string();

        const ReadOnlyView view = OpenAsAnotherUser(folder);
        EXPECT_TRUE(view.open);
        EXPECT_TRUE(view.readOnly);
        EXPECT_EQ(view.level, 17);
        EXPECT_EQ(view.coins, 500);
        EXPECT_EQ(view.levelAfterWrite, 18) << "the run goes on with its own progress in memory";
        EXPECT_EQ(view.warnings, 1) << "said once that progress will not be saved";
        EXPECT_EQ(view.errors, 0) << "a write the store cannot keep is not an error each time";

        // Opened up again so that the files can be read here and the folder deleted in TearDown.
        fs::permissions(folder, fs::perms::all);
        // Compared inside EXPECT_TRUE, so a failure does not print two whole binary files.
        EXPECT_TRUE(ReadAll(folder / "prefs.db") == before) << "the store was changed";
        if (c.writerKilled) {
            EXPECT_TRUE(ReadAll(wal) == logBefore) << "its log was changed";
        }
        ASSERT_TRUE(Prefs::Open(folder));
        // Still 17: the 18 seen by the other user was held in its memory alone.
        EXPECT_EQ(Prefs::GetInt("Level"), 17);
        Prefs::Close();
    }
}

// With no saved store to show, a folder that cannot be written is a failed open and one error,
// unlike an existing store, which opens read-only with one warning.
TEST_F(PrefsTest, ANewStoreInAFolderThatCannotBeWrittenIsOneError) {
    fs::permissions(dir_, fs::perms::all);
    const fs::path folder = dir_ / "empty";
    fs::create_directories(folder);
    LockFolder(folder);
    const ReadOnlyView view = OpenAsAnotherUser(folder);
    EXPECT_FALSE(view.open);
    EXPECT_EQ(view.levelAfterWrite, 1) << "memory still holds the run's values";
    EXPECT_EQ(view.errors, 1);
    EXPECT_EQ(view.warnings, 0);
    fs::permissions(folder, fs::perms::all);
}

}  // namespace
}  // namespace prefs_test
