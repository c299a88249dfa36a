#pragma once
// The persistent key-value preferences store: integers, floats and texts by
// key, in one SQLite database in the data folder (WAL journal). Every write is
// committed before the call returns, so a killed process loses nothing that a
// caller saw stored.
//
// A file that is not a database is moved aside with a warning and a new store
// is made. With no store open the calls work on memory only.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
public:
    // Opens (or creates) "prefs.db" in `dataDir`; false on failure (the store
    // then runs in memory).
    static bool Open(const std::filesystem::path& dataDir);
    static void Close();
    static bool IsOpen();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Told of every write (the trace's `pref` lines): key and the value as
    // JSON text (a number or a quoted string); null text for a deletion.
    using WriteObserver = std::function<void(std::string_view key, std::string_view jsonValue)>;
    static void SetWriteObserver(WriteObserver observer);
};

}  // namespace engine
