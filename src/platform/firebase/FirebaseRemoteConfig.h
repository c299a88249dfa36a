#pragma once
// Remote Config of the stand-in. Its "server" is the file remote_config.json
// in the data folder, a JSON object from key to value, read at each fetch
// that the cache does not answer, so pacing values can be changed without a
// build. Absent file: a successful fetch with no values. A file that does not
// parse fails the fetch with one error line; a value whose type differs from
// its in-app default's is left out with one error line. All operations are
// safe from any thread; the asynchronous ones answer on the services' thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/firebase/ConfigValue.h"

namespace platform::firebase {

enum class FetchStatus { Success, Failure, Pending };

struct ConfigInfo {
    FetchStatus LastFetchStatus = FetchStatus::Pending;
    std::int64_t FetchTimeUnixMs = 0;  // 0 until a fetch succeeded
};

class FirebaseRemoteConfig {
public:
    using DefaultValue = std::variant<bool, std::int32_t, std::int64_t, double, std::string>;
    using Defaults = std::vector<std::pair<std::string, DefaultValue>>;

    static constexpr const char* kServerFileName = "remote_config.json";

    static FirebaseRemoteConfig& DefaultInstance();

    void SetDefaultsAsync(Defaults defaults, std::function<void()> done);
    // Values fetched less than `maxCacheAge` ago are reused without asking
    // the server again. `done` is told whether the fetch task completed.
    void FetchAsync(std::chrono::seconds maxCacheAge, std::function<void(bool completed)> done);
    // Makes the last fetched values the active ones; `done` is told whether
    // that changed anything.
    void ActivateAsync(std::function<void(bool changed)> done);

    ConfigInfo Info() const;
    // The active value, else the in-app default, else an empty static value.
    ConfigValue GetValue(std::string_view key) const;
    // The same value read as one type, by ConfigValue's rules, without
    // copying its text: flags read every time a popup shows cost nothing.
    bool GetBoolean(std::string_view key) const;
    std::int64_t GetLong(std::string_view key) const;
    double GetDouble(std::string_view key) const;

    // Forgets defaults, fetched and active values; for tests.
    void Reset();

    // Looks keys up by std::string_view without making a std::string of them.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    // Server values by key, as text.
    using ServerValues = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;
    // Reads the text of the server file into `out`, checked against the
    // defaults set so far; false when the fetch must fail. Each fault is one
    // error line naming `origin`.
    bool ReadServerText(std::string_view text, std::string_view origin, ServerValues& out) const;

private:
    enum class Kind { Bool, Integer, Float, Text };
    struct Default {
        std::string text;
        Kind kind;
    };
    using Values = ServerValues;

    FirebaseRemoteConfig() = default;
    // The text GetValue hands out, or null for the empty static value; the
    // lock must be held while the text is read.
    const std::string* FindLocked(std::string_view key, ValueSource* source) const;
    // The value of `key` read by `read`, or T{} when there is none.
    template <typename T>
    T Read(std::string_view key, T (*read)(std::string_view)) const;
    // Reads the server file; false when the fetch must fail.
    bool ReadServer(Values& out) const;

    mutable std::mutex mutex_;
    std::unordered_map<std::string, Default, KeyHash, std::equal_to<>> defaults_;
    Values fetched_;
    Values active_;
    ConfigInfo info_;
    bool hasFetched_ = false;
};

}  // namespace platform::firebase
