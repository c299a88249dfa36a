/*
 * SetUp points the engine's global services at this test and TearDown puts them back, so tests in
 * one process do not see each other's overlays, input, time scale or tweens. In between, a test
 * writes layouts, advances the scene with Run and reads what the two sinks collected. A derived
 * fixture that overrides SetUp or TearDown has to call the ones here.
 */
#pragma once
// A scene with an event system, layouts from a scratch overlay folder, and
// the log errors and trace lines it produced, for the UI kit and screen tests.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/Tweens.h"
#include "engine/ui/EventSystem.h"

class UiTestScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel test processes apart and the counter keeps tests within
        // one process apart: the first two tests of process 4711 use curbside-ui-4711-0 and
        // curbside-ui-4711-1.
        static std::atomic<int> counter{0};
        overlay_ = std::filesystem::temp_directory_path() /
                   ("curbside-ui-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(overlay_ / "Layouts");
        engine::Resources::SetOverlays({overlay_});
        engine::Input::Reset();
        engine::Time::SetTimeScale(1.0f);
        logSink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) errors_.emplace_back(text);
        });
        traceSink_ = engine::Trace::AddSink([this](const engine::Trace::Json& line) { trace_.push_back(line); });
        events_ = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }

    void TearDown() override {
        // Both sinks capture `this`, so they must be gone before the fixture is destroyed.
        engine::Log::RemoveSink(logSink_);
        engine::Trace::RemoveSink(traceSink_);
        engine::Resources::SetOverlays({});
        engine::Tweens::KillAll();
        engine::Input::Reset();
        engine::Time::SetTimeScale(1.0f);
        // With an error code, a folder that cannot be removed does not throw out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(overlay_, ignored);
    }

    void WriteLayout(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is flushed before
        // the caller goes on to load the layout.
        std::ofstream(overlay_ / "Layouts" / (name + ".json")) << text;
    }

    void Run(double seconds) { scene_.RunFor(seconds); }

    // Trace lines of `type`, as "field=value" of one field, in order.
    std::vector<std::string> TraceOf(const std::string& type, const std::string& field) const {
        // A line of the right type that lacks `field` still adds an entry, an empty string, so the
        // size is the number of such lines.
        std::vector<std::string> out;
        for (const auto& line : trace_)
            if (line.value("type", "") == type) out.push_back(line.value(field, std::string()));
        return out;
    }

    // Declared first and so destroyed last, after the vectors below; the sinks are already removed
    // by then.
    engine::Scene scene_;
    engine::EventSystem* events_ = nullptr;
    std::filesystem::path overlay_;
    std::vector<std::string> errors_;
    std::vector<engine::Trace::Json> trace_;

private:
    int logSink_ = 0, traceSink_ = 0;
};
