/*
 * Checks how a resource name is turned into a file across an ordered set of root folders, and
 * which names are turned away. Put fills the roots, LoadText shows by the file's content which
 * root answered, and Resolve shows the exact path. The builtin root, the overlays and the log sink
 * are shared beyond one test, so SetUp installs them and TearDown takes them out again. Captured
 * errors separate a missing name, which is silent, from a refused one, which is logged.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace resources_test {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::Resources;

// Three roots under one temporary folder, each file holding the name of the
// root it lives in, so a load tells where it was served from.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "curbside-resources-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        top_ = pattern;
        savedRoot_ = Resources::BuiltinRoot();
        Resources::SetBuiltinRoot(top_ / "builtin");
        Resources::SetOverlays({top_ / "first", top_ / "second"});
        sink_ = engine::Log::AddSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors_.emplace_back(text);
        });
    }
    void TearDown() override {
        engine::Log::RemoveSink(sink_);
        Resources::SetOverlays({});
        Resources::SetBuiltinRoot(savedRoot_);
        std::error_code ec;
        // The error_code overload reports a failed cleanup through ec, so it does not throw out of
        // TearDown.
        fs::remove_all(top_, ec);
    }

    // Writes the root's own name as the content. The parent folders come first because an ofstream
    // does not create them.
    void Put(const std::string& root, const std::string& relative) {
        fs::path file = top_ / root / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << root;
    }

    fs::path top_;
    fs::path savedRoot_;
    int sink_ = 0;
    std::vector<std::string> errors_;
};

TEST_F(ResourcesTest, OverlaysAreSearchedInOrderBeforeTheBuiltinFolder) {
    Put("builtin", "Jsons/Level1.json");
    Put("first", "Jsons/Level1.json");
    Put("second", "Jsons/Level1.json");
    Put("builtin", "Jsons/Level2.json");
    Put("second", "Jsons/Level2.json");
    Put("builtin", "Jsons/Level3.json");
    // A root wins as a whole: its ".txt" beats a later root's ".json".
    Put("builtin", "Layouts/PopupWin.json");
    Put("second", "Layouts/PopupWin.txt");
    // The name as given comes before the added extensions.
    Put("builtin", "Sounds/Click");
    Put("builtin", "Sounds/Click.json");
    // Root order outranks the exact name: asked for "Notes.txt", the first root answers with its
    // "Notes.txt.json" before the builtin file of that very name is tried.
    Put("first", "Notes.txt.json");
    Put("builtin", "Notes.txt");

    const struct {
        const char* name;
        const char* servedBy;
    } cases[] = {
        {"Jsons/Level1", "first"},       {"Jsons/Level2", "second"},   {"Jsons/Level3", "builtin"},
        {"Jsons/Level1.json", "first"},  {"Layouts/PopupWin", "second"}, {"Sounds/Click", "builtin"},
        {"Notes.txt", "first"},
    };
    for (const auto& c : cases) {
        auto text = Resources::LoadText(c.name);
        ASSERT_TRUE(text.has_value()) << c.name;
        EXPECT_EQ(*text, c.servedBy) << c.name;
    }
    // Both Click files contain "builtin", so the loaded text cannot tell them apart; only the path
    // shows that the name without an extension won.
    EXPECT_EQ(Resources::Resolve("Sounds/Click"), top_ / "builtin" / "Sounds/Click");
    EXPECT_TRUE(errors_.empty());
}

TEST_F(ResourcesTest, AMissingNameGivesNothingAndLeavesTheLoggingToTheCaller) {
    Put("builtin", "Jsons/Level1.json");
    // "Jsons" exists, but as a folder, and a folder does not count as a resource with or without
    // the trailing slash.
    for (const char* name : {"Jsons/Level99", "Jsons", "Jsons/"}) {
        EXPECT_FALSE(Resources::Resolve(name).has_value()) << name;
        EXPECT_FALSE(Resources::LoadText(name).has_value()) << name;
    }
    EXPECT_TRUE(errors_.empty());
}

TEST_F(ResourcesTest, NamesThatLeaveTheFoldersAreRefused) {
    // Every refused name would reach a real file if it were followed.
    Put("builtin", "Jsons/Level1.json");
    // This file lies beside the roots. From the builtin root, "Jsons/../../secret" climbs out of
    // Jsons and then out of builtin, and with ".json" added would land here.
    std::ofstream(top_ / "secret.json") << "secret";
    const std::string outside = (top_ / "secret").string();
    // The last name is given its length, 14, to keep the embedded null: 12 characters, the null
    // and an x. Cut off at the null it would read "Jsons/Level1", which exists.
    const std::vector<std::string> refused = {
        "../secret", "Jsons/../../secret", "..", "Jsons/..", outside, "..\\secret", "",
        std::string("Jsons/Level1\0x", 14),
    };
    for (const auto& name : refused) {
        errors_.clear();
        EXPECT_FALSE(Resources::IsSafeName(name)) << name;
        EXPECT_FALSE(Resources::LoadText(name).has_value()) << name;
        // IsSafeName and LoadText both see the name, yet together they may log just one line.
        ASSERT_EQ(errors_.size(), 1u) << name;
        EXPECT_NE(errors_[0].find("refused resource name"), std::string::npos) << errors_[0];
    }
    // A dot within a path part is accepted, so the check must not reject names merely for
    // containing one.
    for (const char* fine : {"Jsons/Level1", "a.b/c", "Prefabs/QVNAdBreakPortrait"})
        EXPECT_TRUE(Resources::IsSafeName(fine)) << fine;
}

}  // namespace
}  // namespace resources_test
