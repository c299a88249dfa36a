/*
 * Checks that LevelFileCache hands out a fresh copy of a level's records on each load and follows
 * the file on disk. The fixture points the resource overlay at a temporary folder, and tests
 * write, replace or remove one level file there between loads. The cache outlives a single test,
 * so it is cleared on both sides of each one.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Resources.h"
#include "level/LevelFileCache.h"

namespace level_file_cache_test {
namespace {

namespace fs = std::filesystem;

class LevelFileCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        folder = fs::temp_directory_path() / ("curbside-level-cache-" + std::to_string(::getpid()));
        fs::create_directories(folder / "Jsons");
        engine::Resources::SetOverlays({folder});
        LevelFileCache::Clear();
    }
    void TearDown() override {
        engine::Resources::SetOverlays({});
        LevelFileCache::Clear();
        fs::remove_all(folder);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next Load.
    void Write(const std::string& text) { std::ofstream(folder / "Jsons" / "Level901.json") << text; }
    LevelFileCache::Fault Load() { return LevelFileCache::Load("Jsons/Level901", level); }

    fs::path folder;
    std::optional<LevelDataWrapper> level;
};

TEST_F(LevelFileCacheTest, EachLoadGetsTheFilesRecordsWhateverThePreviousPlayDidToItsCopy) {
    Write(R"({"LevelData": {"GuestColor": [1, 2, 3]}})");
    ASSERT_EQ(Load(), LevelFileCache::Fault::kNone);
    // If the cache shared its records with the caller, this edit would show up in the next load as
    // {9}.
    level->LevelData.GuestColor = {9};  // as play edits its passenger line
    ASSERT_EQ(Load(), LevelFileCache::Fault::kNone);
    EXPECT_EQ(level->LevelData.GuestColor, (std::vector<int>{1, 2, 3}));

    // The file changes on disk: read afresh.
    Write(R"({"LevelData": {"GuestColor": [4, 5]}})");
    ASSERT_EQ(Load(), LevelFileCache::Fault::kNone);
    EXPECT_EQ(level->LevelData.GuestColor, (std::vector<int>{4, 5}));
}

TEST_F(LevelFileCacheTest, FaultsAreReportedEveryTimeAndNothingStaleIsKept) {
    EXPECT_EQ(Load(), LevelFileCache::Fault::kNotFound);
    EXPECT_FALSE(level);
    Write(R"({"LevelData": {"GuestColor": "not a list"}})");
    EXPECT_EQ(Load(), LevelFileCache::Fault::kParseFailed);
    // The file has not changed here, so a remembered failure must still come back as a parse
    // fault, not as success or a missing file.
    EXPECT_EQ(Load(), LevelFileCache::Fault::kParseFailed);
    EXPECT_FALSE(level);
    Write(R"({"LevelData": {"GuestColor": [7]}})");
    ASSERT_EQ(Load(), LevelFileCache::Fault::kNone);
    EXPECT_EQ(level->LevelData.GuestColor, (std::vector<int>{7}));
    fs::remove(folder / "Jsons" / "Level901.json");
    EXPECT_EQ(Load(), LevelFileCache::Fault::kNotFound) << "a file gone is not served from the cache";
    EXPECT_FALSE(level);
}

}  // namespace
}  // namespace level_file_cache_test
