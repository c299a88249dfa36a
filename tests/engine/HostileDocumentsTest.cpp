// Every reader of a document, fed the faults a broken or hostile file holds:
// a number too large for a double, nesting far deeper than any real file, a
// value of the wrong type and a very long text. None may crash or throw; each
// refuses with a short message (the faulty value cut to an excerpt).

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/PlayScript.h"
#include "engine/JsonDocument.h"
#include "engine/JsonFile.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "level/LevelFile.h"
#include "level/LevelLayout.h"
#include "level/LevelTemplates.h"
#include "scenes/GamePlayScene.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/UiTestScene.h"

namespace hostile_documents_test {
namespace {

using GameDevelopmentKit::Scripts::LayoutBuilder;

// A reader takes a document with its fault in place and says whether it took
// it; whatever it has to say goes to `message` or the log.
struct Reader {
    const char* name;
    const char* shape;  // the document, with @ where the faulty value goes
    std::function<bool(const std::string& text, std::string& message)> read;
};

// The value is raw JSON text that is pasted in unparsed, so it may be something no JSON writer
// would produce.
struct Fault {
    const char* name;
    std::string value;
};

std::string Place(std::string_view shape, const std::string& value) {
    std::string text(shape);
    // Replaces the first @ alone. A shape must contain one, because replacing at a position that
    // was not found throws.
    text.replace(text.find('@'), 1, value);
    return text;
}

class HostileDocumentsTest : public UiTestScene {
protected:
    void WriteOverlay(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((overlay_ / relative).parent_path());
        // The unnamed stream closes at the end of this statement, so the file is complete before a
        // loader opens it. Writing the same name again replaces the old text.
        std::ofstream(overlay_ / relative) << text;
    }
};

TEST_F(HostileDocumentsTest, EveryReaderRefusesEachFaultWithOneShortLine) {
    const Reader readers[] = {
        {"play script", R"({"steps": [@]})",
         [](const std::string& text, std::string& message) {
             return PlayScript::Parse(text, "s.json", message).has_value();
         }},
        {"level file", R"({"LevelData": {"CarInfo": @}})",
         [](const std::string& text, std::string& message) {
             return LevelFile::Parse(text, /*requireLevelData=*/true, &message).has_value();
         }},
        {"slot layout", R"({"vip": {}, "slots": @})",
         [](const std::string& text, std::string& message) { return LevelLayout::Parse(text, &message).has_value(); }},
        {"settings file", R"({"privacy_url": @})",
         [](const std::string& text, std::string&) {
             std::optional<engine::JsonFile::Json> doc = engine::JsonFile::Parse(text, "Settings/GameSettings");
             // Asks for a whole number so that even a well-formed text is of the wrong type. A
             // document that does not parse and a value that falls back to -1 both count as
             // refused.
             return doc && engine::JsonFile::Value<int>(*doc, "privacy_url", -1, "Settings/GameSettings") != -1;
         }},
        {"UI layout", R"({"name": "Hud", "canvas": {}, "children": [@]})",
         [](const std::string& text, std::string&) {
             return LayoutBuilder::BuildFromText(text, "Layouts/Hostile") != nullptr;
         }},
        {"scene file", R"({"palette": @})",
         [this](const std::string& text, std::string&) {
             WriteOverlay("Scenes/GamePlay.json", text);
             // This reader gives no success flag, so refusal is seen by its effect: the palette
             // still has its 10 entries.
             return GamePlayScene::PaletteSize() != 10;
         }},
        {"prefab template", R"({"building": {"center": @}})",
         [this](const std::string& text, std::string&) {
             WriteOverlay("Prefabs/Garage.json", text);
             // A default-constructed garage holds the built-in values; a centre equal to this one
             // means the file's value was not taken.
             const LevelTemplates::Garage builtIn;
             return LevelTemplates::LoadGarage().building.center != builtIn.building.center;
         }},
    };
    // The first two faults stop the parser itself. The others are well-formed JSON that a reader
    // has to refuse by type. The member name holds an escaped line break that becomes a real one
    // when parsed, which puts the one-line check below to work.
    const Fault faults[] = {
        {"a number too large for a double", "1e400"},
        {"nesting 100,000 deep", std::string(100000, '[') + std::string(100000, ']')},
        {"a value of the wrong type", R"({"a": {"b": [true, null]}})"},
        {"a text of a million letters", "\"" + std::string(1000000, 'x') + "\""},
        {"a member name of many lines", "{\"" + std::string(3000, 'k') + "\\n" + std::string(3000, 'k') + "\": 1}"},
    };
    // Pairs seven readers with five faults. The error list is emptied for every pair, so each
    // refusal has to report for itself.
    for (const Reader& reader : readers) {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(std::string(reader.name) + " with " + fault.name);
            errors_.clear();
            std::string message;
            EXPECT_FALSE(reader.read(Place(reader.shape, fault.value), message));
            // Some readers answer through the message and others through the log. Joining the two
            // lets one set of checks cover both.
            if (!message.empty()) errors_.push_back(message);
            ASSERT_GE(errors_.size(), 1u) << "the fault is reported";
            EXPECT_LE(errors_.size(), 2u);
            for (const std::string& line : errors_) {
                // The million-letter text would break this limit if it were quoted whole. The
                // failure output is cut as well, so a failing run stays readable.
                EXPECT_LE(line.size(), 300u) << line.substr(0, 300);
                EXPECT_EQ(line.find('\n'), std::string::npos) << line.substr(0, 300);
            }
        }
    }
}

// A template member of the wrong type is named by its place in the file, and
// said once however many vehicles are built from the template; a new set of
// asset folders may say it again.
TEST_F(HostileDocumentsTest, APrefabTemplateFaultNamesItsMemberOnceForEveryPrefabBuilt) {
    struct Case {
        const char* file;
        const char* text;
        std::function<void()> load;
        // The whole line is compared, so a change of wording in a loader has to be made here too.
        const char* expected;
    };
    const Case cases[] = {
        {"Bus4", R"({"seats": [{"name": "S0", "position": [0, 1, 0]}, {"name": "S1", "position": [0, "high", 0]}]})",
         [] { LevelTemplates::LoadVehicle("Bus4"); },
         "Template Prefabs/Bus4: seats[1].position: type must be number, but is string; using built-in values"},
        {"Bus6", R"({"pointSeats": 4})", [] { LevelTemplates::LoadVehicle("Bus6"); },
         "Template Prefabs/Bus6: pointSeats: 4 is not a list; using built-in values"},
        {"Garage", R"({"building": {"center": 5}})", [] { LevelTemplates::LoadGarage(); },
         "Template Prefabs/Garage: building.center: 5 is not [x, y, z]; using built-in values"},
        {"ConveyorBelt", R"({"surface": {"size": [1, 2, {"z": 3}]}})", [] { LevelTemplates::LoadConveyorBelt(); },
         "Template Prefabs/ConveyorBelt: surface.size: type must be number, but is object; using built-in values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteOverlay(std::string("Prefabs/") + c.file + ".json", c.text);
        errors_.clear();
        // Thirteen loads of one faulty template must leave a single line.
        for (int vehicle = 0; vehicle < 13; ++vehicle) c.load();
        EXPECT_EQ(errors_, std::vector<std::string>{c.expected});

        // Sets the same folder again, which is enough for the fault to be reported anew. The
        // errors are not cleared in between, so the count goes from one to two.
        engine::Resources::SetOverlays({overlay_});
        c.load();
        EXPECT_EQ(errors_.size(), 2u) << "said again for the folders set anew";
    }
    // Read before the overlay file is written, so it holds the built-in values to compare with.
    const LevelTemplates::Vehicle builtIn = LevelTemplates::LoadVehicle("Bus10");
    WriteOverlay("Prefabs/Bus10.json", R"({"maxSpeed": 12})");
    EXPECT_EQ(LevelTemplates::LoadVehicle("Bus10").maxSpeed, 12.0f) << "a sound file still reads";
    // The file names only maxSpeed; a member it leaves out keeps its built-in value.
    EXPECT_EQ(LevelTemplates::LoadVehicle("Bus10").seats.size(), builtIn.seats.size());
}

TEST(JsonDocument, ObjectsOfManyMembersKeepTheirOrderAndTheLastOfARepeatedName) {
    std::string text = "{";
    constexpr int kMembers = 300000;  // quadratic insertion would take minutes here
    // Names run from k299999 down to k0, so a container that sorted its members would not begin
    // with the first one written.
    for (int i = kMembers - 1; i >= 0; --i) text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
    // Repeats a name already present. The size must stay at 300000 while the value of k7 changes
    // from 7 to the text.
    text += "\"k7\": \"again\"}";
    std::string error;
    std::optional<nlohmann::ordered_json> ordered = engine::JsonDocument::ParseOrdered(text, error);
    ASSERT_TRUE(ordered) << error;
    ASSERT_EQ(ordered->size(), static_cast<std::size_t>(kMembers));
    EXPECT_EQ(ordered->begin().key(), "k" + std::to_string(kMembers - 1));
    EXPECT_EQ((*ordered)["k7"], "again");
    EXPECT_EQ((*ordered)["k0"], 0);

    // The first value of the repeated name is a nested list, so the later text has to replace a
    // whole subtree.
    std::optional<nlohmann::json> plain = engine::JsonDocument::Parse(R"({"a": [1, {"b": 2.5}], "a": "last"})", error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(*plain, nlohmann::json::parse(R"({"a": "last"})"));
}

TEST(JsonDocument, NestingUpToTheLimitReadsAndOneMoreIsRefused) {
    const int limit = engine::JsonDocument::kMaxDepth;
    std::string error;
    EXPECT_TRUE(engine::JsonDocument::Parse(std::string(limit, '[') + std::string(limit, ']'), error)) << error;
    // The brackets are balanced, so one level too many is the sole reason to refuse this text.
    EXPECT_FALSE(engine::JsonDocument::Parse(std::string(limit + 1, '[') + std::string(limit + 1, ']'), error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
    // In turn: no text, an object left open, a trailing comma, a missing colon, a second value
    // after the first, and a long string that never ends.
    const std::string cases[] = {"", "{", "[1,]", "{\"a\" 1}", "1 2", "\"" + std::string(5000, 'y')};
    for (const std::string& text : cases) {
        // Emptied each time, so a message from the previous text cannot pass for this one's.
        error.clear();
        EXPECT_FALSE(engine::JsonDocument::Parse(text, error)) << text.substr(0, 20);
        EXPECT_FALSE(error.empty());
        EXPECT_LE(error.size(), 300u) << error;
    }
}

}  // namespace
}  // namespace hostile_documents_test
