/*
 * Checks how a play script's JSON text becomes preferences, settings and a list of typed steps,
 * and how a faulty one is refused. Parse takes the text and a name to use in messages, while Load
 * reads a file; both give back an empty result on failure and put the reason in the error string
 * passed to them. Most checks therefore test the result first and then read either its members or
 * the message.
 */
#include "app/PlayScript.h"

#include <gtest/gtest.h>

#include "AppTestSupport.h"

namespace play_script_test {
namespace {
namespace fs = std::filesystem;

// One script holds several kinds of step, and the checks below go by position, so a step added to
// the text shifts the indexes after it.
TEST(PlayScript, ReadsEveryStepKindWithItsValues) {
    std::string error;
    auto script = PlayScript::Parse(R"({
        "prefs": {"Level": 3, "Volume": 0.5, "Name": "Ann", "Music": true, "Sound": false},
        "seed": 4000000000,
        "steps": [ {"wait": 1.5}, {"tap_world": [0.5, -4]}, {"tap_screen": [540, 900]},
                   {"click": "PopupWin/NextGame"}, {"until": "popup:PopupWin", "timeout": 60},
                   {"until": "event:EndGame"}, {"until": "toast:No space"}, {"snapshot": "after"} ] })",
                                    "s.json", error);
    ASSERT_TRUE(script) << error;
    // 4000000000 is above the signed 32-bit limit of 2147483647 but fits in an unsigned one, so a
    // seed read as a signed int would fail here.
    EXPECT_EQ(script->seed, 4000000000u);

    ASSERT_EQ(script->prefs.size(), 5u);
    // Preferences keep the order of the text, not alphabetical order. The comparison covers the
    // stored type as well as the value: 3 is held as an int, 0.5 as a float.
    EXPECT_EQ(script->prefs[0], (std::pair<std::string, PlayScript::PrefValue>{"Level", 3}));
    EXPECT_EQ(script->prefs[1], (std::pair<std::string, PlayScript::PrefValue>{"Volume", 0.5f}));
    EXPECT_EQ(script->prefs[2], (std::pair<std::string, PlayScript::PrefValue>{"Name", std::string("Ann")}));
    // Preferences have no boolean type, so true is stored as the int 1 and false as 0.
    EXPECT_EQ(script->prefs[3], (std::pair<std::string, PlayScript::PrefValue>{"Music", 1}));
    EXPECT_EQ(script->prefs[4], (std::pair<std::string, PlayScript::PrefValue>{"Sound", 0}));

    using K = PlayStep::Kind;
    using A = PlayStep::Awaited;
    const auto& s = script->steps;
    ASSERT_EQ(s.size(), 8u);
    EXPECT_EQ(s[0].kind, K::Wait);
    EXPECT_DOUBLE_EQ(s[0].seconds, 1.5);
    EXPECT_EQ(s[1].kind, K::TapWorld);
    EXPECT_EQ(s[1].point, glm::vec2(0.5f, -4.0f));
    EXPECT_EQ(s[2].kind, K::TapScreen);
    EXPECT_EQ(s[2].point, glm::vec2(540, 900));
    EXPECT_EQ(s[3].kind, K::Click);
    // The click path is split at the slashes, one object name per element.
    EXPECT_EQ(s[3].path, (std::vector<std::string>{"PopupWin", "NextGame"}));
    EXPECT_EQ(s[4].kind, K::Until);
    EXPECT_EQ(s[4].awaited, A::Popup);
    EXPECT_EQ(s[4].text, "PopupWin");
    // For an until step, seconds holds the timeout; for a wait it is the length of the wait.
    EXPECT_DOUBLE_EQ(s[4].seconds, 60);
    EXPECT_EQ(s[5].awaited, A::Event);
    EXPECT_EQ(s[5].text, "EndGame");
    // This step gives no timeout, so the default applies.
    EXPECT_DOUBLE_EQ(s[5].seconds, PlayStep::kDefaultTimeout);
    EXPECT_EQ(s[6].awaited, A::Toast);
    EXPECT_EQ(s[6].text, "No space");  // a toast text may hold spaces and colons
    EXPECT_EQ(s[7].kind, K::Snapshot);
    EXPECT_EQ(s[7].text, "after");
    // Steps are numbered from 1, as in the error messages, so the step at index 7 is number 8.
    EXPECT_EQ(s[7].number, 8u);
}

