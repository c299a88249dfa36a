/*
 * Exercises reading JSON by resource name or by path, fetching single values with a fallback, and
 * writing documents back. The fixture gives each test a fresh temporary folder, makes it the
 * builtin resource root and collects error lines from the log. Tests check both the result and the
 * number of errors, since a quiet fallback and a reported one are different outcomes. The root and
 * the log sink outlive a fixture, so TearDown has to undo both.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/JsonFile.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace resources_json_file_test {
namespace {

namespace fs = std::filesystem;
using engine::JsonFile;
using engine::LogLevel;
using Json = JsonFile::Json;

class JsonFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "curbside-json-XXXXXX").string();
        // mkdtemp replaces the X characters inside this buffer, so the path is copied to dir_ only
        // after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        savedRoot_ = engine::Resources::BuiltinRoot();
        engine::Resources::SetBuiltinRoot(dir_);
        sink_ = engine::Log::AddSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors_.emplace_back(text);
        });
    }
    void TearDown() override {
        // The sink's lambda holds this; left registered, it would append to errors_ after the
        // fixture is gone.
        engine::Log::RemoveSink(sink_);
        engine::Resources::SetBuiltinRoot(savedRoot_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path dir_;
    fs::path savedRoot_;
    int sink_ = 0;
    std::vector<std::string> errors_;
};

TEST_F(JsonFileTest, ABrokenDocumentGivesNothingAndOneLineNamingIt) {
    fs::create_directories(dir_ / "Prefabs");
    // The text ends after a comma, so it cannot parse. The temporary stream closes at the end of
    // the statement, so the file is complete before it is read.
    std::ofstream(dir_ / "Prefabs/Broken.json") << R"({"speed": 12,)";
    std::ofstream(dir_ / "Prefabs/Good.json") << R"({"speed": 12})";

    const struct {
        const char* name;
        bool loads;
        const char* errorMentions;
    } cases[] = {
        {"Prefabs/Good", true, nullptr},
        {"Prefabs/Broken", false, "Broken.json"},
        {"Prefabs/Absent", false, "Prefabs/Absent"},
        {"../Prefabs/Good", false, "refused resource name"},
    };
    for (const auto& c : cases) {
        errors_.clear();
        auto doc = JsonFile::ReadResource(c.name);
        EXPECT_EQ(doc.has_value(), c.loads) << c.name;
        if (c.errorMentions) {
            ASSERT_EQ(errors_.size(), 1u) << c.name;
            EXPECT_NE(errors_[0].find(c.errorMentions), std::string::npos) << errors_[0];
        } else {
            EXPECT_TRUE(errors_.empty()) << c.name;
        }
    }
}

TEST_F(JsonFileTest, WholeNumbersOutsideTheTypeFallBackWithAnError) {
    // An int ends at 2147483647, so "big" does not fit. "maxu" is 2^64 - 1, which would turn into
    // -1 and seem to fit if it were taken as signed. Even 2.0 is refused, because it is written as
    // a floating-point number. Only a missing key falls back without an error.
    const Json doc = Json::parse(R"({"small": -3, "big": 10000000000, "half": 2.5, "two": 2.0,
                                     "text": "7", "yes": true, "maxu": 18446744073709551615})");
    const struct {
        const char* key;
        int expected;
        bool error;
    } cases[] = {
        {"small", -3, false}, {"missing", 99, false}, {"big", 99, true}, {"half", 99, true},
        {"two", 99, true},    {"text", 99, true},     {"yes", 99, true}, {"maxu", 99, true},
    };
    for (const auto& c : cases) {
        errors_.clear();
        EXPECT_EQ(JsonFile::Value(doc, c.key, 99, "doc"), c.expected) << c.key;
        EXPECT_EQ(errors_.size(), c.error ? 1u : 0u) << c.key;
    }
    errors_.clear();
    // Wrapping would turn -3 into 253; the fallback 1 comes back instead, with the one error
    // counted below. The 64-bit read that follows fits and adds none.
    EXPECT_EQ(JsonFile::Value<std::uint8_t>(doc, "small", 1), 1) << "a negative number never wraps";
    EXPECT_EQ(JsonFile::Value<std::int64_t>(doc, "big", 1), 10000000000);
    EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(JsonFileTest, OtherTypesReadTheirOwnKindOnly) {
    const Json doc = Json::parse(R"({"speed": 2.5, "count": 3, "name": "Bus", "on": false, "huge": 1e300})");
    errors_.clear();
    EXPECT_FLOAT_EQ(JsonFile::Value(doc, "speed", 1.0f), 2.5f);
    EXPECT_FLOAT_EQ(JsonFile::Value(doc, "count", 1.0f), 3.0f);
    EXPECT_EQ(JsonFile::Value(doc, "name", std::string("x")), "Bus");
    EXPECT_EQ(JsonFile::Value(doc, "on", true), false);
    EXPECT_DOUBLE_EQ(JsonFile::Value(doc, "huge", 1.0), 1e300);
    EXPECT_TRUE(errors_.empty());

    // 1e300 is far above the largest float, about 3.4e38, though the same key was readable as a
    // double above.
    EXPECT_FLOAT_EQ(JsonFile::Value(doc, "huge", 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(JsonFile::Value(doc, "name", 1.0f), 1.0f);
    EXPECT_EQ(JsonFile::Value(doc, "count", std::string("x")), "x");
    EXPECT_EQ(JsonFile::Value(doc, "count", true), true);
    // A 3 converted to bool would also give true, so for the last read only this count shows that
    // it was refused.
    EXPECT_EQ(errors_.size(), 4u);

    errors_.clear();
    EXPECT_EQ(JsonFile::Value(Json::array({1, 2}), "count", 5), 5) << "not an object: quietly the default";
    EXPECT_TRUE(errors_.empty());
}

TEST_F(JsonFileTest, AWriteReplacesTheWholeFileAndLeavesNoTemporary) {
    const fs::path file = dir_ / "cache" / "ads.json";
    // The "cache" folder does not exist yet, so Write has to create it. The second write drops
    // "list", which shows that documents are replaced and not merged.
    ASSERT_TRUE(JsonFile::Write(file, Json{{"version", 1}, {"list", Json::array({1, 2, 3})}}));
    ASSERT_TRUE(JsonFile::Write(file, Json{{"version", 2}}));
    auto doc = JsonFile::Read(file);
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(*doc, (Json{{"version", 2}}));
    std::vector<fs::path> inFolder;
    for (const auto& e : fs::directory_iterator(file.parent_path())) inFolder.push_back(e.path());
    EXPECT_EQ(inFolder, std::vector<fs::path>{file});

    std::ofstream(dir_ / "plain") << "x";
    errors_.clear();
    // "plain" is a regular file, so no folder of that name can be made and the write must fail
    // with a single error.
    EXPECT_FALSE(JsonFile::Write(dir_ / "plain" / "a.json", Json::object()));
    EXPECT_EQ(errors_.size(), 1u);
}

}  // namespace
}  // namespace resources_json_file_test
