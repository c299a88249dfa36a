#pragma once
// A fixture for the AdMob stand-in: no scene, so the test is the pump; time
// moves in frames of 50 ms. Collects warnings and errors.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Log.h"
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
            if (level != engine::LogLevel::Info) faults.emplace_back(text);
        });
    }
    void TearDown() override {
        engine::Log::RemoveSink(sink);
        backend.Reset();
        platform::admob::MobileAds::Reset();
        engine::Screen::Set(1080, 1920, 160.0f);
    }

    void UseSandbox(const std::string& text) {
        backend.UseSandbox(platform::standin::Sandbox::FromText(text, "sandbox.json"));
    }
    // Frames until `seconds` of unscaled time have passed.
    void Run(double seconds) {
        const double end = engine::Time::unscaledTime() + seconds - 1e-9;
        while (engine::Time::unscaledTime() < end) {
            engine::Time::Advance(0.05);
            backend.Pump(engine::Time::unscaledTime());
        }
    }

    platform::standin::StandInBackend& backend = platform::standin::StandInBackend::Get();
    int sink = 0;
    std::vector<std::string> faults;
};
