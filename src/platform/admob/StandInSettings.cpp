/*
 * Turns a sandbox section into the settings of the simulated ad network and decides how each load
 * ends. One store holds the settings in force together with a cursor for each format's script and
 * fault bursts. Current and Configure read and replace the settings, while NextLoadOutcome works
 * on settings and cursor together through the store's Locked. PostAnswer hands answers to the back
 * end with the calling thread that the settings name.
 */
#include "platform/admob/StandInSettings.h"

#include <utility>
#include <string_view>

#include "engine/Log.h"
#include "platform/standin/VendorStore.h"

namespace platform::admob {
namespace {

// Where each format's scripted outcomes and fault bursts have got to.
struct ScriptCursor {
    // Index of the next entry in the format's outcomes list. It stops at the list's end, and from
    // then on the fill rate decides.
    std::array<std::size_t, kAdFormatNames.size()> next{};
    std::array<standin::NetworkFaults::Burst, kAdFormatNames.size()> bursts{};
};

standin::VendorStore<StandInSettings, ScriptCursor>& Store() {
    static standin::VendorStore<StandInSettings, ScriptCursor> store;
    return store;
}

// Registered at start-up: a sandbox applied before the first read reaches it.
const bool kRegistered = (Store(), true);

void ReadPaidMicros(standin::SandboxSection& section, const std::string& member, std::int64_t& value) {
    // Read into a copy, so a price outside 0 to kMaxPaidMicros leaves the caller's fallback in
    // place: with 1500 in `value`, a member of -5 is warned about and 1500 stays.
    std::int64_t read = value;
    section.Read(member, read);
    if (read < 0 || read > StandInSettings::kMaxPaidMicros) {
        engine::Log::Warningf("admob stand-in: {} of {} micro-units is no price for one impression; using {}",
                              member, read, value);
        return;
    }
    value = read;
}

// Exactly three capitals from A to Z: "USD" passes, "usd" and an empty text do not.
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
    return Store().Get();
}

void StandInSettings::Configure(const StandInSettings& settings) { Store().Set(settings); }

StandInSettings StandInSettings::FromSandbox(standin::SandboxSection& section) {
    using Thread = standin::StandInBackend::Thread;
    StandInSettings s;
    double fill = 1.0;
    section.ReadFraction("fill", fill);
    std::int64_t paid = s.formats[0].paidMicros;
    ReadPaidMicros(section, "paid_micros", paid);
    // The general values go in first and the format's own members over them: "fill" 0.5 with
    // "app_open_fill" 0.2 gives that format 0.2 and leaves 0.5 to a format without a fill member
    // of its own.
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
    s.faults.Read(section);
    return s;
}

void StandInSettings::PostAnswer(double delaySeconds, standin::StandInBackend::Work answer) {
    // The thread is looked up when the answer is posted, so a later Configure does not change it
    // for answers already waiting.
    standin::StandInBackend::Get().Post(delaySeconds, std::move(answer), Current().callingThread);
}

StandInSettings::Outcome StandInSettings::NextLoadOutcome(AdFormat format) {
    (void)kRegistered;
    const auto index = static_cast<std::size_t>(format);
    return Store().Locked([&](const StandInSettings& current, ScriptCursor& cursor) {
        const Format& f = current.formats[index];
        std::size_t& next = cursor.next[index];
        // Scripted outcomes are returned as written, without a draw against the fill rate and
        // without passing through the faults.
        if (next < f.outcomes.size()) return f.outcomes[next++];
        Outcome drawn = Outcome::Fill;
        // A fill of 0 or of 1 settles the outcome without a draw. Between them, a fill of 0.3
        // turns a draw of 0.75 into NoFill and a draw of 0.1 into Fill.
        if (f.fill <= 0.0) drawn = Outcome::NoFill;
        else if (f.fill < 1.0 && standin::StandInBackend::Get().Uniform() >= f.fill) drawn = Outcome::NoFill;
        return current.faults.Shape(drawn, cursor.bursts[index]);
    });
}

}  // namespace platform::admob
