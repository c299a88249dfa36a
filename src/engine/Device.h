#pragma once
// Facts about the device the game runs on. The desktop program and the
// headless runner fill them at start-up; tests set what they need.

#include <filesystem>
#include <string>

namespace engine {

enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

struct DeviceFacts {
    int graphicsMemorySizeMB = 2048;
    NetworkReachability internetReachability = NetworkReachability::ViaLocalAreaNetwork;
    std::string packageIdentifier = "com.quorvane.curbside";
    std::string appVersion = "1.0.0";
    std::string platform = "Android";
    std::string deviceModel = "desktop";
    std::string operatingSystem = "desktop";
    std::string systemLanguage = "English";
    std::filesystem::path persistentDataPath = ".";
    // Offset of local time from UTC, seconds (local time is UTC + offset).
    long utcOffsetSeconds = 0;
};

class Device {
public:
    static const DeviceFacts& facts() { return s_facts; }
    static DeviceFacts& Mutable() { return s_facts; }
    static void Reset() { s_facts = DeviceFacts{}; }

private:
    static inline DeviceFacts s_facts{};
};

}  // namespace engine
