/*
 * Tests that derive from this fixture write a level file with WriteLevel, load it through the code
 * under test, then look at ActiveVehicles and the collected error lines. SetUp registers layers
 * and prefabs before it wakes the pool, and points the resource overlay at the test's folder last.
 * TearDown undoes the overlay, the folder, the vehicle prefabs and the log sink.
 */
#pragma once
// A game scene with the event bus, the pool (stand-in vehicles, the real
// garage and belt prefabs) and an overlay folder for level files written by
// the test.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefabs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "game/EventDispatcher.h"
#include "level/LevelPrefabs.h"
#include "level/PoolManager.h"
#include "StandInVehicle.h"

class LevelSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Only errors are collected, so a test can count them without warnings or information
        // lines getting in the way.
        sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) errors.emplace_back(text);
        });
        engine::LayerMask::AddLayer("Bus");
        engine::LayerMask::AddLayer("Obstacle");
        LevelPrefabs::RegisterAll();
        // The number passed to Build is the seat count, which tests read back to tell which kind
        // was chosen for a carSize.
        engine::Prefabs::Register("StandInBus4", [](engine::GameObject* p) {
            return StandInVehicle::Build(p, "StandInBus4", 4, {1.6f, 1.2f, 2.6f});
        });
        engine::Prefabs::Register("StandInBus6", [](engine::GameObject* p) {
            return StandInVehicle::Build(p, "StandInBus6", 6, {1.8f, 1.4f, 3.4f});
        });
        engine::Prefabs::Register("StandInBus10", [](engine::GameObject* p) {
            return StandInVehicle::Build(p, "StandInBus10", 10, {2.0f, 1.6f, 4.6f});
        });
        GameDevelopmentKit::Scripts::EventDispatcher::Instance();
        engine::GameObject* host = engine::GameObject::Create("PoolManager");
        // The host stays inactive while the component is added and its table filled, so that the
        // manager wakes with dicKeys complete.
        host->SetActive(false);
        pool = host->AddComponent<PoolManager>();
        pool->dicKeys = {{PoolType::Bus4, "StandInBus4"},
                         {PoolType::Bus6, "StandInBus6"},
                         {PoolType::Bus10, "StandInBus10"},
                         {PoolType::Garage, "Garage"},
                         {PoolType::ConveyorBelt, "ConveyorBelt"}};
        host->SetActive(true);

        // Process id and test name together keep folders apart, both between parallel processes
        // and between tests in one process.
        overlay = std::filesystem::temp_directory_path() /
                  ("curbside-level-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(overlay / "Jsons");
        engine::Resources::SetOverlays({overlay});
    }

    void TearDown() override {
        // The overlay is dropped before its folder is deleted, so no lookup goes to a path that is
        // gone.
        engine::Resources::SetOverlays({});
        std::filesystem::remove_all(overlay);
        for (const char* name : {"StandInBus4", "StandInBus6", "StandInBus10"}) engine::Prefabs::Unregister(name);
        // The sink captures this and appends to errors. Members die in reverse order, errors
        // before scene, so a line logged while the scene is torn down would otherwise reach a
        // destroyed vector.
        engine::Log::RemoveSink(sink_);
    }

    // Writing the same level number again replaces the earlier file. Call it after SetUp, which
    // creates the folder.
    void WriteLevel(int level, const std::string& text) {
        std::ofstream(overlay / "Jsons" / ("Level" + std::to_string(level) + ".json")) << text;
    }

    // Active stand-ins in the scene, in creation order.
    std::vector<StandInVehicle*> ActiveVehicles() const {
        std::vector<StandInVehicle*> all, active;
        for (const auto& root : scene.roots()) root->GetComponentsInChildren<StandInVehicle>(all, false);
        for (auto* v : all)
            if (v->gameObject().activeInHierarchy()) active.push_back(v);
        return active;
    }

    // Needs the whole line to match; LoggedLineContaining accepts a part, for messages that
    // include a path that varies.
    bool Logged(std::string_view text) const {
        for (const auto& e : errors)
            if (e == text) return true;
        return false;
    }
    bool LoggedLineContaining(std::string_view text) const {
        for (const auto& e : errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    }

    engine::Scene scene;
    // Not owned here: the component belongs to its host object in the scene.
    PoolManager* pool = nullptr;
    std::filesystem::path overlay;
    std::vector<std::string> errors;

private:
    int sink_ = 0;
};
