/*
 * Checks the registry that maps a prefab name to a builder function, and Instantiate, which runs
 * the builder under a given parent. The fixture collects log lines through a sink, so tests can
 * count the warnings and errors a call produced. The registry outlives a single test, so TearDown
 * removes the names used here.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/JsonFile.h"
#include "engine/Log.h"
#include "engine/Prefabs.h"
#include "engine/Scene.h"

namespace prefabs_test {
namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Prefabs;

class PrefabsTest : public ::testing::Test {
protected:
    void SetUp() override {
        sink_ = engine::Log::AddSink([this](LogLevel level, std::string_view text) {
            lines_.push_back({level, std::string(text)});
        });
    }
    void TearDown() override {
        // The sink writes to lines_ through this, so it must be gone before the fixture is
        // destroyed.
        engine::Log::RemoveSink(sink_);
        for (const char* name : {"Crate", "Empty", "Throws", "Self"}) Prefabs::Unregister(name);
    }
    int Count(LogLevel level) const {
        int n = 0;
        for (const auto& line : lines_) n += line.level == level;
        return n;
    }

    struct Line {
        LogLevel level;
        std::string text;
    };
    engine::Scene scene_;
    int sink_ = 0;
    std::vector<Line> lines_;
};

TEST_F(PrefabsTest, InstantiateBuildsAFreshObjectUnderTheParentEachTime) {
    const auto tuning = engine::JsonFile::Json::parse(R"({"size": 2.5})");
    Prefabs::Register("Crate", [&](GameObject* parent) {
        GameObject* crate = GameObject::Create("Crate", parent);
        // The fallback is 1, so a scale of 2.5 shows that the value came from the parsed tuning.
        crate->transform().SetLocalScale(glm::vec3(engine::JsonFile::Value(tuning, "size", 1.0f)));
        GameObject::Create("Lid", crate);
        return crate;
    });
    GameObject* shelf = GameObject::Create("Shelf");

    GameObject* a = Prefabs::Instantiate("Crate", shelf);
    GameObject* b = Prefabs::Instantiate("Crate", shelf);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->parent(), shelf);
    // Two crates, not four objects: each lid is a child of its crate.
    EXPECT_EQ(shelf->childCount(), 2u);
    EXPECT_NE(a->FindChild("Lid"), nullptr);
    EXPECT_FLOAT_EQ(b->transform().localScale().x, 2.5f);
    EXPECT_EQ(Prefabs::Instantiate("Crate")->parent(), nullptr);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(PrefabsTest, FailuresGiveNullAndOneErrorLine) {
    Prefabs::Register("Empty", [](GameObject*) -> GameObject* { return nullptr; });
    Prefabs::Register("Throws", [](GameObject*) -> GameObject* { throw std::runtime_error("bad tuning"); });
    // Three ways to fail: no builder, a builder that returns null and one that throws. The
    // exception must be caught inside Instantiate, or it would end the test here.
    for (const char* name : {"Unknown", "Empty", "Throws"}) {
        lines_.clear();
        EXPECT_EQ(Prefabs::Instantiate(name), nullptr) << name;
        // A fatal check, because the next line reads lines_[0].
        ASSERT_EQ(Count(LogLevel::Error), 1) << name;
        EXPECT_NE(lines_[0].text.find(name), std::string::npos) << lines_[0].text;
    }
    EXPECT_FALSE(Prefabs::Has("Unknown"));
}

TEST_F(PrefabsTest, ASecondRegistrationReplacesTheFirstWithAWarning) {
    Prefabs::Register("Crate", [](GameObject* p) { return GameObject::Create("Old", p); });
    Prefabs::Register("Crate", [](GameObject* p) { return GameObject::Create("New", p); });
    EXPECT_EQ(Count(LogLevel::Warning), 1);
    EXPECT_EQ(Prefabs::Instantiate("Crate")->name(), "New");
    EXPECT_TRUE(Prefabs::Unregister("Crate"));
    EXPECT_FALSE(Prefabs::Has("Crate"));
    // The second removal finds nothing and says so with false.
    EXPECT_FALSE(Prefabs::Unregister("Crate"));
}

TEST_F(PrefabsTest, ABuilderMayReplaceItselfWhileItRuns) {
    // The replacement destroys the registered builder mid-call; the running
    // one must be a copy that outlives it.
    std::string captured = "a long enough capture to live on the heap, not inline in std::function";
    // The string is captured by value, so it lives and dies with the builder object. The builder
    // reads it after replacing its own registration, which is the moment a destroyed closure would
    // show.
    Prefabs::Register("Self", [captured](GameObject* p) {
        Prefabs::Register("Self", [](GameObject* q) { return GameObject::Create("Second", q); });
        return GameObject::Create(captured, p);
    });
    // The first call still finishes with the old builder's object; the replacement serves from the
    // second call on.
    EXPECT_EQ(Prefabs::Instantiate("Self")->name(), captured);
    EXPECT_EQ(Prefabs::Instantiate("Self")->name(), "Second");
}

}  // namespace
}  // namespace prefabs_test
