#include "engine/Prefs.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <variant>

#include <sqlite3.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/SqlitePool.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using Value = std::variant<int, float, std::string>;

// One prepared statement, finalized with its owner.
struct Statement {
    sqlite3_stmt* handle = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { Reset(); }
    void Reset() {
        sqlite3_finalize(handle);
        handle = nullptr;
    }
};

struct PrefsState {
    sqlite3* db = nullptr;
    fs::path file;
    // Open for reading only (a read-only file or folder): the saved values
    // show, and writes stay in memory.
    bool readOnly = false;
    Statement upsert;
    Statement remove;
    Statement removeAll;
    // Ordered so DeleteAll reports its deletions in a stable order; std::less<>
    // lets a string_view look up without building a string.
    std::map<std::string, Value, std::less<>> values;
    // Keys already reported as holding a value of another type than read.
    std::set<std::string, std::less<>> mistyped;
    // Shared so an observer that replaces itself mid-call is not destroyed
    // while it runs.
    std::shared_ptr<Prefs::WriteObserver> observer;

    ~PrefsState() { CloseFile(); }

    void CloseFile() {
        upsert.Reset();
        remove.Reset();
        removeAll.Reset();
        if (db) sqlite3_close(db);
        db = nullptr;
        readOnly = false;
        file.clear();
    }
};

PrefsState& S() {
    static PrefsState state;
    return state;
}

// The data folder the last Open could not write, kept after Close. Read by
// writers of other files in the folder, some on other threads.
struct UnwritableFolderRecord {
    std::mutex mutex;
    fs::path folder;
};

UnwritableFolderRecord& Unwritable() {
    static UnwritableFolderRecord record;
    return record;
}

void RecordUnwritable(fs::path folder) {
    std::lock_guard lock(Unwritable().mutex);
    Unwritable().folder = std::move(folder);
}

// Unusable: the file is no sound database. NotWritable: it may be sound, but
// this process cannot write it or its folder.
enum class OpenOutcome { Ok, Unusable, NotWritable, Busy, Failed };

struct OpenResult {
    OpenOutcome outcome;
    std::string reason;
};

OpenOutcome OutcomeOf(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: return OpenOutcome::Unusable;
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM: return OpenOutcome::NotWritable;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return OpenOutcome::Busy;
        default: return OpenOutcome::Failed;
    }
}

// SQLite's message, with the system's reason when a system call failed
// ("unable to open database file: Permission denied").
std::string ReasonOf(sqlite3* db, int code) {
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    const int primary = code & 0xff;
    const bool fromSystem = primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_READONLY;
    if (const int system = db ? sqlite3_system_errno(db) : 0; fromSystem && system != 0)
        reason += fmt::format(" ({})", std::strerror(system));
    return reason;
}

OpenResult Fail(sqlite3* db, int code) { return {OutcomeOf(code), ReasonOf(db, code)}; }

