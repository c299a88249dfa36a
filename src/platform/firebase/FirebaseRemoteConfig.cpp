/*
 * Serves configuration values from three layers: defaults set by the program, values last fetched
 * from a server file, and the active values. Fetching fills only the fetched layer; activating
 * copies it to the active one, which lookups try before the defaults. Setting defaults, fetching
 * and activating run as posted work with their own delays, and mutex_ guards the layers and the
 * fetch info. Defaults should be in place before a fetch, because their kinds decide which server
 * values are accepted.
 */
#include "platform/firebase/FirebaseRemoteConfig.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/JsonDocument.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "platform/firebase/StandInSettings.h"
#include "platform/standin/StandInBackend.h"

namespace platform::firebase {
namespace {

using Json = nlohmann::json;

// The kit's clock, so a replayed run sees the same cache ages.
std::int64_t NowUnixMs() { return standin::StandInBackend::Get().UnixMilliseconds(); }

// Expects a string, boolean or number; ReadServerText lets nothing else through. Unsigned is
// tested first because the library also counts unsigned values as integers, and those above the
// signed 64-bit maximum would not survive the signed conversion.
std::string TextOf(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    return fmt::format("{}", value.get<double>());
}

}  // namespace

FirebaseRemoteConfig& FirebaseRemoteConfig::DefaultInstance() {
    static FirebaseRemoteConfig config;
    return config;
}

void FirebaseRemoteConfig::SetDefaultsAsync(Defaults defaults, std::function<void()> done) {
    auto& backend = standin::StandInBackend::Get();
    backend.Post(StandInSettings::Current().setDefaultsLatency, [this, defaults = std::move(defaults), done = std::move(done)] {
        {
            std::lock_guard lock(mutex_);
            // Merges into the defaults already there: a repeated key is replaced, and keys not
            // named in this call stay.
            for (const auto& [key, value] : defaults) {
                Default d;
                // Stores each value as text that ConfigValue can read back, with its kind kept
                // beside it for the type check in ReadServerText. The last branch takes the
                // remaining alternatives as integers.
                std::visit(
                    [&d](const auto& v) {
                        using V = std::decay_t<decltype(v)>;
                        if constexpr (std::is_same_v<V, bool>) {
                            d = {v ? "true" : "false", Kind::Bool};
                        } else if constexpr (std::is_same_v<V, std::string>) {
                            d = {v, Kind::Text};
                        } else if constexpr (std::is_same_v<V, double>) {
                            d = {fmt::format("{}", v), Kind::Float};
                        } else {
                            d = {std::to_string(v), Kind::Integer};
                        }
                    },
                    value);
                defaults_[key] = std::move(d);
            }
        }
        // Runs after the lock is released, so the callback may read values.
        if (done) done();
    });
}

bool FirebaseRemoteConfig::ReadServer(Values& out) const {
    const auto path = engine::Device::facts().persistentDataPath / kServerFileName;
    std::ifstream in(path);
    // `out` stays empty here, so the fetch succeeds with no values, and the next activation drops
    // earlier remote values and uncovers the defaults.
    if (!in) return true;  // no server values at all is a normal answer
    std::stringstream text;
    text << in.rdbuf();
    return ReadServerText(text.str(), path.string(), out);
}

// Copies the usable members of a JSON object into `out` as text. A bad member is skipped and the
// rest still count; only a document that is no object gives false. It takes mutex_ itself to read
// defaults_, which is why FetchAsync calls it between its two locked blocks.
bool FirebaseRemoteConfig::ReadServerText(std::string_view text, std::string_view origin, ServerValues& out) const {
    std::string why;
    std::optional<Json> parsed = engine::JsonDocument::Parse(text, why);
    if (!parsed || !parsed->is_object()) {
        engine::Log::Errorf("{} is not a JSON object of remote values ({}); it is ignored", origin,
                            parsed ? "another kind of value" : why);
        return false;
    }
    const Json& document = *parsed;
    constexpr int kWrongTypeLines = 5;
    int wrongTypes = 0;
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : document.items()) {
        auto d = defaults_.find(key);
        bool fits = false;
        if (d == defaults_.end()) {
            // Without a default there is no kind to check against, so any single value but null is
            // taken; arrays and objects are not.
            fits = value.is_primitive() && !value.is_null();
        } else {
            // The kinds are not converted: for an Integer default 2 fits but 2.0 does not, and 1
            // does not fit a Bool. A Float default takes both 2 and 2.5.
            switch (d->second.kind) {
                case Kind::Bool: fits = value.is_boolean(); break;
                case Kind::Integer: fits = value.is_number_integer(); break;
                case Kind::Float: fits = value.is_number(); break;
                case Kind::Text: fits = value.is_string(); break;
            }
        }
        if (!fits) {
            // A document of many bad values says so in a few lines, not one per value.
            if (++wrongTypes <= kWrongTypeLines)
                engine::Log::Errorf("{}: the value of \"{}\" has the wrong type ({}); it is ignored", origin,
                                    engine::JsonDocument::ExcerptText(key), engine::JsonDocument::Excerpt(value));
            continue;
        }
        out[key] = TextOf(value);
    }
    // With 8 bad values, five get a line of their own and this one reports the other 3.
    if (wrongTypes > kWrongTypeLines)
        engine::Log::Errorf("{}: and {} more values of the wrong type, ignored", origin, wrongTypes - kWrongTypeLines);
    return true;
}

