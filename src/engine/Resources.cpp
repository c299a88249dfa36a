/*
 * Turns a resource name into a file path or the file's text. A lookup checks the name first, then
 * searches the overlays and last the built-in folder, asking the disk each time because no result
 * is cached. The folders live in one process-wide record without a lock; both setters raise its
 * generation, even when the folders stay the same.
 */
#include "engine/Resources.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct ResourceRoots {
    std::vector<fs::path> overlays;
    fs::path builtin = CURBSIDE_ASSETS_DIR;
    unsigned generation = 0;
};

ResourceRoots& R() {
    static ResourceRoots roots;
    return roots;
}

// The part of the name that makes it unsafe, for the refusal line.
const char* Unsafe(std::string_view name) {
    // Must come first: front() below needs a character.
    if (name.empty()) return "it is empty";
    if (name.find('\0') != std::string_view::npos) return "it holds a NUL byte";
    // Matches anywhere, so "a..b" is refused as well as "../a".
    if (name.find("..") != std::string_view::npos) return "it contains \"..\"";
    if (name.front() == '/' || name.front() == '\\') return "it is absolute";
    // A drive letter ("C:") is absolute on Windows even though it is not here.
    if (name.size() >= 2 && name[1] == ':') return "it is absolute";
    if (fs::path(name).is_absolute() || fs::path(name).has_root_name()) return "it is absolute";
    return nullptr;
}

std::optional<fs::path> FindIn(const fs::path& root, std::string_view name) {
    std::error_code ec;
    // The first regular file wins; a folder called "Level1" is passed over and "Level1.json" is
    // tried next.
    for (const char* extension : {"", ".json", ".txt"}) {
        fs::path candidate = root / fs::path(std::string(name) + extension);
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

}  // namespace

void Resources::SetOverlays(std::vector<fs::path> overlays) {
    R().overlays = std::move(overlays);
    ++R().generation;
}

void Resources::SetBuiltinRoot(fs::path root) {
    R().builtin = std::move(root);
    ++R().generation;
}

unsigned Resources::Generation() { return R().generation; }

std::optional<std::string> Resources::OverlayFault(const fs::path& folder) {
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    // Tested before `ec`, which a missing path can set too.
    if (status.type() == fs::file_type::not_found) return "no such folder";
    if (ec) return ec.message();
    if (status.type() != fs::file_type::directory) return "not a folder";
    return std::nullopt;
}

const fs::path& Resources::BuiltinRoot() { return R().builtin; }

bool Resources::IsSafeName(std::string_view name) { return Unsafe(name) == nullptr; }

std::optional<fs::path> Resources::Resolve(std::string_view name) {
    if (const char* why = Unsafe(name)) {
        Log::Errorf("refused resource name \"{}\": {}", name, why);
        return std::nullopt;
    }
    // Each folder tries every extension before the next is searched, so an overlay's "Level1.txt"
    // hides a built-in "Level1.json".
    for (const fs::path& overlay : R().overlays)
        if (auto found = FindIn(overlay, name)) return found;
    return FindIn(R().builtin, name);
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    std::optional<fs::path> file = Resolve(name);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream text;
    // An empty file sets the fail bit on `text`, not on `in`, so it loads as an empty string.
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        // Present but unreadable is not "missing": the caller cannot tell, so say it here.
        Log::Errorf("could not read resource {}", file->string());
        return std::nullopt;
    }
    return std::move(text).str();
}

}  // namespace engine