// Covers the optional top-level members and the steps for network, pause, analytics and ads, then
// a script with none of those members to pin the defaults.
TEST(PlayScript, ReadsTheKitMembersAndSteps) {
    std::string error;
    auto script = PlayScript::Parse(R"({
        "start": "game", "epoch": "2026-03-01T12:00:00Z", "sandbox": {"firebase": {"fetch_succeeds": false}},
        "steps": [ {"network": "offline"}, {"network": "online"}, {"app_pause": 12.5},
                   {"until": "analytics:level_start"}, {"until": "ad:app_open:show_unavailable", "timeout": 3} ] })",
                                    "s.json", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->start, PlayScript::Start::Game);
    // Noon UTC on 1 March 2026 is 1772366400 seconds after the Unix epoch, kept here in
    // milliseconds.
    EXPECT_EQ(script->epochUnixMs, 1772366400000);
    ASSERT_TRUE(script->sandbox);
    // The sandbox object is kept as JSON, so its members are looked up by name.
    EXPECT_EQ((*script->sandbox)["firebase"]["fetch_succeeds"], false);

    using K = PlayStep::Kind;
    using A = PlayStep::Awaited;
    const auto& s = script->steps;
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].kind, K::Network);
    EXPECT_FALSE(s[0].online);
    EXPECT_TRUE(s[1].online);
    EXPECT_EQ(s[2].kind, K::AppPause);
    EXPECT_DOUBLE_EQ(s[2].seconds, 12.5);
    EXPECT_EQ(s[3].awaited, A::Analytics);
    EXPECT_EQ(s[3].text, "level_start");
    EXPECT_EQ(s[4].awaited, A::Ad);
    // Only the first colon separates the kind from the rest: "ad" is taken off and
    // "app_open:show_unavailable" stays whole.
    EXPECT_EQ(s[4].text, "app_open:show_unavailable");
    // Describe puts the prefix back, so the text matches what the script's author wrote.
    EXPECT_EQ(s[4].Describe(), "until \"ad:app_open:show_unavailable\"");

    // An empty step list is valid. The epoch and the sandbox stay unset rather than taking a
    // made-up value, so a caller can tell that they were not given.
    auto plain = PlayScript::Parse(R"({"steps": []})", "s.json", error);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->start, PlayScript::Start::Loading) << "on the loading screen, as the app starts, unless asked";
    EXPECT_FALSE(plain->epochUnixMs);
    EXPECT_FALSE(plain->sandbox);
}