void FirebaseRemoteConfig::FetchAsync(std::chrono::seconds maxCacheAge, std::function<void(bool)> done) {
    auto& backend = standin::StandInBackend::Get();
    StandInSettings settings = StandInSettings::Current();
    backend.Post(settings.fetchLatency, [this, maxCacheAge, settings, done = std::move(done)] {
        // The only path that passes false to the callback. It leaves the fetched values and the
        // fetch info untouched.
        if (!settings.fetchCompletes) {
            if (done) done(false);
            return;
        }
        {
            std::lock_guard lock(mutex_);
            const std::int64_t ageMs = NowUnixMs() - info_.FetchTimeUnixMs;
            // Fresh means fetched before and younger than maxCacheAge: with 60 seconds, an age of
            // 59,999 ms is served from the cache and 60,000 ms is read again. An age of 0 seconds
            // always reads again, and so does a clock that has gone back, through the negative
            // age.
            if (hasFetched_ && ageMs >= 0 && ageMs < maxCacheAge.count() * 1000) {
                info_.LastFetchStatus = FetchStatus::Success;
                if (done) done(true);
                return;
            }
        }
        Values server;
        // Read into a local map, so a failed fetch keeps the earlier values and their fetch time.
        bool ok = settings.fetchSucceeds && ReadServer(server);
        {
            std::lock_guard lock(mutex_);
            if (ok) {
                fetched_ = std::move(server);
                hasFetched_ = true;
                info_.FetchTimeUnixMs = NowUnixMs();
            }
            info_.LastFetchStatus = ok ? FetchStatus::Success : FetchStatus::Failure;
        }
        // True means that the fetch ran to its end, not that it succeeded; LastFetchStatus in Info
        // tells the two apart.
        if (done) done(true);
    });
}

void FirebaseRemoteConfig::ActivateAsync(std::function<void(bool)> done) {
    auto& backend = standin::StandInBackend::Get();
    backend.Post(StandInSettings::Current().activateLatency, [this, done = std::move(done)] {
        bool changed;
        {
            std::lock_guard lock(mutex_);
            // Compared before the copy, which would make the layers equal. fetched_ is copied, not
            // moved, so activating again without a new fetch reports false. Before the first fetch
            // nothing changes.
            changed = hasFetched_ && active_ != fetched_;
            if (hasFetched_) active_ = fetched_;
        }
        if (done) done(changed);
    });
}

ConfigInfo FirebaseRemoteConfig::Info() const {
    std::lock_guard lock(mutex_);
    return info_;
}

// The caller must hold mutex_ and finish with the returned pointer before letting go, since it
// points into a map that posted work may change. With no value found it returns null and leaves
// `source` alone.
const std::string* FirebaseRemoteConfig::FindLocked(std::string_view key, ValueSource* source) const {
    if (auto a = active_.find(key); a != active_.end()) {
        if (source) *source = ValueSource::RemoteValue;
        return &a->second;
    }
    if (auto d = defaults_.find(key); d != defaults_.end()) {
        if (source) *source = ValueSource::DefaultValue;
        return &d->second.text;
    }
    return nullptr;
}

ConfigValue FirebaseRemoteConfig::GetValue(std::string_view key) const {
    std::lock_guard lock(mutex_);
    ValueSource source = ValueSource::StaticValue;
    const std::string* text = FindLocked(key, &source);
    // The text is copied into the result while the lock is still held, so the caller's value
    // outlives later changes.
    return text ? ConfigValue(*text, source) : ConfigValue();
}

// Parses the stored text in place under the lock, which saves the copy GetValue makes. An unknown
// key gives false, 0 or 0.0, just like a text that does not parse.
template <typename T>
T FirebaseRemoteConfig::Read(std::string_view key, T (*read)(std::string_view)) const {
    std::lock_guard lock(mutex_);
    const std::string* text = FindLocked(key, nullptr);
    return text ? read(*text) : T{};
}

bool FirebaseRemoteConfig::GetBoolean(std::string_view key) const { return Read(key, &ConfigValue::ReadBoolean); }

std::int64_t FirebaseRemoteConfig::GetLong(std::string_view key) const { return Read(key, &ConfigValue::ReadLong); }

double FirebaseRemoteConfig::GetDouble(std::string_view key) const { return Read(key, &ConfigValue::ReadDouble); }

void FirebaseRemoteConfig::Reset() {
    std::lock_guard lock(mutex_);
    defaults_.clear();
    fetched_.clear();
    active_.clear();
    info_ = ConfigInfo{};
    // Without this the next fetch could count as cached, and an activation would treat the emptied
    // layer as fetched.
    hasFetched_ = false;
}

}  // namespace platform::firebase
