/*
 * Turns a sandbox document into a read-only set of vendor sections. Control runs down a chain:
 * FromFile reads the text, FromText parses it, and FromJson keeps the sections that are objects. A
 * stage that cannot go on returns a Sandbox with no sections but with its origin set, so callers
 * get a usable object without checking for errors.
 */
#include "platform/standin/Sandbox.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/JsonDocument.h"
#include "engine/Log.h"

namespace platform::standin {

using Json = nlohmann::json;

// Starting with an empty object rather than a null pointer lets Section and Sections dereference
// sections_ without a test.
Sandbox::Sandbox() : origin_(kFileName), sections_(std::make_shared<const Json>(Json::object())) {}

Sandbox Sandbox::FromJson(const Json& document, std::string origin) {
    Sandbox sandbox;
    sandbox.origin_ = std::move(origin);
    if (!document.is_object()) {
        engine::Log::Errorf("{}: a sandbox must be a JSON object with one section per vendor, not {}; "
                            "every stand-in keeps its defaults",
                            sandbox.origin_, document.type_name());
        return sandbox;
    }
    // Sections are gathered in a local object because sections_ points to const data. A bad one is
    // left out, so {"play": 5, "firebase": {}} keeps only firebase and Section("play") returns
    // null.
    Json sections = Json::object();
    for (const auto& [vendor, members] : document.items()) {
        if (!members.is_object()) {
            engine::Log::Errorf("{}: \"{}\" must be an object of settings, not {}; its defaults are used",
                                sandbox.origin_, vendor, members.type_name());
            continue;
        }
        sections[vendor] = members;
    }
    sandbox.sections_ = std::make_shared<const Json>(std::move(sections));
    return sandbox;
}

Sandbox Sandbox::FromText(std::string_view text, std::string origin) {
    std::string why;
    std::optional<Json> document = engine::JsonDocument::Parse(text, why);
    if (!document) {
        Sandbox sandbox;
        sandbox.origin_ = std::move(origin);
        engine::Log::Errorf("{}: not valid JSON ({}); every stand-in keeps its defaults", sandbox.origin_, why);
        return sandbox;
    }
    return FromJson(*document, std::move(origin));
}

Sandbox Sandbox::FromFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        Sandbox sandbox;
        sandbox.origin_ = file.string();
        return sandbox;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail state on `text`, not on `in`, so it passes this test and goes to
    // the parser as empty text. The file type is checked as well because some systems let a
    // directory be opened for reading.
    if (!in || !std::filesystem::is_regular_file(file, ec)) {
        Sandbox sandbox;
        sandbox.origin_ = file.string();
        engine::Log::Errorf("{}: cannot read the sandbox file; every stand-in keeps its defaults", file.string());
        return sandbox;
    }
    return FromText(text.str(), file.string());
}

// The pointer leads into the shared document, so it is valid only while this Sandbox or a copy of
// it holds that document.
const Json* Sandbox::Section(std::string_view vendor) const {
    auto it = sections_->find(vendor);
    return it == sections_->end() ? nullptr : &*it;
}

}  // namespace platform::standin
