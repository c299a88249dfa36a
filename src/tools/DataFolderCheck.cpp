/*
 * Gathers a text line for each fault found while reading a data folder back. FilesChecked picks
 * the files by name, and Faults sends each to the SQLite, JSON lines or plain JSON checker. The
 * checkers append to one shared list and return normally on bad content, so a broken file does not
 * keep the next from being checked.
 */
#include "tools/DataFolderCheck.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* kPrefsFileName = "prefs.db";

bool IsJsonLines(const fs::path& file) {
    // "firebase_events.jsonl" and its rotated copy "firebase_events.jsonl.1".
    const std::string name = file.filename().string();
    return name.ends_with(".jsonl") || name.find(".jsonl.") != std::string::npos;
}

// Keeps a report line short: 80 bytes pass unchanged, 81 become the first 80 plus "...".
std::string Excerpt(std::string_view text) {
    constexpr std::size_t kMax = 80;
    return text.size() <= kMax ? std::string(text) : std::string(text.substr(0, kMax)) + "...";
}

// The two queries are independent: a failed integrity check is recorded and the rows are still
// read.
void CheckPrefs(const fs::path& file, std::vector<std::string>& faults) {
    sqlite3* db = nullptr;
    // Read-only: the check must not change what the run left behind.
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // Reads the connection's latest error when called, so call it before another SQLite call
    // replaces that error. `db` is null only if SQLite could not allocate a handle, and then the
    // text comes from `rc`.
    auto fail = [&](std::string_view what) {
        faults.push_back(fmt::format("{}: {}: {}", file.string(), what, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    };
    if (rc != SQLITE_OK) {
        fail("cannot be opened");
        // SQLite normally hands out a handle even when opening fails, and it must still be closed;
        // closing null does nothing.
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) != SQLITE_OK) {
        fail("integrity check cannot run");
    } else {
        std::string answer;
        // A sound database gives the single row "ok", a damaged one a row per problem, joined here
        // with "; ". The text is copied at once because the next step invalidates the pointer.
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            if (!answer.empty()) answer += "; ";
            answer += text ? text : "";
        }
        if (rc != SQLITE_DONE) fail("integrity check stopped");
        else if (answer != "ok") faults.push_back(fmt::format("{}: integrity check: {}", file.string(), Excerpt(answer)));
    }
    sqlite3_finalize(statement);
    statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &statement, nullptr) != SQLITE_OK) {
        fail("its preferences cannot be read");
    } else {
        // Walks to the last row even though the values are not inspected, so that a row SQLite
        // cannot read shows up in `rc`.
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            if (sqlite3_column_type(statement, 0) != SQLITE_TEXT || sqlite3_column_bytes(statement, 0) == 0) {
                faults.push_back(fmt::format("{}: a preference without a key", file.string()));
                break;
            }
        }
        // SQLITE_ROW here means the loop broke off at a bad key, which is already reported.
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) fail("reading its preferences stopped");
    }
    sqlite3_finalize(statement);
    // Must follow the finalize calls, as sqlite3_close refuses a connection with open statements.
    sqlite3_close(db);
}

void CheckJsonLines(const fs::path& file, std::vector<std::string>& faults) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        faults.push_back(fmt::format("{}: cannot be read", file.string()));
        return;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!text.empty() && text.back() != '\n') {
        // A record cut off mid-write: the writer ends every line it finishes.
        std::size_t lastLine = std::count(text.begin(), text.end(), '\n') + 1;
        faults.push_back(fmt::format("{}:{}: the last line is cut off", file.string(), lastLine));
    }
    std::size_t start = 0, number = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        ++number;
        const std::string_view line(text.data() + start, end - start);
        // With exceptions off, bad text yields a discarded value, which is not an object either,
        // so one test catches both broken JSON and a bare array or number.
        const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
        if (!parsed.is_object()) {
            faults.push_back(fmt::format("{}:{}: not a JSON object: {}", file.string(), number, Excerpt(line)));
            return;  // one fault per file says enough
        }
        start = end + 1;
    }
}

// Accepts any JSON value at the top, not just an object; an empty file does not parse and is a
// fault.
void CheckJson(const fs::path& file, std::vector<std::string>& faults) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        faults.push_back(fmt::format("{}: cannot be read", file.string()));
        return;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (nlohmann::json::parse(text, nullptr, false).is_discarded())
        faults.push_back(fmt::format("{}: not valid JSON: {}", file.string(), Excerpt(text)));
}

}  // namespace

std::vector<fs::path> DataFolderCheck::FilesChecked(const fs::path& dataDir) {
    std::vector<fs::path> files;
    std::error_code error;
    // A missing folder sets `error`, the loop never runs and the list stays empty. Subfolders are
    // not entered.
    for (fs::directory_iterator it(dataDir, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const fs::path& file = it->path();
        if (file.filename() == kPrefsFileName || IsJsonLines(file) || file.extension() == ".json") files.push_back(file);
    }
    // Directory order is unspecified; sorting keeps reports comparable between runs.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> DataFolderCheck::Faults(const fs::path& dataDir) {
    std::vector<std::string> faults;
    for (const fs::path& file : FilesChecked(dataDir)) {
        if (file.filename() == kPrefsFileName) CheckPrefs(file, faults);
        else if (IsJsonLines(file)) CheckJsonLines(file, faults);
        else CheckJson(file, faults);
    }
    return faults;
}
