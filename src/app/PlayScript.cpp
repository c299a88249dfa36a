/*
 * Turns script text into a PlayScript and turns single steps back into words for messages. Load
 * reads a file and hands its text to Parse, which builds an ordered JSON document for FromJson;
 * that walks the top-level members and passes preferences to ReadPrefs and steps to ReadStep. The
 * two helpers put a bare reason in `why`, and FromJson adds the origin, and for a step its number,
 * before it goes to the caller. The first fault ends the reading and no partial script is
 * returned. No game code runs here, so a script is accepted or refused before play begins.
 */
#include "app/PlayScript.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <fmt/format.h>

#include "engine/JsonDocument.h"
#include "kit/common/KitClock.h"

namespace {

using Json = nlohmann::ordered_json;

// ReadStep accepts just these keys as step kinds, and its message for a step without one repeats
// the list by hand. A new kind needs an entry here, a branch in ReadStep, a place in that message
// and a case in Describe.
constexpr const char* kStepKinds[] = {"wait",     "tap_screen", "tap_world", "click",
                                      "until",    "snapshot",   "network",   "app_pause"};

// The type test comes first because get<double>() throws on a JSON value that is not a number,
// such as a string.
bool IsFiniteNumber(const Json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// Exactly two finite numbers make a pair: [540, 900] gives (540, 900), while [540], [1, 2, 3] and
// [1, "2"] give nothing. The values are narrowed to float, the type of the step's point.
std::optional<glm::vec2> ReadPair(const Json& v) {
    if (!v.is_array() || v.size() != 2 || !IsFiniteNumber(v[0]) || !IsFiniteNumber(v[1])) return std::nullopt;
    return glm::vec2(v[0].get<float>(), v[1].get<float>());
}

// Cuts at each slash and keeps empty pieces, so the caller can refuse them. "PopupWin/NextGame"
// has its slash at 8, giving "PopupWin" and then, from 9 on, "NextGame". "A//B" gives "A", "" and
// "B", and an empty text gives one empty name.
std::vector<std::string> SplitPath(std::string_view text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = text.find('/', start);
        // With no slash left, the length passed is npos, which makes substr take the rest of the
        // text.
        names.emplace_back(text.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return names;
}

// Fills `step` from the one member naming its kind; false with `why` set otherwise.
bool ReadStep(const Json& item, PlayStep& step, std::string& why) {
    if (!item.is_object()) {
        why = "a step must be an object such as {\"wait\": 1}";
        return false;
    }
    // The loop looks at every key before a value is read, so a stray or second kind is reported
    // whatever the order of the keys. `kind` stays empty until a known key turns up, which is how
    // a second one is noticed.
    std::string kind;
    for (const auto& [key, value] : item.items()) {
        bool known = false;
        for (const char* k : kStepKinds) known = known || key == k;
        if (known) {
            if (!kind.empty()) {
                why = fmt::format("one step holds both \"{}\" and \"{}\"; give each its own step", kind, engine::JsonDocument::ExcerptText(key));
                return false;
            }
            kind = key;
        } else if (key != "timeout") {
            why = fmt::format("unknown step \"{}\"", engine::JsonDocument::ExcerptText(key));
            return false;
        }
    }
    if (kind.empty()) {
        why = "a step needs one of wait, tap_screen, tap_world, click, until, snapshot, network, app_pause";
        return false;
    }
    // This waits until the loop is over because "timeout" may stand before the kind it belongs to.
    // {"wait": 1, "timeout": 5} is refused here rather than having its time-out ignored.
    if (item.contains("timeout") && kind != "until") {
        why = fmt::format("\"timeout\" belongs to an until step, not to \"{}\"", kind);
        return false;
    }

    // `kind` was copied from one of the item's own keys, so at() cannot throw.
    const Json& v = item.at(kind);
    if (kind == "wait") {
        // Zero is allowed and so is the limit itself, 24 * 60 * 60 = 86400 seconds. The finite
        // test must stay first, as the get calls after it need a number.
        if (!IsFiniteNumber(v) || v.get<double>() < 0 || v.get<double>() > PlayStep::kMaxSeconds) {
            why = fmt::format("wait needs a number of seconds from 0 to {}", PlayStep::kMaxSeconds);
            return false;
        }
        step.kind = PlayStep::Kind::Wait;
        step.seconds = v.get<double>();
    } else if (kind == "tap_screen" || kind == "tap_world") {
        std::optional<glm::vec2> pair = ReadPair(v);
        if (!pair) {
            why = fmt::format("{} needs two numbers, as in [{}]", kind, kind == "tap_screen" ? "540, 900" : "0.0, -4.0");
            return false;
        }
        step.kind = kind == "tap_screen" ? PlayStep::Kind::TapScreen : PlayStep::Kind::TapWorld;
        step.point = *pair;
    } else if (kind == "click") {
        if (!v.is_string() || v.get<std::string>().empty()) {
            why = "click needs the button's object names, as in \"PopupWin/NextGame\"";
            return false;
        }
        step.kind = PlayStep::Kind::Click;
        // The text is kept as written for messages, next to the split path. The empty-name check
        // below refuses a leading, trailing or doubled slash, such as "PopupWin/".
        step.text = v.get<std::string>();
        step.path = SplitPath(step.text);
        for (const auto& name : step.path) {
            if (name.empty()) {
                why = fmt::format("click \"{}\" has an empty object name", engine::JsonDocument::ExcerptText(step.text));
                return false;
            }
        }
    } else if (kind == "until") {
        static constexpr std::pair<std::string_view, PlayStep::Awaited> kPrefixes[] = {
            {"popup:", PlayStep::Awaited::Popup},
            {"event:", PlayStep::Awaited::Event},
            {"toast:", PlayStep::Awaited::Toast},
            {"analytics:", PlayStep::Awaited::Analytics},
            {"ad:", PlayStep::Awaited::Ad},
        };
        // A value that is not a string becomes an empty target, which matches no prefix and so
        // ends in the same message as a misspelt one.
        std::string target = v.is_string() ? v.get<std::string>() : std::string();
        bool matched = false;
        for (const auto& [prefix, awaited] : kPrefixes) {
            // The size must be greater than the prefix's, not equal, so "popup:" with nothing
            // after it does not match. "popup:PopupWin" leaves "PopupWin" in the step's text. No
            // prefix here begins with another, so at most one entry matches.
            if (target.size() > prefix.size() && target.compare(0, prefix.size(), prefix) == 0) {
                step.awaited = awaited;
                step.text = target.substr(prefix.size());
                matched = true;
            }
        }
        if (matched && step.awaited == PlayStep::Awaited::Ad) {
            // An advert target needs exactly one colon with text on both sides.
            // "ad:interstitial:show" leaves "interstitial:show" with its colon at 12 and passes;
            // "ad:show", "ad::show", "ad:interstitial:" and "ad:a:b:c" do not. The other prefixes
            // may have further colons in their text.
            const std::size_t colon = step.text.find(':');
            matched = colon != std::string::npos && colon > 0 && colon + 1 < step.text.size() &&
                      step.text.find(':', colon + 1) == std::string::npos;
        }
        if (!matched) {
            why = "until needs \"popup:NAME\", \"event:NAME\", \"toast:TEXT\", \"analytics:NAME\" or "
                  "\"ad:FORMAT:ACTION\"";
            return false;
        }
        step.kind = PlayStep::Kind::Until;
        // The default of 30 seconds stands unless the step names its own time-out. Unlike a wait,
        // a time-out of 0 is refused.
        step.seconds = PlayStep::kDefaultTimeout;
        if (auto t = item.find("timeout"); t != item.end()) {
            if (!IsFiniteNumber(*t) || t->get<double>() <= 0 || t->get<double>() > PlayStep::kMaxSeconds) {
                why = fmt::format("an until's timeout must be a number of seconds above 0, at most {}",
                                  PlayStep::kMaxSeconds);
                return false;
            }
            step.seconds = t->get<double>();
        }
    } else if (kind == "network") {
        // As with until, a non-string turns into an empty text that fails the comparison, while
        // the message quotes the value as the script has it.
        const std::string value = v.is_string() ? v.get<std::string>() : std::string();
        if (value != "offline" && value != "online") {
            why = fmt::format("network needs \"offline\" or \"online\", not {}", engine::JsonDocument::Excerpt(v));
            return false;
        }
        step.kind = PlayStep::Kind::Network;
        step.online = value == "online";
    } else if (kind == "app_pause") {
        if (!IsFiniteNumber(v) || v.get<double>() < 0 || v.get<double>() > PlayStep::kMaxSeconds) {
            why = fmt::format("app_pause needs a number of seconds from 0 to {}, not {}", PlayStep::kMaxSeconds,
                              engine::JsonDocument::Excerpt(v));
            return false;
        }
        step.kind = PlayStep::Kind::AppPause;
        step.seconds = v.get<double>();
    } else {
        // Only "snapshot" reaches this branch, since the other seven kinds are handled above. A
        // kind added to kStepKinds without a branch of its own would be read as a snapshot. An
        // empty label is accepted.
        if (!v.is_string()) {
            why = "snapshot needs a label text";
            return false;
        }
        step.kind = PlayStep::Kind::Snapshot;
        step.text = v.get<std::string>();
    }
    return true;
}

// Appends the preferences in document order and picks the stored type from the JSON type, not from
// the value: 1 becomes an int, 1.0 a float and true the int 1. Null, lists and objects are
// refused. Entries added before a fault stay in `script`, which the caller then drops.
bool ReadPrefs(const Json& prefs, PlayScript& script, std::string& why) {
    if (!prefs.is_object()) {
        why = "\"prefs\" must be an object of key: value";
        return false;
    }
    for (const auto& [key, value] : prefs.items()) {
        if (value.is_boolean()) {
            script.prefs.emplace_back(key, value.get<bool>() ? 1 : 0);
        } else if (value.is_number_integer()) {
            // Signed and unsigned numbers are compared in their own 64-bit type, because a large
            // unsigned value read as signed could turn negative and pass. 2147483647 and
            // -2147483648 fit; 2147483648 does not.
            bool fits = value.is_number_unsigned()
                            ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                            : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                  value.get<std::int64_t>() <= std::numeric_limits<int>::max();
            if (!fits) {
                why = fmt::format("preference \"{}\" is {}, too large for a whole-number preference", engine::JsonDocument::ExcerptText(key),
                                  engine::JsonDocument::Excerpt(value));
                return false;
            }
            script.prefs.emplace_back(key, static_cast<int>(value.get<std::int64_t>()));
        } else if (value.is_number_float() && IsFiniteNumber(value) &&
                   std::fabs(value.get<double>()) <= std::numeric_limits<float>::max()) {
            script.prefs.emplace_back(key, value.get<float>());
        } else if (value.is_string()) {
            script.prefs.emplace_back(key, value.get<std::string>());
        } else {
            why = fmt::format("preference \"{}\" must be a number, a text or true/false, not {}", engine::JsonDocument::ExcerptText(key),
                              engine::JsonDocument::Excerpt(value));
            return false;
        }
    }
    return true;
}

}  // namespace

// Rebuilds the step in nearly the form the script uses, for instance `until
// "ad:interstitial:show"`, taking only the fields that its kind fills.
std::string PlayStep::Describe() const {
    switch (kind) {
        case Kind::Wait: return fmt::format("wait {}", seconds);
        case Kind::TapScreen: return fmt::format("tap_screen [{}, {}]", point.x, point.y);
        case Kind::TapWorld: return fmt::format("tap_world [{}, {}]", point.x, point.y);
        case Kind::Click: return fmt::format("click \"{}\"", engine::JsonDocument::ExcerptText(text));
        case Kind::Until: {
            // Indexed by the value of Awaited, so the order here must match that enum's order.
            // Reordering the enum or adding to it without changing this list would print the wrong
            // word or read past the end.
            static constexpr const char* kPrefixes[] = {"popup", "event", "toast", "analytics", "ad"};
            return fmt::format("until \"{}:{}\"", kPrefixes[static_cast<int>(awaited)], engine::JsonDocument::ExcerptText(text));
        }
        case Kind::Snapshot: return fmt::format("snapshot \"{}\"", engine::JsonDocument::ExcerptText(text));
        case Kind::Network: return fmt::format("network \"{}\"", online ? "online" : "offline");
        case Kind::AppPause: return fmt::format("app_pause {}", seconds);
    }
    return "step";
}

// Members may come in any order and none is required: {} yields a script with no steps, no seed
// and a start in the loading scene. An unknown member is an error, so a misspelt "steps" cannot
// pass as an empty script.
std::optional<PlayScript> PlayScript::FromJson(const Json& document, std::string_view origin, std::string& error) {
    if (!document.is_object()) {
        error = fmt::format("{}: a script must be a JSON object with \"steps\"", origin);
        return std::nullopt;
    }
    PlayScript script;
    std::string why;
    for (const auto& [key, value] : document.items()) {
        if (key == "prefs") {
            if (!ReadPrefs(value, script, why)) {
                error = fmt::format("{}: {}", origin, why);
                return std::nullopt;
            }
        } else if (key == "seed") {
            // A negative number is ruled out before the value is read as unsigned. 4294967295 is
            // the largest seed accepted; 4294967296 and 7.0 are refused, the latter because JSON
            // reads it as a fraction.
            if (!value.is_number_integer() || (!value.is_number_unsigned() && value.get<std::int64_t>() < 0) ||
                value.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
                error = fmt::format("{}: \"seed\" must be a whole number from 0 to {}", origin,
                                    std::numeric_limits<std::uint32_t>::max());
                return std::nullopt;
            }
            script.seed = static_cast<std::uint32_t>(value.get<std::uint64_t>());
        } else if (key == "start") {
            const std::string start = value.is_string() ? value.get<std::string>() : std::string();
            if (start != "loading" && start != "game") {
                error = fmt::format("{}: \"start\" must be \"loading\" or \"game\", not {}", origin, engine::JsonDocument::Excerpt(value));
                return std::nullopt;
            }
            script.start = start == "loading" ? Start::Loading : Start::Game;
        } else if (key == "epoch") {
            // Stays empty both for a value that is not a string and for a text ParseIsoUtc does
            // not accept, so one message covers both.
            std::optional<std::int64_t> epoch;
            if (value.is_string()) epoch = QuorvaneFoundation::Common::KitClock::ParseIsoUtc(value.get<std::string>());
            if (!epoch) {
                error = fmt::format("{}: \"epoch\" must be a UTC time such as \"2026-01-01T00:00:00Z\", not {}",
                                    origin, engine::JsonDocument::Excerpt(value));
                return std::nullopt;
            }
            script.epochUnixMs = epoch;
        } else if (key == "sandbox") {
            // Its members are checked by the stand-ins when the run applies it.
            if (!value.is_object()) {
                error = fmt::format("{}: \"sandbox\" must be an object with one section per vendor", origin);
                return std::nullopt;
            }
            // The document keeps its members in order, while the script holds the plain json type,
            // so the section is written out and parsed again to convert it. The order of its keys
            // is not kept.
            script.sandbox = nlohmann::json::parse(value.dump());
        } else if (key == "steps") {
            if (!value.is_array()) {
                error = fmt::format("{}: \"steps\" must be a list", origin);
                return std::nullopt;
            }
            for (std::size_t i = 0; i < value.size(); ++i) {
                PlayStep step;
                // Steps are numbered from 1, so the number in a message is the place a reader
                // counts to in the list. The first step at index 0 is step 1.
                step.number = i + 1;
                if (!ReadStep(value[i], step, why)) {
                    error = fmt::format("{}: step {}: {}", origin, i + 1, why);
                    return std::nullopt;
                }
                script.steps.push_back(std::move(step));
            }
        } else {
            error = fmt::format("{}: unknown member \"{}\" (a script holds prefs, seed, start, epoch, sandbox and steps)", origin,
                                engine::JsonDocument::ExcerptText(key));
            return std::nullopt;
        }
    }
    return script;
}

// Only the JSON syntax is judged here; what the members mean is left to FromJson. `origin` is used
// just to open the messages, so any short name for the source will do.
std::optional<PlayScript> PlayScript::Parse(std::string_view text, std::string_view origin, std::string& error) {
    std::string why;
    std::optional<Json> document = engine::JsonDocument::ParseOrdered(text, why);
    if (!document) {
        error = fmt::format("{}: not valid JSON ({})", origin, why);
        return std::nullopt;
    }
    return FromJson(*document, origin, error);
}

std::optional<PlayScript> PlayScript::Load(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // The error_code overload makes a missing or unreachable path return false rather than throw.
    // The second query merely picks the wording, telling a folder from a missing file.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = fmt::format("{}: {}", file.string(),
                            std::filesystem::is_directory(file, ec) ? "a folder, not a script file" : "no such script file");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // This tests the input stream, which is in a failed state when the file could not be opened.
    // An empty file sets the fail bit on `text` instead, so it goes on to Parse and is reported
    // there as invalid JSON.
    if (!in) {
        error = fmt::format("{}: cannot read the script file", file.string());
        return std::nullopt;
    }
    return Parse(text.str(), file.string(), error);
}
