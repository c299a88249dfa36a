#pragma once
// The persistent key-value preferences store: integers, floats and texts by
// key, in one SQLite database in the data folder (WAL journal). Every write is
// committed before the call returns, so a killed process loses nothing that a
// caller saw stored.
//
// A file that is not a database is moved aside with a warning and a new store
// is made. A sound file this process may not write (a read-only file or
// folder) is opened for reading, with one warning: its values show, and
// writes change memory only. With no store open the calls work on memory only.
//
// Reads come from an in-memory copy loaded at Open, so a read never touches
// the disk. Main thread only: the store holds no lock.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
public:
    // Opens (or creates) "prefs.db" in `dataDir`; false on failure, said in
    // one error line (the store then runs in memory). Values held in memory
    // before the call are replaced by what the file holds.
    static bool Open(const std::filesystem::path& dataDir);
    // Closes the file and forgets every value held in memory.
    static void Close();
    static bool IsOpen();
    // Open, but on a file this process cannot write: writes stay in memory.
    static bool IsReadOnly();
    // The database file while open, empty otherwise.
    static const std::filesystem::path& FilePath();
    // The data folder the last Open could not write (no store, or a
    // read-only one), empty otherwise. Its line said so: other writers into
    // the same folder need not say it again. Safe from any thread.
    static std::filesystem::path UnwritableFolder();

    // A read of a key stored with another type gives the default, as a read
    // of a missing key does.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    // NaN and infinities are refused with an error line: the store could not
    // give them back.
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Told of every write (the trace's `pref` lines): key and the value as
    // JSON text (a number or a quoted string); the text "null" for a deletion
    // (DeleteAll tells each key it removed, in key order).
    using WriteObserver = std::function<void(std::string_view key, std::string_view jsonValue)>;
    static void SetWriteObserver(WriteObserver observer);
};

}  // namespace engine