TEST(PlayScript, RefusesBadScriptsWithOneLineNamingTheFault) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;  // part of the message
    };
    // Several cases sit right at a limit: 4294967296 is one more than the largest 32-bit seed, and
    // 3000000000 does not fit a signed int preference. An awaited ad needs exactly two non-empty
    // parts after "ad:", so one part, an empty format and three parts are all refused. Where the
    // fault lies in a step, the expected text often includes the step's number, counted from 1.
    const Case cases[] = {
        {"not JSON", R"({"steps": [ {"wait": 1}, )", "s.json: not valid JSON"},
        {"not an object", R"([ {"wait": 1} ])", "must be a JSON object"},
        {"unknown step", R"({"steps": [ {"wait": 1}, {"jump": 2} ]})", "step 2: unknown step \"jump\""},
        {"empty step", R"({"steps": [ {} ]})", "step 1: a step needs one of"},
        {"two kinds in one step", R"({"steps": [ {"wait": 1, "snapshot": "x"} ]})", "holds both"},
        {"timeout on a wait", R"({"steps": [ {"wait": 1, "timeout": 3} ]})", "belongs to an until step"},
        {"negative wait", R"({"steps": [ {"wait": -1} ]})", "step 1: wait needs"},
        {"wait of a year", R"({"steps": [ {"wait": 31536000} ]})", "step 1: wait needs"},
        {"tap with one number", R"({"steps": [ {"tap_screen": [1]} ]})", "tap_screen needs two numbers"},
        {"tap with texts", R"({"steps": [ {"tap_world": ["a", "b"]} ]})", "tap_world needs two numbers"},
        {"click with an empty name", R"({"steps": [ {"click": "Popup//Ok"} ]})", "empty object name"},
        {"until without a kind", R"({"steps": [ {"until": "PopupWin"} ]})", "until needs"},
        {"until with nothing after the kind", R"({"steps": [ {"until": "popup:"} ]})", "until needs"},
        {"zero timeout", R"({"steps": [ {"until": "event:EndGame", "timeout": 0} ]})", "timeout must be"},
        {"endless timeout", R"({"steps": [ {"until": "event:EndGame", "timeout": 1e300} ]})", "timeout must be"},
        {"negative seed", R"({"seed": -1})", "\"seed\" must be a whole number"},
        {"seed past 32 bits", R"({"seed": 4294967296})", "\"seed\" must be a whole number"},
        {"pref too large", R"({"prefs": {"Level": 3000000000}})", "too large"},
        {"pref of a list", R"({"prefs": {"Level": [1]}})", "preference \"Level\" must be"},
        {"unknown member", R"({"step": []})", "unknown member \"step\""},
        {"steps not a list", R"({"steps": {"wait": 1}})", "\"steps\" must be a list"},
        {"unknown start", R"({"start": "menu"})", "\"start\" must be \"loading\" or \"game\""},
        {"start not a text", R"({"start": 1})", "\"start\" must be"},
        {"epoch without a zone", R"({"epoch": "2026-01-01T00:00:00"})", "\"epoch\" must be a UTC time"},
        {"epoch as a number", R"({"epoch": 1767225600})", "\"epoch\" must be a UTC time"},
        {"sandbox not an object", R"({"sandbox": "sandbox.json"})", "\"sandbox\" must be an object"},
        {"unknown network", R"({"steps": [ {"network": "wifi"} ]})", "step 1: network needs"},
        {"network as a flag", R"({"steps": [ {"network": false} ]})", "step 1: network needs"},
        {"negative app_pause", R"({"steps": [ {"app_pause": -1} ]})", "step 1: app_pause needs"},
        {"app_pause of a text", R"({"steps": [ {"app_pause": "10"} ]})", "step 1: app_pause needs"},
        {"until ad without an action", R"({"steps": [ {"until": "ad:interstitial"} ]})", "until needs"},
        {"until ad with an empty format", R"({"steps": [ {"until": "ad::show"} ]})", "until needs"},
        {"until ad with three parts", R"({"steps": [ {"until": "ad:banner:show:x"} ]})", "until needs"},
    };
    for (const auto& c : cases) {
        // A fresh string for each case, so a message from the case before cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(PlayScript::Parse(c.text, "s.json", error)) << c.name;
        // Only a part of the message is compared, which leaves its wording free to change around
        // the part that names the fault.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
        // The message must stay on one line, even for broken JSON, where a parser's own text could
        // bring in a line break.
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name << ": " << error;
    }
}

// Goes through the ways a path can fail, in turn: nothing there, a folder, and a file with no
// content. A small valid file comes last.
TEST(PlayScript, LoadNamesTheFileThatIsMissingOrBroken) {
    apptest::ScratchDir dir;
    std::string error;
    EXPECT_FALSE(PlayScript::Load(dir / "absent.json", error));
    EXPECT_NE(error.find("absent.json: no such script file"), std::string::npos) << error;

    // A folder exists, so a check for existence alone would let it through; it gets a message of
    // its own.
    EXPECT_FALSE(PlayScript::Load(dir.path(), error)) << "a folder is not a script";
    EXPECT_NE(error.find("a folder, not a script file"), std::string::npos) << error;

    // An empty file is refused as invalid JSON and is not taken as a script without steps.
    fs::path empty = dir.Write("empty.json", "");
    EXPECT_FALSE(PlayScript::Load(empty, error));
    EXPECT_NE(error.find("empty.json: not valid JSON"), std::string::npos) << error;

    // A wait of 0 is the lowest allowed; the table above refuses -1.
    fs::path good = dir.Write("good.json", R"({"steps": [{"wait": 0}]})");
    auto script = PlayScript::Load(good, error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->steps.size(), 1u);
    // With no seed in the file the member stays empty, which differs from a seed of 0.
    EXPECT_FALSE(script->seed);
}

}  // namespace
}  // namespace play_script_test
