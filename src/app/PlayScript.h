#pragma once
// A headless play script: preferences to store before the game starts, a
// seed, and the steps that drive the game.
//
//   { "prefs": {"Level": 1}, "seed": 7, "start": "game", "epoch": "2026-01-01T00:00:00Z",
//     "sandbox": {"firebase": {"fetch_succeeds": false}},
//     "steps": [ {"wait": 1.5}, {"tap_world": [0.0, -4.0]}, {"tap_screen": [540, 900]},
//                {"click": "PopupWin/NextGame"}, {"until": "popup:PopupWin", "timeout": 60},
//                {"network": "offline"}, {"app_pause": 12}, {"until": "analytics:level_start"},
//                {"until": "ad:interstitial:show"}, {"snapshot": "after-first-tap"} ] }
//
// The whole script is checked when it is read, so a typo in step 40 fails
// the run before any play, with the step's number in the message.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

struct PlayStep {
    enum class Kind { Wait, TapScreen, TapWorld, Click, Until, Snapshot, Network, AppPause };
    // What an `until` waits for: a trace line of this type whose key field
    // (popup name, event id, toast text, analytics event name, advert
    // "format:action") equals `value`.
    enum class Awaited { Popup, Event, Toast, Analytics, Ad };

    static constexpr double kDefaultTimeout = 30.0;
    // Longest wait or time-out: a typo of a few zeros should fail the
    // script, not keep a machine busy for a week.
    static constexpr double kMaxSeconds = 24 * 60 * 60;

    Kind kind = Kind::Wait;
    double seconds = 0.0;         // wait, app_pause; until: the time-out
    bool online = true;           // network
    glm::vec2 point{0.0f};        // tap_screen: pixels from the top-left; tap_world: ground (x, z)
    std::vector<std::string> path;  // click: trailing object names
    Awaited awaited = Awaited::Popup;
    std::string text;             // until: the awaited value; snapshot: the label; click: as written
    std::size_t number = 0;       // 1-based place in the script, for messages

    // How the step reads in a message: `until "popup:PopupWin"`.
    std::string Describe() const;
};

struct PlayScript {
    // Value types as written: a whole number is stored as an int, a fraction
    // as a float, a text as a string, true/false as 1/0.
    using PrefValue = std::variant<int, float, std::string>;
    // Where the run begins: the loading screen, as the app starts, or
    // straight in the game scene.
    enum class Start { Loading, Game };

    std::vector<std::pair<std::string, PrefValue>> prefs;
    std::optional<std::uint32_t> seed;
    Start start = Start::Loading;
    std::optional<std::int64_t> epochUnixMs;  // the kit clock's start; empty: the host's default
    std::optional<nlohmann::json> sandbox;    // the stand-ins' behaviour; empty: the host's file
    std::vector<PlayStep> steps;

    // Null on any fault, with `error` set to one line naming `origin` and,
    // for a step, its number.
    static std::optional<PlayScript> Parse(std::string_view text, std::string_view origin, std::string& error);
    static std::optional<PlayScript> Load(const std::filesystem::path& file, std::string& error);
    // Ordered, so preferences are stored in the order the script lists them.
    static std::optional<PlayScript> FromJson(const nlohmann::ordered_json& document, std::string_view origin,
                                              std::string& error);
};
