/*
 * Each test gets a fresh, process-wide starting state and drives one scene frame by frame, then
 * asserts on what the scene, the trace and the log show. A test with its own level calls
 * WriteLevel and WriteLayout before StartGame, which stores the level number, loads the scene and
 * steps once. After that, Step, Run and the tap helpers move time on, while the counting helpers
 * walk the live objects again on each call. SetUp changes statics and registers sinks that capture
 * the fixture, and TearDown undoes this before the members are destroyed.
 */
#pragma once
// The real game scene on the fixed clock, with level files and layouts the
// test writes into an overlay folder, the trace collected in memory, and
// taps that travel the real input path.

#include <cmath>
#include <filesystem>
#include <map>
#include <random>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Trace.h"
#include "gameplay/BusMovement.h"
#include "gameplay/BusParking.h"
#include "gameplay/Clicker.h"
#include "gameplay/GameController.h"
#include "scenes/GamePlayScene.h"
#include "gameplay/Passenger.h"
#include "game/HelperScript.h"
#include "game/RemoteConfigManager.h"
#include "kit/firebase/FirebaseManager.h"
#include "level/ConveyorBelt.h"
#include "level/Garage.h"
#include "platform/firebase/Crashlytics.h"
#include "platform/firebase/FirebaseMessaging.h"
#include "platform/firebase/FirebaseRemoteConfig.h"
#include "platform/standin/StandInBackend.h"

struct TestCar {
    int color = 0;
    int size = 0;  // 0 four seats, 1 six, 2 ten
    float x = 0, y = 0;  // level units (world = 0.8 x)
    int direction = 0;
};

class GamePlayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::DeleteAll();
        // A static outlives the scene, so it is set back here rather than left as the previous
        // test had it.
        Clicker::Activate = false;
        // Every test starts from the random state of a fresh process (the
        // generators' default seed), so a test's outcome never depends on
        // which tests ran before it in the same process.
        engine::Random::Seed(std::mt19937::default_seed);
        GameDevelopmentKit::Scripts::HelperScript::Seed(std::mt19937::default_seed);
        // Process id plus test name keeps test processes running side by side out of each other's
        // files. A parameterised test's name contains a slash, so the overlay may be nested, which
        // create_directories handles.
        overlay = std::filesystem::temp_directory_path() /
                  ("curbside-play-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(overlay / "Jsons");
        std::filesystem::create_directories(overlay / "Levels");
        engine::Resources::SetOverlays({overlay});
        traceSink = engine::Trace::AddSink([this](const engine::Trace::Json& line) { trace.push_back(line); });
        // The text arrives as a view, so it is copied into a string that stays valid after the
        // callback returns.
        logSink = engine::Log::AddSink([this](engine::LogLevel, std::string_view text) { logs.emplace_back(text); });
        engine::Log::SetConsoleEnabled(false);
        GamePlayScene::Register();
        // Analytics reach the trace once the Firebase stand-in is up, as in a run.
        ResetFirebase();
        engine::Device::Mutable().persistentDataPath = overlay;
        RegisterFirebaseStartup();
    }

    // Run at both ends of a test, so Firebase state neither enters from an earlier test nor stays
    // for a later one. What it resets is shared by the process, hence static.
    static void ResetFirebase() {
        platform::standin::StandInBackend::Get().Reset();
        platform::firebase::FirebaseRemoteConfig::DefaultInstance().Reset();
        platform::firebase::FirebaseMessaging::Reset();
        QuorvaneFoundation::Firebase::FirebaseManager::ResetInstance();
    }

    void TearDown() override {
        ResetFirebase();
        engine::Device::Reset();
        // The sinks hold this fixture's address and write into its vectors, so they must be gone
        // before it is destroyed.
        engine::Trace::RemoveSink(traceSink);
        engine::Log::RemoveSink(logSink);
        engine::Log::SetConsoleEnabled(true);
        engine::Resources::SetOverlays({});
        std::filesystem::remove_all(overlay);
    }

    // Builds the entry shape used both in a level's CarInfo and in a garage's own cars list.
    // Coordinates stay in level units.
    static nlohmann::json Car(const TestCar& c) {
        return {{"carColor", c.color},
                {"carSize", c.size},
                {"carPosition", {{"x", c.x}, {"y", c.y}, {"z", 0}}},
                {"carDirection", c.direction}};
    }

    // Guests are colour ids in line order. For a level whose seats and guests balance, each colour
    // needs as many guests as its cars have seats: one size 0 car of colour 0 and two of colour 1
    // take four 0s and eight 1s.
    void WriteLevel(int level, const std::vector<TestCar>& cars, const std::vector<int>& guests,
                    nlohmann::json garages = nlohmann::json::array(), nlohmann::json belts = nlohmann::json::array()) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& c : cars) list.push_back(Car(c));
        nlohmann::json doc = {{"LevelData",
                               {{"LevelScaleFactor", 1},
                                {"ParkingSpaceInit", 4},
                                {"GuestColor", guests},
                                {"CarInfo", list},
                                {"GarageInfo", garages},
                                {"ConveyorBeltInfo", belts}}}};
        // The stream is a temporary, so the file is flushed and closed when this statement ends
        // and is complete before the scene loads it.
        std::ofstream(overlay / "Jsons" / ("Level" + std::to_string(level) + ".json")) << doc.dump();
    }

    // A row of slots above the lot at x = -6, -3, 0, 3, ...; `open` of them open.
    void WriteLayout(int level, int open, int locked) {
        nlohmann::json slots = nlohmann::json::array();
        auto slot = [](float x, bool unlock) {
            return nlohmann::json{{"position", {x, 0, 10.5}}, {"yaw", 0},       {"isUnlock", unlock},
                                  {"entryPoint", {x, 0, 7.1}}, {"stopPoint", {x, 0, 10.5}}, {"floorPoint", {x, 0, 14.2}}};
        };
        // Open slots come first. With open = 4 and locked = 2, x runs from -6 to 9 and the slots
        // at 6 and 9 are locked.
        for (int i = 0; i < open + locked; ++i) slots.push_back(slot(-6.0f + 3.0f * static_cast<float>(i), i < open));
        // The VIP slot is kept out of the slots list and stands left of the row's first slot at
        // -6.
        nlohmann::json doc = {{"slots", slots}, {"vip", slot(-10.5f, true)}};
        std::ofstream(overlay / "Levels" / ("Level" + std::to_string(level) + ".json")) << doc.dump();
    }

    // Loads the game scene with the stored level; its first frame starts the play.
    void StartGame(int level) {
        // Stored before the load, so the scene finds the level number when it starts.
        engine::Prefs::SetInt("Level", level);
        scene.LoadScene("GamePlay");
        Step();
    }

    void Step(int frames = 1) {
        // Stepping by the scene's own fixed step keeps a run independent of real time.
        for (int i = 0; i < frames; ++i) scene.Step(scene.fixedStep());
    }
    void Run(double seconds) { scene.RunFor(seconds); }
    bool RunUntil(const std::function<bool()>& done, double timeout) { return scene.RunUntil(done, timeout); }

    // Dereferences Instance unchecked, so call it, like play(), only once the game scene is
    // loaded.
    GameController& gc() { return *GameController::Instance; }
    const GamePlayData& play() { return GameController::Instance->gamePlayData(); }

    // Active vehicles, in the order the level placed them.
    std::vector<BusMovement*> Vehicles() {
        std::vector<BusMovement*> all;
        scene.ForEachObject([&all](engine::GameObject& o) {
            if (!o.activeInHierarchy()) return;
            if (auto* v = o.GetComponent<BusMovement>()) all.push_back(v);
        });
        return all;
    }

    // Takes world units, not the level units of TestCar: by the scale noted there, a car written
    // at x = -5 is looked up at -4. Returns null if no active vehicle is within 0.01 on both axes.
    BusMovement* VehicleAt(float worldX, float worldZ) {
        for (BusMovement* v : Vehicles()) {
            glm::vec3 p = v->transform().position();
            if (std::fabs(p.x - worldX) < 0.01f && std::fabs(p.z - worldZ) < 0.01f) return v;
        }
        return nullptr;
    }

    // Seats not yet claimed, per colour: on every vehicle still about, and
    // on those still waiting in garages and on belts. A belt vehicle stands
    // for its entry until it reaches a slot, so only its entry is counted.
    std::map<int, int> SeatsToFill() {
        static constexpr int kSeatsBySize[] = {4, 6, 10};
        std::map<int, int> seats;
        scene.ForEachObject([&seats](engine::GameObject& o) {
            if (!o.activeInHierarchy()) return;
            // Cars before countSpawnCar are already out and counted as vehicles. With two
            // four-seaters and one released empty, the garage adds 4 and the vehicle 4.
            if (const auto* g = o.GetComponent<Garage>())
                for (std::size_t i = static_cast<std::size_t>(g->countSpawnCar); i < g->cars.size(); ++i)
                    seats[g->cars[i].carColor] += kSeatsBySize[g->cars[i].carSize];
            if (const auto* b = o.GetComponent<ConveyorBelt>())
                for (std::size_t i = 0; i < b->carInfos.size(); ++i)
                    if (!b->IsEmptied(static_cast<int>(i)))
                        seats[b->carInfos[i].carColor] += kSeatsBySize[b->carInfos[i].carSize];
            if (const auto* v = o.GetComponent<BusMovement>()) {
                const bool onItsBelt = v->indexInConveyorBelt >= 0 && !v->isEnteredParkingLot;
                // A full vehicle adds no key, so the result can be compared directly with
                // LineByColour, which holds no zero counts either.
                if (!onItsBelt && v->maxSeat > v->countPassenger) seats[v->id] += v->maxSeat - v->countPassenger;
            }
        });
        return seats;
    }

    std::map<int, int> LineByColour() {
        std::map<int, int> line;
        for (int id : play().Colors()) ++line[id];
        return line;
    }

    // Press and release each get a frame of their own, so a tap advances the play by two frames.
    void TapScreen(glm::vec2 screen) {
        engine::Input::PointerPressed(screen);
        Step();
        engine::Input::PointerReleased(screen);
        Step();
    }

    void TapWorld(float x, float z) {
        glm::vec3 s = engine::Camera::main()->WorldToScreenPoint({x, 0.0f, z});
        TapScreen({s.x, s.y});
    }

    // The contains check must come before the lookup, since reading an absent key of a const
    // object is undefined. Only string fields can match: a number 3 does not equal "3".
    int CountTrace(const std::string& type, const std::string& key, const std::string& value) const {
        int n = 0;
        for (const auto& line : trace)
            if (line.value("type", "") == type && line.contains(key) && line[key] == value) ++n;
        return n;
    }

    // Names stay in the order they were traced, repeats included.
    std::vector<std::string> AnalyticsNames() const {
        std::vector<std::string> names;
        for (const auto& line : trace)
            if (line.value("type", "") == "analytics") names.push_back(line.value("name", ""));
        return names;
    }

    // Matches a whole log text, not a part of it.
    bool Logged(const std::string& text) const {
        for (const auto& l : logs)
            if (l == text) return true;
        return false;
    }

    // Declared first, so it is destroyed last, after the vectors and the overlay path.
    engine::Scene scene;
    std::filesystem::path overlay;
    std::vector<engine::Trace::Json> trace;
    std::vector<std::string> logs;
    int traceSink = 0, logSink = 0;
};
