// libFuzzer target for the stored remote values file: any bytes go through
// the reader against a set of in-app defaults of every kind. A crash, a
// sanitizer report or an escaped exception is a finding.
//
//   ./build-fuzz/bin/fuzz_remote_config -runs=4000 /tmp/remote-corpus

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/Log.h"
#include "platform/firebase/FirebaseRemoteConfig.h"
#include "platform/standin/StandInBackend.h"

using platform::firebase::FirebaseRemoteConfig;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FirebaseRemoteConfig& config = []() -> FirebaseRemoteConfig& {
        engine::Log::SetConsoleEnabled(false);
        FirebaseRemoteConfig& c = FirebaseRemoteConfig::DefaultInstance();
        c.SetDefaultsAsync({{"flag", true}, {"count", std::int32_t{3}}, {"big", std::int64_t{1} << 40},
                            {"ratio", 0.5}, {"name", std::string("a")}},
                           nullptr);
        // The defaults are set on the services' thread: release that work now.
        platform::standin::StandInBackend::Get().Pump(1e9);
        return c;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FirebaseRemoteConfig::ServerValues values;
    config.ReadServerText(text, "remote_config.json", values);
    return 0;
}
