/*
 * Runs SQLite on the engine's memory pool and checks that it serves real database work. One test
 * repeats small writes and compares the pool's heap block count before and after; the other stores
 * blobs of many sizes and reads them back. Install has to come before SQLite starts, so SetUp does
 * it first and skips the test when that is no longer possible.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "engine/SqlitePool.h"

namespace sqlite_pool_test {
namespace {

struct Db {
    sqlite3* db = nullptr;
    Db() { sqlite3_open(":memory:", &db); }
    ~Db() { sqlite3_close(db); }
    void Exec(const char* sql) { ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db); }
};

class SqlitePoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SqlitePool::Install();
        if (!engine::SqlitePool::installed()) GTEST_SKIP() << "SQLite started before the pool could be installed";
    }
};

TEST_F(SqlitePoolTest, RepeatedWritesReuseTheirBlocks) {
    Db d;
    d.Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
    sqlite3_stmt* upsert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v3(d.db, "INSERT INTO prefs VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                                 -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr),
              SQLITE_OK);
    const char* keys[] = {"Level", "Coin", "Sound"};
    auto write = [&](int i) {
        // SQLITE_STATIC makes SQLite keep the pointer without copying; the keys are string
        // literals, so they outlive the statement.
        sqlite3_bind_text(upsert, 1, keys[i % 3], -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, i);
        ASSERT_EQ(sqlite3_step(upsert), SQLITE_DONE);
        sqlite3_reset(upsert);
    };
    // One write for each key inserts its row; later writes hit the conflict clause and update, so
    // the block count taken after these is the one that must hold.
    for (int i = 0; i < 3; ++i) write(i);
    const std::size_t warm = engine::SqlitePool::heapBlocks();
    for (int i = 3; i < 300; ++i) write(i);
    EXPECT_EQ(engine::SqlitePool::heapBlocks(), warm);
    sqlite3_finalize(upsert);
}

TEST_F(SqlitePoolTest, ValuesOfEverySizeRoundTrip) {
    Db d;
    d.Exec("CREATE TABLE blobs (n INTEGER PRIMARY KEY, data BLOB)");
    // Across the classes, their edges and beyond the largest one.
    for (std::size_t size : {1u, 7u, 8u, 24u, 25u, 4096u, 6135u, 6137u, 393208u, 393209u, 1u << 20}) {
        SCOPED_TRACE(size);
        std::vector<std::uint8_t> data(size);
        // The size is part of the pattern, so neighbouring sizes differ from the first byte on: it
        // is 24 for size 24 and 25 for size 25.
        for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>(i * 31 + size);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(d.db, "INSERT OR REPLACE INTO blobs VALUES (1, ?1)", -1, &st, nullptr), SQLITE_OK);
        sqlite3_bind_blob(st, 1, data.data(), static_cast<int>(size), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
        ASSERT_EQ(sqlite3_prepare_v2(d.db, "SELECT data FROM blobs WHERE n = 1", -1, &st, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        // The blob belongs to the statement, so it is copied into a vector and compared before
        // sqlite3_finalize.
        const auto* got = static_cast<const std::uint8_t*>(sqlite3_column_blob(st, 0));
        ASSERT_EQ(static_cast<std::size_t>(sqlite3_column_bytes(st, 0)), size);
        EXPECT_EQ(std::vector<std::uint8_t>(got, got + size), data);
        sqlite3_finalize(st);
    }
    for (std::size_t n : {1u, 9u, 100u, 5000u, 400000u}) EXPECT_GE(engine::SqlitePool::RoundUp(n), n) << n;
}

}  // namespace
}  // namespace sqlite_pool_test
