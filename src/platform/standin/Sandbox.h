#pragma once
// What every vendor stand-in is told to do (fill, latency, scripted failures,
// the thread that calls back ...): one JSON object with a section per vendor,
//
//   { "firebase": { "fetch_succeeds": false, "fetch_latency": 2.5 } }
//
// read from `sandbox.json` in the data folder, a file named on the command
// line, or a script's "sandbox" member. A missing document, section or
// member keeps the healthy default. Reading never fails: a document that
// does not parse, or a section that is not an object, costs one error line
// that names the file, and what could be read is kept. Members are checked
// by each vendor's own reader (SandboxSection), when StandInBackend applies
// the document.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace platform::standin {

class Sandbox {
public:
    static constexpr const char* kFileName = "sandbox.json";

    Sandbox();  // no sections: every vendor healthy

    static Sandbox FromJson(const nlohmann::json& document, std::string origin);
    static Sandbox FromText(std::string_view text, std::string origin);
    // A missing file is no fault (the healthy defaults); an unreadable one is.
    static Sandbox FromFile(const std::filesystem::path& file);

    // How error lines name the document: its file name, or "script.json: sandbox".
    const std::string& origin() const { return origin_; }
    // The members of a vendor's section, or null when it has none.
    const nlohmann::json* Section(std::string_view vendor) const;
    // Every section, for the check against the vendors that exist.
    const nlohmann::json& Sections() const { return *sections_; }

private:
    std::string origin_;
    std::shared_ptr<const nlohmann::json> sections_;  // an object of objects; shared, so copies are cheap
};

}  // namespace platform::standin
