/*
 * Checks that a log sink stays attached for as long as a ScopedConnection owns it. Seen records
 * the text its sink receives, and the tests send lines around a scope exit, a move, a reset or an
 * assignment, then compare what was recorded.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/ScopedConnection.h"

namespace scoped_connection_test {
namespace {

// Each connection is a log sink that notes the lines it sees.
struct Seen {
    std::vector<std::string> lines;
    engine::ScopedConnection Connect() {
        // The sink writes through this, so the Seen object must outlive the connection; the tests
        // declare it first, so it is destroyed last.
        return engine::Log::Connect([this](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
    }
};

class ScopedConnectionTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsoleEnabled(false); }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }
    static void Say(const char* text) { engine::Log::Info(text); }
};

TEST_F(ScopedConnectionTest, TheSinkGoesWithItsConnection) {
    Seen seen;
    {
        engine::ScopedConnection sink = seen.Connect();
        EXPECT_TRUE(sink.connected());
        Say("one");
    }
    Say("two");
    EXPECT_EQ(seen.lines, std::vector<std::string>{"one"});
}

TEST_F(ScopedConnectionTest, MovingHandsTheRemovalOverOnce) {
    Seen seen;
    // Declared outside the block so that it still owns the sink after first is destroyed.
    engine::ScopedConnection kept;
    {
        engine::ScopedConnection first = seen.Connect();
        kept = std::move(first);
        EXPECT_FALSE(first.connected());
    }  // the moved-from connection removes nothing
    Say("still here");
    engine::ScopedConnection moved(std::move(kept));
    Say("and here");
    moved.Reset();
    moved.Reset();  // a second reset does nothing
    Say("gone");
    EXPECT_EQ(seen.lines, (std::vector<std::string>{"still here", "and here"}));
}

TEST_F(ScopedConnectionTest, AssigningOverRemovesTheOldSink) {
    Seen old, fresh;
    engine::ScopedConnection sink = old.Connect();
    // The temporary replaces a live connection: the old sink has to go at the assignment, not when
    // sink leaves scope.
    sink = fresh.Connect();
    Say("after");
    EXPECT_TRUE(old.lines.empty());
    EXPECT_EQ(fresh.lines, std::vector<std::string>{"after"});
}

}  // namespace
}  // namespace scoped_connection_test
