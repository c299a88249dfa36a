#include "platform/admob/StandInSettings.h"

#include <mutex>
#include <utility>
#include <string_view>

#include "engine/Log.h"
#include "platform/standin/SandboxSection.h"

namespace platform::admob {
namespace {

struct Store {
    std::mutex mutex;
    StandInSettings settings;
    std::array<std::size_t, kAdFormatNames.size()> scriptNext{};
};

Store& Settings() {
    static Store store;
    return store;
}

const bool kRegistered = [] {
    standin::StandInBackend::AddVendor(StandInSettings::kSandboxSection, [](standin::SandboxSection& section) {
        StandInSettings::Configure(StandInSettings::FromSandbox(section));
    });
    return true;
}();

void ReadPaidMicros(standin::SandboxSection& section, const std::string& member, std::int64_t& value) {
    std::int64_t read = value;
    section.Read(member, read);
    if (read < 0 || read > StandInSettings::kMaxPaidMicros) {
        engine::Log::Warningf("admob stand-in: {} of {} micro-units is no price for one impression; using {}",
                              member, read, value);
        return;
    }
    value = read;
}

bool IsCurrencyCode(std::string_view code) {
    if (code.size() != 3) return false;
    for (char c : code) {
        if (c < 'A' || c > 'Z') return false;
    }
    return true;
}

}  // namespace

StandInSettings StandInSettings::Current() {
    (void)kRegistered;
    std::lock_guard lock(Settings().mutex);
    return Settings().settings;
}

void StandInSettings::Configure(const StandInSettings& settings) {
    std::lock_guard lock(Settings().mutex);
    Settings().settings = settings;
    Settings().scriptNext = {};
}

StandInSettings StandInSettings::FromSandbox(standin::SandboxSection& section) {
    using Thread = standin::StandInBackend::Thread;
    StandInSettings s;
    double fill = 1.0;
    section.ReadFraction("fill", fill);
    std::int64_t paid = s.formats[0].paidMicros;
    ReadPaidMicros(section, "paid_micros", paid);
    for (const auto& [format, formatName] : kAdFormatNames) {
        const std::string name(formatName);
        Format& f = s.For(format);
        f.fill = fill;
        f.paidMicros = paid;
        section.ReadFraction(name + "_fill", f.fill);
        section.ReadChoiceList(name + "_outcomes", f.outcomes,
                               {{"fill", Outcome::Fill},
                                {"no_fill", Outcome::NoFill},
                                {"timeout", Outcome::Timeout},
                                {"display_failed", Outcome::DisplayFailed}});
        ReadPaidMicros(section, name + "_paid_micros", f.paidMicros);
    }
    section.Read("initialization_completes", s.initializationCompletes);
    section.ReadSeconds("initialization_latency", s.initializationLatency);
    section.ReadSeconds("load_latency", s.loadLatency);
    section.ReadSeconds("timeout_latency", s.timeoutLatency);
    section.ReadSeconds("impression_latency", s.impressionLatency);
    section.ReadSeconds("close_after", s.closeAfter);
    section.ReadSeconds("close_delay", s.closeDelay);
    section.ReadSeconds("reward_after", s.rewardAfter);
    section.ReadChoice("calling_thread", s.callingThread, {{"worker", Thread::Worker}, {"main", Thread::Main}});
    std::string currency = s.currency;
    section.Read("currency", currency);
    if (IsCurrencyCode(currency)) s.currency = currency;
    else engine::Log::Warningf("admob stand-in: currency \"{}\" is no three-letter code; using {}", currency, s.currency);
    return s;
}

void StandInSettings::PostAnswer(double delaySeconds, standin::StandInBackend::Work answer) {
    standin::StandInBackend::Get().Post(delaySeconds, std::move(answer), Current().callingThread);
}

StandInSettings::Outcome StandInSettings::NextLoadOutcome(AdFormat format) {
    (void)kRegistered;
    const auto index = static_cast<std::size_t>(format);
    double fill = 1.0;
    {
        std::lock_guard lock(Settings().mutex);
        const Format& f = Settings().settings.formats[index];
        std::size_t& next = Settings().scriptNext[index];
        if (next < f.outcomes.size()) return f.outcomes[next++];
        fill = f.fill;
    }
    if (fill >= 1.0) return Outcome::Fill;
    if (fill <= 0.0) return Outcome::NoFill;
    return standin::StandInBackend::Get().Uniform() < fill ? Outcome::Fill : Outcome::NoFill;
}

}  // namespace platform::admob