// Runs a statement that returns at most one text row (the pragmas); the row
// goes to `firstRow`.
int RunSql(sqlite3* db, const char* sql, std::string* firstRow = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (firstRow && firstRow->empty()) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            *firstRow = text ? reinterpret_cast<const char*>(text) : "";
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// SQLite tidies a database's log files when it closes one, even one it
// could not read, so a file that is plainly no database is judged before
// SQLite sees it; otherwise its log would be gone before it could be kept.
bool HasForeignHeader(const fs::path& file) {
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with the NUL
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    char header[sizeof kMagic] = {};
    in.read(header, sizeof header);
    if (in.gcount() == 0) return false;  // empty: SQLite makes it a new database
    return in.gcount() < static_cast<std::streamsize>(sizeof header) ||
           std::memcmp(header, kMagic, sizeof header) != 0;
}

OpenResult OpenFile(PrefsState& s, const fs::path& file) {
    if (HasForeignHeader(file)) return {OpenOutcome::Unusable, "file is not a database"};
    int rc = sqlite3_open_v2(file.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Fail(s.db, rc);
    // SQLite opens a file it may not write for reading without a word.
    if (sqlite3_db_readonly(s.db, "main") == 1) return {OpenOutcome::NotWritable, "the file is read-only"};
    // Another process (a second copy of the game, a tool) may hold a lock for
    // a moment; waiting briefly beats failing a write the player made.
    sqlite3_busy_timeout(s.db, 1000);

    // journal_mode is the first statement that reads the file header, so it is
    // where a file that is not a database shows itself.
    std::string mode;
    if ((rc = RunSql(s.db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return Fail(s.db, rc);
    std::string check;
    if ((rc = RunSql(s.db, "PRAGMA integrity_check", &check)) != SQLITE_OK) return Fail(s.db, rc);
    if (check != "ok") return {OpenOutcome::Unusable, "integrity check: " + check};
    // In WAL mode NORMAL makes a commit durable against a killed process (the
    // frame is in the log before the call returns) without a sync on every
    // write; only a power cut can lose the latest few writes, never the file.
    if ((rc = RunSql(s.db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return Fail(s.db, rc);
    // The value column has no declared type, so each value keeps the storage
    // class it was bound with and the row tells its own type.
    rc = RunSql(s.db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
    if (rc != SQLITE_OK) return Fail(s.db, rc);

    struct {
        Statement* target;
        const char* sql;
    } statements[] = {
        {&s.upsert, "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                    "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
        {&s.remove, "DELETE FROM prefs WHERE key = ?1"},
        {&s.removeAll, "DELETE FROM prefs"},
    };
    for (auto& st : statements) {
        rc = sqlite3_prepare_v3(s.db, st.sql, -1, SQLITE_PREPARE_PERSISTENT, &st.target->handle, nullptr);
        if (rc != SQLITE_OK) return Fail(s.db, rc);
    }
    return {OpenOutcome::Ok, {}};
}

// The path as an SQLite URI: everything but unreserved characters and the
// separators is percent-encoded, so a '?' or '#' in a folder name stays a name.
std::string FileUri(const fs::path& file, const char* query) {
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) uri += static_cast<char>(c);
        else uri += fmt::format("%{:02X}", c);
    }
    return uri + "?" + query;
}

// A store this process cannot write, opened to read what it holds. A WAL
// database needs its shared-memory file, which a read-only folder may not
// let SQLite make; a file with no log beside it then reads the same as
// immutable (with a log, reading it so would miss the latest writes).
OpenResult OpenReadOnly(PrefsState& s, const fs::path& file) {
    fs::path wal = file;
    wal += "-wal";
    std::error_code ec;
    const bool hasLog = fs::exists(wal, ec) && fs::file_size(wal, ec) > 0;
    OpenResult result{OpenOutcome::Failed, "no way to read it"};
    for (const char* query : {"mode=ro", "immutable=1"}) {
        if (std::strcmp(query, "immutable=1") == 0 && hasLog) break;
        s.CloseFile();
        int rc = sqlite3_open_v2(FileUri(file, query).c_str(), &s.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        std::string check;
        if (rc == SQLITE_OK) rc = RunSql(s.db, "PRAGMA integrity_check", &check);
        if (rc != SQLITE_OK) {
            result = Fail(s.db, rc);
            continue;
        }
        if (check != "ok") return {OpenOutcome::Unusable, "integrity check: " + check};
        s.readOnly = true;
        return {OpenOutcome::Ok, {}};
    }
    s.CloseFile();
    return result;
}

// Copies of the game started together on a new data folder race to make the
// file and switch it to WAL; the switch takes a lock that SQLite does not wait
// for, so the loser sees "database is locked". It waits and tries again.
OpenResult OpenFileWaiting(PrefsState& s, const fs::path& file) {
    constexpr auto kPatience = std::chrono::seconds(5);
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
        OpenResult result = OpenFile(s, file);
        if (result.outcome != OpenOutcome::Busy || std::chrono::steady_clock::now() >= giveUp) return result;
        s.CloseFile();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool LoadValues(PrefsState& s) {
    if (s.readOnly) {
        // A read-only store made by another program may lack the table: then it holds nothing.
        std::string found;
        if (RunSql(s.db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", &found) != SQLITE_OK)
            return false;
        if (found.empty()) return true;
    }
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(s.db, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return false;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        switch (sqlite3_column_type(stmt, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 number = sqlite3_column_int64(stmt, 1);
                if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
                    Log::Warningf("stored preference \"{}\" holds {}, beyond a whole-number preference; it is ignored",
                                  key, static_cast<long long>(number));
                    break;
                }
                s.values[std::move(key)] = static_cast<int>(number);
                break;
            }
            case SQLITE_FLOAT:
                s.values[std::move(key)] = static_cast<float>(sqlite3_column_double(stmt, 1));
                break;
            case SQLITE_TEXT: {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
                s.values[std::move(key)] =
                    std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1)));
                break;
            }
            default:
                // No writer of ours makes NULL or BLOB values.
                Log::Warningf("stored preference \"{}\" holds {}, which no preference is; it is ignored", key,
                              sqlite3_column_type(stmt, 1) == SQLITE_NULL ? "nothing (NULL)" : "raw bytes");
                break;
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

// Renames the damaged file (and its log files, which belong to it and must
// never be replayed onto a new database) to "<name>.corrupt-<unix time>".
bool MoveAside(const fs::path& file, const std::string& reason) {
    const std::string stamp = std::to_string(static_cast<long long>(std::time(nullptr)));
    fs::path aside = file;
    aside += ".corrupt-" + stamp;
    std::error_code ec;
    for (int n = 1; fs::exists(aside, ec); ++n) {
        aside = file;
        aside += ".corrupt-" + stamp + "." + std::to_string(n);
    }
    fs::rename(file, aside, ec);
    if (ec) {
        Log::Errorf("preferences file {} is unusable ({}) and could not be moved aside: {}", file.string(), reason,
                    ec.message());
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path from = file;
        from += suffix;
        fs::path to = aside;
        to += suffix;
        if (fs::exists(from, ec)) fs::rename(from, to, ec);
    }
    Log::Warningf("preferences file {} is not a usable database ({}); moved it to {} and started a new store",
                  file.string(), reason, aside.string());
    return true;
}

std::string JsonText(const Value& v) {
    if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&v)) return fmt::format("{}", *f);
    return nlohmann::json(std::get<std::string>(v)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Notify(std::string_view key, std::string_view json) {
    std::shared_ptr<Prefs::WriteObserver> observer = S().observer;
    if (observer && *observer) (*observer)(key, json);
}

void ReportWriteFailure(PrefsState& s, std::string_view key) {
    Log::Errorf("could not store preference \"{}\" in {}: {}", key, s.file.string(), sqlite3_errmsg(s.db));
}

void Store(std::string_view key, Value value) {
    PrefsState& s = S();
    if (s.db && !s.readOnly) {
        sqlite3_stmt* st = s.upsert.handle;
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(st, 2, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_double(st, 2, *f);
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text(st, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        if (sqlite3_step(st) != SQLITE_DONE) ReportWriteFailure(s, key);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
    const std::string json = s.observer ? JsonText(value) : std::string();
    auto it = s.values.find(key);
    if (it == s.values.end()) {
        s.values.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    Notify(key, json);
}

const char* TypeName(const Value& v) {
    return std::holds_alternative<int>(v) ? "a whole number" : std::holds_alternative<float>(v) ? "a fraction" : "a text";
}

template <typename T>
const T* Find(std::string_view key) {
    PrefsState& s = S();
    auto it = s.values.find(key);
    if (it == s.values.end()) return nullptr;
    const T* value = std::get_if<T>(&it->second);
    // A value of another type (a damaged or hand-edited store) reads as the
    // default; said once per key, as the game reads some keys every frame.
    if (!value && s.mistyped.find(key) == s.mistyped.end()) {
        s.mistyped.emplace(key);
        Log::Warningf("preference \"{}\" holds {}, not {}; using the default", key, TypeName(it->second),
                      TypeName(Value(T{})));
    }
    return value;
}

}  // namespace

bool Prefs::Open(const fs::path& dataDir) {
    // Before SQLite first starts: writes then reuse memory instead of
    // allocating (see SqlitePool).
    SqlitePool::Install();
    Close();
    PrefsState& s = S();
    RecordUnwritable({});
    // Every way out below that leaves the folder unwritten has said so in its line.
    struct MarkUnwritable {
        PrefsState& s;
        const fs::path& folder;
        ~MarkUnwritable() {
            if (!s.db || s.readOnly) RecordUnwritable(folder);
        }
    } mark{s, dataDir};
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        Log::Errorf("could not make the data folder {}: {}; preferences stay in memory", dataDir.string(), ec.message());
        return false;
    }
    const fs::path file = dataDir / "prefs.db";
    OpenResult result = OpenFileWaiting(s, file);
    if (result.outcome == OpenOutcome::Unusable) {
        s.CloseFile();
        if (!MoveAside(file, result.reason)) return false;
        result = OpenFileWaiting(s, file);
    }
    std::string notWritable;
    if (result.outcome == OpenOutcome::NotWritable) {
        notWritable = result.reason;
        result = OpenReadOnly(s, file);
        // Only a file that is there and sound is worth showing; otherwise the
        // reason it cannot be written is the one to give.
        if (result.outcome != OpenOutcome::Ok) result = {OpenOutcome::Failed, notWritable};
    }
    if (result.outcome != OpenOutcome::Ok) {
        Log::Errorf("could not open preferences {}: {}; preferences stay in memory", file.string(), result.reason);
        s.CloseFile();
        return false;
    }
    if (!LoadValues(s)) {
        Log::Errorf("could not read preferences {}: {}; preferences stay in memory", file.string(),
                    sqlite3_errmsg(s.db));
        s.CloseFile();
        s.values.clear();
        return false;
    }
    if (s.readOnly)
        Log::Warningf("preferences {} cannot be written ({}); the saved progress is shown, but progress from this run "
                      "will not be saved",
                      file.string(), notWritable);
    s.file = file;
    return true;
}

void Prefs::Close() {
    PrefsState& s = S();
    s.CloseFile();
    s.values.clear();
    s.mistyped.clear();
}

bool Prefs::IsOpen() { return S().db != nullptr; }

bool Prefs::IsReadOnly() { return S().readOnly; }

fs::path Prefs::UnwritableFolder() {
    std::lock_guard lock(Unwritable().mutex);
    return Unwritable().folder;
}

const fs::path& Prefs::FilePath() { return S().file; }

int Prefs::GetInt(std::string_view key, int defaultValue) {
    const int* v = Find<int>(key);
    return v ? *v : defaultValue;
}

void Prefs::SetInt(std::string_view key, int value) { Store(key, value); }

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}

void Prefs::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Errorf("refused to store preference \"{}\": {} is not a finite number", key, value);
        return;
    }
    Store(key, value);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) { Store(key, std::string(value)); }

bool Prefs::HasKey(std::string_view key) { return S().values.find(key) != S().values.end(); }

void Prefs::DeleteKey(std::string_view key) {
    PrefsState& s = S();
    if (s.db && !s.readOnly) {
        sqlite3_stmt* st = s.remove.handle;
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (sqlite3_step(st) != SQLITE_DONE) ReportWriteFailure(s, key);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
    auto it = s.values.find(key);
    if (it != s.values.end()) s.values.erase(it);
    Notify(key, "null");
}

void Prefs::DeleteAll() {
    PrefsState& s = S();
    if (s.db && !s.readOnly) {
        if (sqlite3_step(s.removeAll.handle) != SQLITE_DONE) ReportWriteFailure(s, "*");
        sqlite3_reset(s.removeAll.handle);
    }
    auto deleted = std::move(s.values);
    s.values.clear();
    for (const auto& [key, value] : deleted) Notify(key, "null");
}

void Prefs::SetWriteObserver(WriteObserver observer) {
    S().observer = observer ? std::make_shared<WriteObserver>(std::move(observer)) : nullptr;
}

}  // namespace engine
