/*
 * Gives each test a fresh scene and puts the clock, screen, backend and advert client into a known
 * state first, because these are shared by the whole process. A test picks its settings with
 * UseSandbox, calls the advert classes, then lets time pass with Run so that answers arrive.
 */
#pragma once
// A fixture for the AdMob stand-in: a running scene (full-screen adverts
// show as its test advert screen, and it pumps the stand-ins each frame).
// Collects warnings and errors.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "platform/admob/MobileAds.h"
#include "platform/admob/StandInSettings.h"
#include "platform/standin/Sandbox.h"
#include "platform/standin/StandInBackend.h"

class AdmobStandInRig : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Screen::Set(1080, 1920, 160.0f);
        backend.Reset();
        platform::admob::MobileAds::Reset();
        sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            // Info lines are dropped, so a test can check the exact number of faults.
            if (level != engine::LogLevel::Info) faults.emplace_back(text);
        });
        scene = std::make_unique<engine::Scene>();
    }
    void TearDown() override {
        engine::Log::RemoveSink(sink);
        backend.Reset();
        scene.reset();
        platform::admob::MobileAds::Reset();
        // Tests may change the density, and at 160 one advert unit is one pixel.
        engine::Screen::Set(1080, 1920, 160.0f);
    }

    void UseSandbox(const std::string& text) {
        backend.UseSandbox(platform::standin::Sandbox::FromText(text, "sandbox.json"));
    }
    void Run(double seconds) { scene->RunFor(seconds); }

    platform::standin::StandInBackend& backend = platform::standin::StandInBackend::Get();
    std::unique_ptr<engine::Scene> scene;
    int sink = 0;
    std::vector<std::string> faults;
};
